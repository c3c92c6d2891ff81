#include "DepositosRetorno.h"

#include "ofx/OfxReader.h"
#include "db/DataSet.h"

ResultadoDepositos DepositosRetorno::ler(const QByteArray& bytes, int contaCredito, int primeiroId) const
{
    ResultadoDepositos res;
    const OfxStatement extrato = OfxReader::read(bytes);
    if (!extrato.ok()) {
        res.erro = ErroRetorno{extrato.errorLine, extrato.error};
        return res;
    }
    res.semTransacoes = extrato.transactions.isEmpty() && extrato.unterminated.isEmpty();

    DataSet titulo(&m_conexao), cliente(&m_conexao);
    titulo.setReadOnly(true);
    cliente.setReadOnly(true);
    titulo.setSql(QStringLiteral(
        "SELECT ID_RECEBIMENTO, ID_CONTA_DEBITO, DT_VENCIMENTO, VL_DOCUMENTO, VL_BOLETO_TAXA, DT_RECEBIMENTO, "
        "TP_SITUACAO FROM ORV_RECEBIMENTOS WHERE CD_CREDITO = :CD_CREDITO AND TP_RECEBIMENTO = 'R' "
        "AND COALESCE(TP_SITUACAO, '') <> 'X' AND ID_CONTA_CREDITO = :ID_CONTA_CREDITO "
        "ORDER BY DT_VENCIMENTO, ID_RECEBIMENTO"));
    titulo.setParam(QStringLiteral("ID_CONTA_CREDITO"), contaCredito);
    cliente.setSql(QStringLiteral("SELECT TX_NOME FROM ORV_CLIENTES WHERE ID_PLANOCONTA = :ID_PLANOCONTA"));

    int id = primeiroId;
    for (const OfxTransaction& t : extrato.transactions) {
        const QString numero = t.checkNumber.trimmed();
        if (t.type.trimmed().toUpper() != u"DEP" || numero.isEmpty() || numero == u"0")
            continue;
        LinhaRetorno l;
        l.idRetorno = id++;
        l.linhaArquivo = t.line;
        l.cdBoleto = numero;
        l.dtRecebimento = t.posted;
        l.dtCredito = t.posted;
        l.vlRecebimento = t.amount;

        bool ok = false;
        const qint64 inteiro = numero.toLongLong(&ok);
        const qint64 n = ok ? inteiro : 0;
        const QStringList tentativas = {numero, QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')),
                                        QString::number(n)};
        bool achou = false;
        for (const QString& cd : tentativas) {
            titulo.setParam(QStringLiteral("CD_CREDITO"), cd);
            if (!titulo.open())
                break;
            if (!titulo.isEmpty()) {
                titulo.first();
                achou = true;
                l.idRecebimento = titulo.fieldByName(QStringLiteral("ID_RECEBIMENTO")).asInteger();
                l.idContaDebito = titulo.fieldByName(QStringLiteral("ID_CONTA_DEBITO")).asInteger();
                l.dtVencimento = titulo.fieldByName(QStringLiteral("DT_VENCIMENTO")).asDate();
                l.vlDocumento = titulo.fieldByName(QStringLiteral("VL_DOCUMENTO")).asCurrency();
                l.vlTarifa = titulo.fieldByName(QStringLiteral("VL_BOLETO_TAXA")).asCurrency();
                const bool baixado = titulo.fieldByName(QStringLiteral("TP_SITUACAO")).asString() == u"B"
                                     || !titulo.fieldByName(QStringLiteral("DT_RECEBIMENTO")).isNull();
                l.tpSituacao = baixado ? QStringLiteral("BX") : QStringLiteral("AG");
            }
            titulo.close();
            if (achou)
                break;
        }
        if (!achou) {
            l.tpSituacao = QStringLiteral("NE");
        } else if (l.idContaDebito > 0) {
            cliente.setParam(QStringLiteral("ID_PLANOCONTA"), l.idContaDebito);
            if (cliente.open()) {
                if (!cliente.isEmpty())
                    l.txCliente = cliente.fieldByName(QStringLiteral("TX_NOME")).asString();
                cliente.close();
            }
        }
        res.linhas.append(l);
    }
    return res;
}
