#pragma once
// Shows only the titles in one situation ("A", "B", "C"), or all of them when
// the situation is empty, and reads the table again when it is open.
#include "db/DataSet.h"
#include <QString>

inline void FiltrarSituacao(DataSet &t, const QString &situacao)
{
    if (situacao.isEmpty()) {
        t.setFiltered(false);
    } else {
        t.setFilterText(QStringLiteral("TP_SITUACAO = '%1'").arg(situacao));
        t.setFiltered(true);
    }
    if (t.isActive()) t.refresh();
}
