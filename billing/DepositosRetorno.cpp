/*
 * Turns the deposits of an OFX statement into return lines matched against the receivables of one
 * bank account. ler parses the bytes and keeps only the statements whose account matches the
 * chosen one. It then walks the transactions in file order, building one LinhaRetorno per accepted
 * deposit and looking up its title and client with two read-only DataSets reopened for each
 * lookup. Classification is delegated to ConciliacaoRetorno::classificar, and MarcarRepetidos runs
 * last over the whole list.
 */
#include "DepositosRetorno.h"

#include "ConciliacaoRetorno.h"
#include "Relogio.h"
#include "db/DataSet.h"

#include <QSet>

ResultadoDepositos DepositosRetorno::ler(const QByteArray& bytes, const ContaDepositos& conta, const QString& arquivo,
                                        int primeiroId) const
{
    ResultadoDepositos res;
    const OfxStatement extrato = OfxReader::read(bytes);
    // A parse error ends the read with the reader's error line and text, and no lines at all.
    if (!extrato.ok()) {
        res.erro = ErroRetorno{extrato.errorLine, extrato.error};
        return res;
    }
    // Unterminated transactions count here, so a file holding only those still goes through the
    // account check below instead of being reported as empty.
    if (extrato.transactions.isEmpty() && extrato.unterminated.isEmpty()) {
        res.semTransacoes = true;
        return res;
    }

    // só os extratos da conta escolhida
    QSet<int> daConta;
    QStringList outros;
    // Each statement index is either kept or described for the message; t.statement below refers
    // to these same indices.
    for (int i = 0; i < extrato.accounts.size(); ++i) {
        if (OfxReader::sameAccount(extrato.accounts.at(i), conta.conta))
            daConta.insert(i);
        else
            outros << OfxReader::describe(extrato.accounts.at(i));
    }
    if (daConta.isEmpty()) {
        const OfxAccountKey& k = conta.conta;
        // The digit is appended with a hyphen only when present: agency "1234" with digit "5"
        // gives "1234-5", and with an empty digit gives "1234".
        auto comDigito = [](const QString& numero, const QString& digito) {
            return digito.trimmed().isEmpty() ? numero.trimmed() : numero.trimmed() + u'-' + digito.trimmed();
        };
        const QString nossa = QStringLiteral("banco %1, agência %2, conta %3")
                                  .arg(k.bank.trimmed(), comDigito(k.agency, k.agencyDigit),
                                       comDigito(k.account, k.accountDigit));
        QString msg = QStringLiteral("O arquivo OFX %1 não traz o extrato da conta bancária %2 (%3).")
                          .arg(arquivo, conta.descricao.trimmed(), nossa);
        if (!outros.isEmpty()) {
            // At most five distinct descriptions of the other accounts are listed, separated by ";
            // ".
            outros.removeDuplicates();
            msg += QStringLiteral("\rO arquivo traz: %1.").arg(outros.mid(0, 5).join(QStringLiteral("; ")));
        }
        msg += QStringLiteral("\rNenhum depósito foi lido.");
        res.erro = ErroRetorno{0, msg};
        return res;
    }
    bool algum = false;
    for (const OfxTransaction& t : extrato.transactions)
        algum = algum || daConta.contains(t.statement);
    // Matching statements that hold no transactions of their own are treated like an empty file,
    // not as an error.
    if (!algum) {
        res.semTransacoes = true;
        return res;
    }

    DataSet titulo(&m_conexao), cliente(&m_conexao);
    titulo.setReadOnly(true);
    cliente.setReadOnly(true);
    // The order makes the first row the title with the earliest due date, with ties broken by ID.
    titulo.setSql(QStringLiteral(
        "SELECT ID_RECEBIMENTO, ID_CONTA_DEBITO, DT_VENCIMENTO, VL_DOCUMENTO, VL_BOLETO_TAXA, DT_RECEBIMENTO, "
        "TP_SITUACAO FROM ORV_RECEBIMENTOS WHERE CD_CREDITO = :CD_CREDITO AND TP_RECEBIMENTO = 'R' "
        "AND COALESCE(TP_SITUACAO, '') <> 'X' AND ID_CONTA_CREDITO = :ID_CONTA_CREDITO "
        "ORDER BY DT_VENCIMENTO, ID_RECEBIMENTO"));
    // The account parameter is set once; only CD_CREDITO changes from one attempt to the next.
    titulo.setParam(QStringLiteral("ID_CONTA_CREDITO"), conta.planoConta);
    cliente.setSql(QStringLiteral("SELECT TX_NOME FROM ORV_CLIENTES WHERE ID_PLANOCONTA = :ID_PLANOCONTA"));

    const QDate hoje = Relogio::Hoje();
    QSet<QString> lidas;   // FITIDs já lidos: uma transação repetida é lida uma vez
    int id = primeiroId;
    for (const OfxTransaction& t : extrato.transactions) {
        if (!daConta.contains(t.statement))
            continue;
        const QString fitId = t.fitId.trimmed();
        // An empty FITID is never deduplicated. The check runs before the DEP filter, so a
        // repeated FITID is skipped whatever its type.
        if (!fitId.isEmpty()) {
            if (lidas.contains(fitId))
                continue;
            lidas.insert(fitId);
        }
        const QString numero = t.checkNumber.trimmed();
        if (t.type.trimmed().toUpper() != u"DEP" || numero.isEmpty() || numero == u"0")
            continue;
        LinhaRetorno l;
        // Ids are used only by lines that are kept, so they run consecutively from primeiroId.
        l.idRetorno = id++;
        l.linhaArquivo = t.line;
        l.cdBoleto = numero;
        l.dtRecebimento = t.posted;
        l.dtCredito = t.posted;
        l.vlRecebimento = t.amount;

        bool ok = false;
        const qint64 inteiro = numero.toLongLong(&ok);
        const qint64 n = ok ? inteiro : 0;
        // Three spellings are tried in order, and the first that finds a title wins. For example,
        // "0042" tries "0042", then "00042", then "42".
        const QStringList tentativas = {numero, QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0')),
                                        QString::number(n)};
        bool achou = false;
        for (const QString& cd : tentativas) {
            titulo.setParam(QStringLiteral("CD_CREDITO"), cd);
            // A query that fails to open stops the attempts and leaves the line as "NE".
            if (!titulo.open())
                break;
            if (!titulo.isEmpty()) {
                titulo.first();
                achou = true;
                l.idRecebimento = titulo.fieldByName(QStringLiteral("ID_RECEBIMENTO")).asInteger();
                l.idContaDebito = titulo.fieldByName(QStringLiteral("ID_CONTA_DEBITO")).asInteger();
                l.dtVencimento = titulo.fieldByName(QStringLiteral("DT_VENCIMENTO")).asDate();
                l.vlDocumento = titulo.fieldByName(QStringLiteral("VL_DOCUMENTO")).asCurrency();
                // The title's boleto fee is stored as the line's tariff and is also passed to
                // classificar below.
                l.vlTarifa = titulo.fieldByName(QStringLiteral("VL_BOLETO_TAXA")).asCurrency();
                // "AG" só quando o depósito baixa o título (o valor com a
                // taxa do boleto), como as linhas de um retorno
                ConciliacaoRetorno::classificar(l, titulo.fieldByName(QStringLiteral("DT_RECEBIMENTO")).asDate(),
                                                titulo.fieldByName(QStringLiteral("VL_BOLETO_TAXA")).asCurrency(),
                                                titulo.fieldByName(QStringLiteral("TP_SITUACAO")).asString() == u"B");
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
        // um depósito que não pode ser de um pagamento nunca baixa
        if (!(l.vlRecebimento > Currency()) || l.dtRecebimento > hoje) {
            // This replaces whatever classificar or "NE" set, so even an already paid title with a
            // future date becomes "ER". When both conditions hold, the non-positive value is the
            // reason given.
            l.tpSituacao = QStringLiteral("ER");
            l.txObservacao = l.vlRecebimento > Currency() ? TextoDataFutura() : TextoValorNaoPositivo();
        }
        res.linhas.append(l);
    }
    // Runs once all lines exist, so a later "AG" line for a title already paid by an earlier
    // transaction becomes "ER"; the returned count is not used.
    ConciliacaoRetorno::MarcarRepetidos(res.linhas);
    return res;
}
