#include "DataNovaFolha.h"
#include "db/DataSet.h"
#include "Relogio.h"
#include "ui/Dialogs.h"

#include <algorithm>

void DataNovaFolha::Iniciar(const QDate &data) { m_menor = m_aceita = data; }

QString DataNovaFolha::Recusa(const QDate &data, bool diasUteis) const
{
    const auto texto = [](const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    const QDate maior = std::max(m_menor, Relogio::Hoje());
    if (!data.isValid() || data < m_menor)
        return QStringLiteral("A data do movimento não pode ser anterior a ") + texto(m_menor) + u'.';
    if (data > maior) return QStringLiteral("A data do movimento não pode ser posterior a ") + texto(maior) + u'.';
    if (diasUteis && (data.dayOfWeek() == Qt::Saturday || data.dayOfWeek() == Qt::Sunday))
        return QStringLiteral("O MOVIMENTO BANCÁRIO é de dias úteis: ") + texto(data)
               + (data.dayOfWeek() == Qt::Saturday ? QStringLiteral(" é um sábado.") : QStringLiteral(" é um domingo."));
    return QString();
}

bool DataNovaFolha::Aplicar(DataSet &dia, bool diasUteis, const std::function<bool(const QDate &)> &abrir)
{
    if (dia.state() != DataSetState::Insert || !m_aceita.isValid()) return true;
    Field &campo = dia.fieldByName(QStringLiteral("DT_MOVIMENTO"));
    const QDate data = campo.asDate();
    if (data == m_aceita) return true;
    const QString recusa = Recusa(data, diasUteis);
    if (recusa.isEmpty() && abrir(data)) {
        m_aceita = data;
        return true;
    }
    campo.setValue(m_aceita);
    if (!recusa.isEmpty()) Dialogs::warning(recusa);
    return false;
}
