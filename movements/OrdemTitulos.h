#pragma once
// The order of a list of titles by due date.
//
// With nothing that narrows the list, the engine reads the titles through the
// due-date index and the first rows come at once.  A search by a client, a
// document or an entry number picks a handful of titles through their own
// index; walking the due-date index to put them in order would read every
// entry of the table (a firm's ten years of titles).  Such a search sorts the
// few titles it found instead: "+ 0" keeps the engine off the due-date index
// and gives the same order.
#include <QString>

inline QString OrdemPorVencimento(bool poucosTitulos)
{
    return poucosTitulos ? QStringLiteral(" ORDER BY DT_VENCIMENTO + 0") : QStringLiteral(" ORDER BY DT_VENCIMENTO");
}
