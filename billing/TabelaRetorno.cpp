#include "TabelaRetorno.h"

TabelaRetorno::TabelaRetorno(QObject* parent) : QAbstractTableModel(parent) {}

const QStringList& TabelaRetorno::Campos()
{
    static const QStringList c = {
        QStringLiteral("CD_BOLETO"),     QStringLiteral("TX_CLIENTE"),     QStringLiteral("DT_VENCIMENTO"),
        QStringLiteral("VL_DOCUMENTO"),  QStringLiteral("DT_RECEBIMENTO"), QStringLiteral("VL_DESCONTO"),
        QStringLiteral("VL_JUROS"),      QStringLiteral("VL_MULTA"),       QStringLiteral("VL_RECEBIMENTO"),
        QStringLiteral("VL_DIFERENCA"),  QStringLiteral("TP_SITUACAO"),    QStringLiteral("TX_OCORRENCIA"),
        QStringLiteral("TX_OBSERVACAO")};
    return c;
}

const QStringList& TabelaRetorno::Titulos()
{
    static const QStringList t = {
        QStringLiteral("Documento Cobrança"), QStringLiteral("Cliente"),   QStringLiteral("Vencimento"),
        QStringLiteral("Valor"),              QStringLiteral("Recebimento"), QStringLiteral("Desconto"),
        QStringLiteral("Juros"),              QStringLiteral("Multa"),     QStringLiteral("Recebimento"),
        QStringLiteral("Diferença"),          QStringLiteral("Sit."),      QStringLiteral("Ocorrência"),
        QStringLiteral("Observação")};
    return t;
}

const QStringList& TabelaRetorno::TodasColunas()
{
    static const QStringList c = {
        QStringLiteral("ID_RETORNO"),     QStringLiteral("ID_RECEBIMENTO"), QStringLiteral("CD_BOLETO"),
        QStringLiteral("CD_DOCUMENTO"),   QStringLiteral("DT_VENCIMENTO"),  QStringLiteral("VL_DOCUMENTO"),
        QStringLiteral("ID_CONTA_DEBITO"), QStringLiteral("TX_CLIENTE"),    QStringLiteral("DT_CREDITO"),
        QStringLiteral("DT_RECEBIMENTO"), QStringLiteral("VL_RECEBIMENTO"), QStringLiteral("VL_DESCONTO"),
        QStringLiteral("VL_MULTA"),       QStringLiteral("VL_JUROS"),       QStringLiteral("VL_TARIFA"),
        QStringLiteral("VL_DIFERENCA"),   QStringLiteral("TP_SITUACAO"),    QStringLiteral("TP_OCORRENCIA"),
        QStringLiteral("TX_OCORRENCIA"),  QStringLiteral("DT_OCORRENCIA"),  QStringLiteral("TX_OBSERVACAO"),
        QStringLiteral("CD_REGISTRO")};
    return c;
}

namespace {
QVariant dataOuNulo(const QDate& d) { return d.isNull() ? QVariant() : QVariant(d); }
QVariant dinheiro(Currency v) { return v.toDouble(); }
}  // namespace

QVariant TabelaRetorno::valor(const LinhaRetorno& l, const QString& campo)
{
    const QString c = campo.toUpper();
    if (c == u"ID_RETORNO") return l.idRetorno;
    if (c == u"ID_RECEBIMENTO") return l.idRecebimento ? QVariant(l.idRecebimento) : QVariant();
    if (c == u"CD_BOLETO") return l.cdBoleto;
    if (c == u"CD_DOCUMENTO") return l.cdDocumento;
    if (c == u"DT_VENCIMENTO") return dataOuNulo(l.dtVencimento);
    if (c == u"VL_DOCUMENTO") return dinheiro(l.vlDocumento);
    if (c == u"ID_CONTA_DEBITO") return l.idContaDebito ? QVariant(l.idContaDebito) : QVariant();
    if (c == u"TX_CLIENTE") return l.txCliente;
    if (c == u"DT_CREDITO") return dataOuNulo(l.dtCredito);
    if (c == u"DT_RECEBIMENTO") return dataOuNulo(l.dtRecebimento);
    if (c == u"VL_RECEBIMENTO") return dinheiro(l.vlRecebimento);
    if (c == u"VL_DESCONTO") return dinheiro(l.vlDesconto);
    if (c == u"VL_MULTA") return dinheiro(l.vlMulta);
    if (c == u"VL_JUROS") return dinheiro(l.vlJuros);
    if (c == u"VL_TARIFA") return dinheiro(l.vlTarifa);
    if (c == u"VL_DIFERENCA") return dinheiro(l.vlDiferenca);
    if (c == u"TP_SITUACAO") return l.tpSituacao;
    if (c == u"TP_OCORRENCIA") return l.tpOcorrencia;
    if (c == u"TX_OCORRENCIA") return l.txOcorrencia;
    if (c == u"DT_OCORRENCIA") return dataOuNulo(l.dtOcorrencia);
    if (c == u"TX_OBSERVACAO") return l.txObservacao;
    if (c == u"CD_REGISTRO") return l.cdRegistro;
    return {};
}

void TabelaRetorno::recriar()
{
    beginResetModel();
    m_linhas.clear();
    endResetModel();
}

void TabelaRetorno::acrescentar(const QList<LinhaRetorno>& novas)
{
    if (novas.isEmpty())
        return;
    beginInsertRows({}, count(), count() + int(novas.size()) - 1);
    m_linhas.append(novas);
    endInsertRows();
}

void TabelaRetorno::atualizar()
{
    beginResetModel();
    endResetModel();
}

void TabelaRetorno::setMarcaCor(const QString& marca)
{
    if (marca == m_marcaCor)
        return;
    m_marcaCor = marca;
    if (count() > 0)
        emit dataChanged(index(0, 0), index(count() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

QColor TabelaRetorno::CorSituacao(const QString& s)
{
    if (s == u"AG") return QColor(0x43, 0xCD, 0x80);
    if (s == u"ER") return QColor(0xFF, 0xA5, 0x00);
    if (s == u"BX") return QColor(0x00, 0xFF, 0xFF);
    if (s == u"NE") return QColor(0xFF, 0x63, 0x47);
    if (s == u"IN") return QColor(0xFF, 0xFF, 0x00);
    return QColor(Qt::white);
}

QColor TabelaRetorno::corLinha(int linha) const
{
    if (m_marcaCor == u"S" || linha < 0 || linha >= count())
        return QColor(Qt::white);
    return CorSituacao(m_linhas.at(linha).tpSituacao);
}

int TabelaRetorno::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

int TabelaRetorno::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(Campos().size());
}

QVariant TabelaRetorno::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const LinhaRetorno& l = m_linhas.at(index.row());
    const QString& campo = Campos().at(index.column());
    if (role == Qt::BackgroundRole)
        return corLinha(index.row());
    if (role == Qt::TextAlignmentRole)
        return campo.startsWith(u"VL_") ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    if (role != Qt::DisplayRole)
        return {};
    const QVariant v = valor(l, campo);
    if (campo.startsWith(u"VL_"))
        return Currency::fromDouble(v.toDouble()).toString(2, true);
    if (campo.startsWith(u"DT_"))
        return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v;
}

QVariant TabelaRetorno::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < Titulos().size())
        return Titulos().at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}
