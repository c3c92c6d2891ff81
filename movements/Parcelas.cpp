/*
 * Splits a payable or receivable title into a series of instalments and rebuilds its launch.
 * PrepararParcelas runs first: it gives the title an instalment number and a launch of its own
 * when it lacks them, then reopens the shared title list on every row of that launch.
 * LancarParcelas reads that list and the request and checks them, then in one EscritaGuardada
 * transaction checks settlements, linked cheques, bank-known instalments and rows changed by
 * others again, deletes the old rows and what hangs on them, and appends the new instalments with
 * copied columns, computed due dates, document numbers and cost split. ParcelasPresas names
 * receivables a rebuild must leave alone, and NumerarDocumento numbers a receivable from its
 * receiving account.
 */
#include "Parcelas.h"
#include "money/TypedNumber.h"
#include "db/Atalhos.h"
#include "ExclusaoTitulos.h"
#include "ChavesCarimbos.h"
#include "EscritaGuardada.h"
#include "Relogio.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/DataSet.h"
#include "dtmOrvanel.h"
#include "ui/Dialogs.h"
#include "FuncoesGerais.h"
#include <QSet>
#include <optional>
#include <vector>

namespace {

using Atalhos::campo;

// Shown both when the title's own NR_PARCELAS is 1 or less and when the typed total is below 2.
const QString MinimoParcelas = QStringLiteral("A quantidade de parcelas informada deve ser maior ou igual a 2");
// Shown by temBaixada and also returned by ParcelasPresas when any instalment of the launch is
// received.
const QString ComBaixadas = QStringLiteral("Este lançamento possui parcelas BAIXADAS e não pode ser parcelado novamente.");
// An instalment received (or with a receipt written on it).
const QString ParcelaRecebida = QStringLiteral("(TP_SITUACAO IS NOT DISTINCT FROM 'B' OR DT_RECEBIMENTO IS NOT NULL "
                                               "OR COALESCE(VL_RECEBIMENTO, 0) <> 0)");
// An instalment the bank knows: sent in a remittance, or its boleto number
// answered by a return (registered, rejected or any other occurrence).
const QString ParcelaNoBanco = QStringLiteral(
    "(ID_REMESSA IS NOT NULL OR DT_REMESSA IS NOT NULL OR DT_RETORNO IS NOT NULL "
    "OR COALESCE(TRIM(CD_REGISTRO), '') <> '' OR COALESCE(TRIM(TP_OCORRENCIA), '') <> '')");

// One title table as LancarParcelas needs it: the table name, its key column and the columns
// copied into each new instalment.
struct Tabela {
    const char *tabela, *chave;
    // The order matters: LancarParcelas reads these values into a list in this order and writes
    // them back by the same index.
    QStringList copiadas;
};

// colunas que cada parcela recebe do título de onde a série parte
const Tabela &tabela(TipoTitulo tipo)
{
    // Built once on first use and shared by every later call.
    static const Tabela pagamentos{
        "ORV_PAGAMENTOS", "ID_PAGAMENTO",
        {QStringLiteral("TP_PAGAMENTO"), QStringLiteral("TP_PREVISAO"), QStringLiteral("TP_CONFERIDO"),
         QStringLiteral("TP_APROVADO"), QStringLiteral("TP_CONTABILIZAR"), QStringLiteral("TP_CUSTO"),
         QStringLiteral("TP_LIBERADO"), QStringLiteral("TP_COBRANCA"), QStringLiteral("TP_NOTAFISCAL"),
         QStringLiteral("VL_DOCUMENTO"), QStringLiteral("ID_CONTA_CREDITO"), QStringLiteral("ID_CONTA_DEBITO"),
         QStringLiteral("ID_CONTA_DESPESA"), QStringLiteral("ID_CENTROCUSTO"), QStringLiteral("TX_DESCRICAO"),
         QStringLiteral("DT_EMISSAO"), QStringLiteral("ID_TIPODOCUMENTO"), QStringLiteral("ID_FORMA_CREDITO"),
         QStringLiteral("PR_BOLETO_MULTA"), QStringLiteral("PR_BOLETO_JUROS"), QStringLiteral("PR_BOLETO_DESCONTO_DIA"),
         QStringLiteral("PR_BOLETO_DESCONTO_FIXO"), QStringLiteral("VL_BOLETO_MULTA"), QStringLiteral("VL_BOLETO_JUROS"),
         QStringLiteral("VL_BOLETO_DESCONTO_DIA"), QStringLiteral("VL_BOLETO_DESCONTO_FIXO"),
         QStringLiteral("NR_PROTESTO"), QStringLiteral("TX_REFERENCIA"), QStringLiteral("TX_LOCAL_PAGAMENTO"),
         QStringLiteral("TL_OBSERVACAO")}};
    static const Tabela recebimentos{
        "ORV_RECEBIMENTOS", "ID_RECEBIMENTO",
        {QStringLiteral("TP_RECEBIMENTO"), QStringLiteral("TP_PREVISAO"), QStringLiteral("TP_NOTAFISCAL"),
         QStringLiteral("TP_COBRANCA"), QStringLiteral("TP_CONFERIDO"), QStringLiteral("TP_CUSTO"),
         QStringLiteral("TP_CONTABILIZAR"), QStringLiteral("VL_DOCUMENTO"), QStringLiteral("ID_CONTA_DEBITO"),
         QStringLiteral("ID_CONTA_CREDITO"), QStringLiteral("ID_CONTA_RECEITA"), QStringLiteral("ID_CENTROCUSTO"),
         QStringLiteral("TX_DESCRICAO"), QStringLiteral("DT_EMISSAO"), QStringLiteral("ID_TIPODOCUMENTO"),
         QStringLiteral("CD_DEBITO"), QStringLiteral("ID_FORMA_DEBITO"), QStringLiteral("ID_FORMA_CREDITO"),
         QStringLiteral("PR_BOLETO_MULTA"), QStringLiteral("PR_BOLETO_JUROS"), QStringLiteral("PR_BOLETO_DESCONTO_DIA"),
         QStringLiteral("PR_BOLETO_DESCONTO_FIXO"), QStringLiteral("VL_BOLETO_MULTA"), QStringLiteral("VL_BOLETO_JUROS"),
         QStringLiteral("VL_BOLETO_DESCONTO_DIA"), QStringLiteral("VL_BOLETO_DESCONTO_FIXO"), QStringLiteral("VL_BOLETO_TAXA"),
         QStringLiteral("NR_PROTESTO"), QStringLiteral("TL_MENSAGENS"), QStringLiteral("TL_OBSERVACAO"),
         QStringLiteral("TX_REFERENCIA"), QStringLiteral("TX_BANCO"), QStringLiteral("TX_AGENCIA"),
         QStringLiteral("TX_CONTA"), QStringLiteral("TX_CHEQUE"), QStringLiteral("TX_EMITENTE"),
         QStringLiteral("TX_DOCUMENTO")}};
    // Any type other than Pagamento is treated as a receivable.
    return tipo == TipoTitulo::Pagamento ? pagamentos : recebimentos;
}

// The data module's shared title lists; PrepararParcelas replaces their SQL, so the screens
// showing them see the launch afterwards.
DataSet &titulos(TdtmOrvanel &m, TipoTitulo tipo)
{
    return tipo == TipoTitulo::Pagamento ? m.tblPagamentos : m.tblRecebimentos;
}

// Lê um número inteiro digitado, como toda caixa lê (readTypedNumber, sem
// casas); recusa com a mensagem da leitura.
bool lerInteiro(const QString &texto, int &valor)
{
    // Read with zero decimals, as any typed box reads an integer.
    const TypedNumber n = readTypedNumber(texto, 0);
    // Empty or unreadable text (no value) is refused too; only the too-many-decimals fault gets
    // the reader's own wording, anything else the generic message.
    if (!n.ok() || !n.value) {
        Dialogs::error(n.fault == TypedNumber::Fault::TooManyDecimals
                           ? typedNumberFault(texto, 0, n.fault)
                           : QStringLiteral("'%1' não é um valor inteiro válido.").arg(texto));
        return false;
    }
    // The raw value divided by 10000 gives the integer, clamped to ±100000 so a huge typed total
    // can never overflow int.
    valor = int(std::clamp<qint64>(n.value->raw() / 10000, -100000, 100000));
    return true;
}

// O DataSet lido de novo (depois de uma transação desfeita ou terminada),
// parado no título de chave `id` quando ele existe.
void reler(DataSet &t, const char *chave, const QVariant &id)
{
    // Closing and opening rereads the rows; if open fails the set stays closed and nothing is
    // located.
    t.close();
    // Without a valid, non-null id the set stays wherever open leaves it.
    if (t.open() && id.isValid() && !id.isNull()) t.locate(QString::fromLatin1(chave), id);
}

} // namespace

// ---- cálculos --------------------------------------------------------------------------------

QDate VencimentoParcela(TipoTitulo tipo, TipoVencimento vencimento, const QDate &primeiro, int intervaloDias, int p0,
                        int k)
{
    // pagamentos contam da parcela em que a série começa, recebimentos da primeira
    const int passos = tipo == TipoTitulo::Pagamento ? k - p0 : k - 1;
    // Worked steps: with p0 = 3 and k = 5 a payable moves 2 steps from `primeiro`, a receivable 4.
    switch (vencimento) {
    case TipoVencimento::TodoDia:
        return primeiro.addMonths(passos); // um dia que o mês não tem vira o último dia dele
    case TipoVencimento::ACada:
        // The product is taken as qint64 so a large interval times many steps cannot overflow int;
        // e.g. 30 days and 2 steps give primeiro + 60 days.
        return primeiro.addDays(qint64(passos) * intervaloDias);
    case TipoVencimento::MesmoVencimento:
        // MesmoVencimento: every instalment falls due on `primeiro`.
        break;
    }
    // Also reached by any value the switch does not list.
    return primeiro;
}

// Numbers payable instalments: with `automatica`, the document plus `c`, zero-padded to at least
// five digits.
QString DocumentoParcela(const QString &documento, bool automatica, int c)
{
    // A blank document counts as "00001"; a non-blank one is kept as typed, spaces included, when
    // not automatic.
    const QString base = documento.trimmed().isEmpty() ? QStringLiteral("00001") : documento;
    if (!automatica) return base;
    bool ok = false;
    // Text that is not a number counts as 0, so "ABC" with c = 2 gives "00002"; "00010" with c = 2
    // gives "00012", and numbers wider than five digits are kept whole.
    qint64 numero = base.trimmed().toLongLong(&ok);
    if (!ok) numero = 0;
    return QStringLiteral("%1").arg(numero + c, 5, 10, QLatin1Char('0'));
}

// ---- "Parcelas" da tela de títulos ---------------------------------------------------------------

bool PrepararParcelas(TdtmOrvanel &m, TipoTitulo tipo, QString *campoFoco)
{
    // Cleared up front so the caller only finds a field name when the refusal is about
    // NR_PARCELAS.
    if (campoFoco) campoFoco->clear();
    DataSet &t = titulos(m, tipo);
    const Tabela &tab = tabela(tipo);
    // No title on screen: false without any message.
    if (!t.isActive() || t.isEmpty()) return false;

    if (campo(t, "NR_PARCELAS").asInteger() <= 1) {
        Dialogs::information(MinimoParcelas);
        if (campoFoco) *campoFoco = QStringLiteral("NR_PARCELAS");
        return false;
    }
    // Only payables are checked for value and due date; receivables go straight on.
    if (tipo == TipoTitulo::Pagamento) {
        const Currency documento = campo(t, "VL_DOCUMENTO").asCurrency();
        QString erro;
        if (documento.isZero())
            erro = QStringLiteral("Não é possível gerar parcelas de um PAGAMENTO SEM VALOR.");
        else if (documento < Currency())
            erro = QStringLiteral("Não é possível gerar parcelas de um PAGAMENTO NEGATIVO.");
        else if (campo(t, "DT_VENCIMENTO").isNull())
            erro = QStringLiteral("Não é possível gerar parcelas de um PAGAMENTO SEM DATA DE VENCIMENTO.");
        if (!erro.isEmpty()) {
            Dialogs::error(erro);
            return false;
        }
    }

    // A title with no instalment number becomes instalment 1, entering edit mode when it is not
    // already editing.
    if (campo(t, "NR_PARCELA").asInteger() == 0) {
        if (!t.isEditing() && !t.edit()) return false;
        campo(t, "NR_PARCELA").setAsInteger(1);
    }
    // Pending edits are posted before the set is closed below, or they would be lost; a failed
    // post leaves the set as it was.
    if (t.isEditing() && !t.post()) return false;

    const QVariant id = campo(t, tab.chave).value();
    // A title not yet in any launch becomes the head of its own: its key as launch id and origin
    // "ORV", posted on its own.
    if (campo(t, "ID_LANCAMENTO").asInteger() == 0) {
        if (!t.edit()) return false;
        campo(t, "ID_LANCAMENTO").setValue(id);
        campo(t, "TP_LANCAMENTO").setAsString(QStringLiteral("ORV"));
        if (!t.post()) return false;
    }

    const QVariant lancamento = campo(t, "ID_LANCAMENTO").value();
    const QString origem = campo(t, "TP_LANCAMENTO").asString();
    // The shared list is reopened on the whole launch, ordered by instalment and then key, and put
    // back on the title the user was on.
    t.close();
    t.setSql(QStringLiteral("SELECT * FROM %1 WHERE ID_LANCAMENTO = :ID_LANCAMENTO AND TP_LANCAMENTO = :TP_LANCAMENTO "
                            "ORDER BY NR_PARCELA, %2")
                 .arg(QString::fromLatin1(tab.tabela), QString::fromLatin1(tab.chave)));
    t.clearParams();
    t.setParam(QStringLiteral("ID_LANCAMENTO"), lancamento);
    t.setParam(QStringLiteral("TP_LANCAMENTO"), origem);
    if (!t.open()) return false;
    // The locate result is not checked: true is returned once the launch is open.
    t.locate(QString::fromLatin1(tab.chave), id);
    return true;
}

// ---- refazer o lançamento ----------------------------------------------------------------------------

bool LancarParcelas(TdtmOrvanel &m, TipoTitulo tipo, const PedidoParcelas &pedido)
{
    DataSet &t = titulos(m, tipo);
    const Tabela &tab = tabela(tipo);
    const bool pagamento = tipo == TipoTitulo::Pagamento;
    // Same guard as PrepararParcelas: no title, no change and no message.
    if (!t.isActive() || t.isEmpty()) return false;

    // tudo lido e conferido antes de apagar qualquer título
    const int p0 = std::max(1, campo(t, "NR_PARCELA").asInteger());
    // The typed total goes through lerInteiro, so an unreadable text is refused with that message
    // before anything else.
    int total = 0;
    if (!lerInteiro(pedido.totalParcelas, total)) return false;
    if (total < 2) {
        Dialogs::information(MinimoParcelas);
        return false;
    }
    // E.g. the title is instalment 4 and the total typed is 3: refused, since the series runs from
    // this instalment to the total.
    if (total < p0) {
        Dialogs::error(QStringLiteral("O total de parcelas não pode ser menor que o número desta parcela (%1).").arg(p0));
        return false;
    }
    if (!pedido.primeiroVencimento.isValid()) {
        Dialogs::error(QStringLiteral("Informe o PRIMEIRO VENCIMENTO."));
        return false;
    }
    int intervalo = 0;
    // The interval is read and checked only for ACada; the other kinds leave it 0, which
    // VencimentoParcela ignores.
    if (pedido.vencimento == TipoVencimento::ACada) {
        if (!lerInteiro(pedido.intervaloDias, intervalo)) return false;
        if (intervalo <= 0) {
            Dialogs::error(QStringLiteral("O intervalo entre os vencimentos deve ser maior que zero."));
            return false;
        }
    }

    const QVariant id = campo(t, tab.chave).value();
    QVariant lancamento = campo(t, "ID_LANCAMENTO").value();
    QString origem = campo(t, "TP_LANCAMENTO").asString();
    // Same fallback PrepararParcelas writes: a title without a launch stands for a launch of its
    // own key with origin "ORV".
    if (lancamento.isNull() || lancamento.toInt() == 0) {
        lancamento = id;
        origem = QStringLiteral("ORV");
    }
    Connection &c = m.conexao();
    // The launch's rows by launch id and origin, or the title itself by key, so it is counted even
    // before it carries a launch id; the three placeholders always take {lancamento, origem, id}.
    const QString ondeLancamento =
        QStringLiteral("((ID_LANCAMENTO = ? AND TP_LANCAMENTO = ?) OR %1 = ?)").arg(QString::fromLatin1(tab.chave));
    const QString doLancamento = QStringLiteral("FROM %1 WHERE ").arg(QString::fromLatin1(tab.tabela)) + ondeLancamento;
    const QString chavesDoLancamento =
        QStringLiteral("SELECT %1 ").arg(QString::fromLatin1(tab.chave)) + doLancamento;
    // nullopt when the count query fails; true only after ComBaixadas has been shown. Called once
    // here and again inside the transaction.
    auto temBaixada = [&]() -> std::optional<bool> {
        const QVariant baixados =
            c.scalar(QStringLiteral("SELECT COUNT(*) ") + doLancamento + QStringLiteral(" AND TP_SITUACAO = 'B'"),
                     {lancamento, origem, id});
        if (!baixados.isValid()) return std::nullopt;
        if (baixados.toInt() == 0) return false;
        Dialogs::error(ComBaixadas);
        return true;
    };
    // value_or(true): a failed query refuses just as a settled instalment does.
    if (temBaixada().value_or(true)) return false;

    // a client's cheque tied to a payable of the launch stays with it: the
    // launch is not rebuilt (asked again inside the transaction)
    auto chequeLigado = [&]() -> std::optional<bool> {
        // Receivables are never checked this way.
        if (!pagamento) return false;
        Query q(c);
        // Receivables whose ID_PAGAMENTO is any key of the launch; the one with the lowest
        // ID_RECEBIMENTO is named.
        if (!q.exec(QStringLiteral("SELECT TX_CHEQUE, TX_EMITENTE FROM ORV_RECEBIMENTOS WHERE ID_PAGAMENTO IN (")
                        + chavesDoLancamento + QStringLiteral(") ORDER BY ID_RECEBIMENTO"),
                    {lancamento, origem, id}))
            return std::nullopt;
        if (!q.next()) return false;
        Dialogs::error(QStringLiteral("Este lançamento está pago com o cheque %1 de %2 e não pode ser parcelado "
                                      "novamente.")
                           .arg(q.value(0).toString().trimmed(), q.value(1).toString().trimmed()));
        return true;
    };
    if (chequeLigado().value_or(true)) return false;

    // the cost split of the title: each new instalment gets the same rows,
    // in the same proportions
    struct Rateio {
        QVariant centro, conta;
        Currency valor;
    };
    // The split rows are read from the title on screen (key `id`) only, and only for payables;
    // they are the model for every new instalment.
    std::vector<Rateio> rateio;
    if (pagamento) {
        DataSet q(&c);
        q.setReadOnly(true);
        q.setSql(QStringLiteral("SELECT ID_CENTROCUSTO, ID_CONTA_DESPESA, VL_PAGAMENTO FROM ORV_PAGAMENTOS_CUSTOS "
                                "WHERE ID_PAGAMENTO = :ID ORDER BY ID_CUSTO"));
        q.setParam(QStringLiteral("ID"), id);
        // A failed read stops everything before any write.
        if (!q.open()) return false;
        for (q.first(); !q.eof(); q.next())
            rateio.push_back({campo(q, "ID_CENTROCUSTO").value(), campo(q, "ID_CONTA_DESPESA").value(),
                              campo(q, "VL_PAGAMENTO").asCurrency()});
    }
    // The title's document value is the denominator of each split row's share.
    const Currency documentoRateado = campo(t, "VL_DOCUMENTO").asCurrency();

    QVariantList copiados;
    // Taken from the title's row as it stands, unposted edits included, in the order of
    // tab.copiadas.
    for (const QString &nome : tab.copiadas) copiados << t.fieldByName(nome).value();
    // The title's document number is the base of the payable instalments' numbering.
    const QString documento = campo(t, "CD_CREDITO").asString();
    // the boleto text is copied as the title's due date wrote it; each
    // instalment states its own due date (and the bank is sent it)
    TdtmOrvanel::InstrucoesTitulo instrucoes;
    // Receivables only: the old due date, value and boleto percentages (null read as 0.0) are kept
    // so each instalment's boleto text can be rewritten for its own due date.
    if (!pagamento) {
        const auto pr = [&t](const char *nome) { return campo(t, nome).isNull() ? 0.0 : campo(t, nome).asFloat(); };
        instrucoes = {campo(t, "DT_VENCIMENTO").isNull() ? QDate() : campo(t, "DT_VENCIMENTO").asDate(),
                      campo(t, "VL_DOCUMENTO").asCurrency(), pr("PR_BOLETO_JUROS"), pr("PR_BOLETO_MULTA"),
                      pr("PR_BOLETO_DESCONTO_DIA"), pr("PR_BOLETO_DESCONTO_FIXO")};
    }
    // The values needed are already read; the edit is cancelled so walking the rows below does not
    // carry it along.
    if (t.isEditing()) t.cancel();

    // the instalments as the screen shows them: each one is deleted only
    // while it still holds that, read and locked inside the transaction
    QList<EscritaGuardada::LinhaVista> vistas;
    {
        ControlesDesligados semControles(t);
        // Each row of the launch as the screen read it, named for messages as NumerarParcela does,
        // e.g. "a parcela 2 (documento 00011)".
        for (t.first(); !t.eof(); t.next())
            vistas << EscritaGuardada::Vista(t, QString::fromLatin1(tab.tabela), QString::fromLatin1(tab.chave),
                                             NomeParcela(campo(t, "NR_PARCELA").value(),
                                                         campo(t, "CD_CREDITO").value()));
        // Back on the title the user was on.
        t.locate(QString::fromLatin1(tab.chave), id);
    }

    // as chaves das parcelas reservadas de uma vez; tudo numa transação
    Chaves::LoteChaves chaves(c, QString::fromLatin1(tab.tabela), total - p0 + 1);
    ControlesDesligados semControles(t);
    // Opens the transaction; when it is not active the write is refused at once.
    EscritaGuardada g(c);
    // Rolls back, rereads the list on the original title and yields false so callers can return it
    // directly; it shows no message of its own.
    auto desfazer = [&]() {
        g.Desfazer();
        reler(t, tab.chave, id);
        return false;
    };
    // a row another user changed, deleted or added since the screen read the
    // launch: nothing is deleted, and the row is named
    auto recusar = [&]() {
        if (t.isEditing()) t.cancel();
        const QString motivo = g.Motivo();
        desfazer();
        if (!motivo.isEmpty())
            Dialogs::warning(QStringLiteral("As parcelas não foram lançadas: ") + motivo + QStringLiteral(". Nada foi alterado."));
        return false;
    };
    if (!g.Ativa()) return recusar();

    // checked again inside the transaction: an instalment settled meanwhile
    // is never deleted
    const std::optional<bool> baixada = temBaixada();
    // A failed query (nullopt) rolls back too, silently here.
    if (!baixada || *baixada) return desfazer();
    const std::optional<bool> ligado = chequeLigado();
    if (!ligado || *ligado) return desfazer();
    const QVariantList doLancamentoValores{lancamento, origem, id};
    // an instalment the bank knows (sent in a remittance, answered by a
    // return) is never deleted nor made again
    if (!pagamento) {
        // nullopt on a query error rolls back; a non-empty text is shown after the rollback.
        const std::optional<QString> presas =
            ParcelasPresas(c, ondeLancamento, doLancamentoValores,
                           QStringLiteral("Este lançamento não pode ser parcelado novamente"));
        if (!presas) return desfazer();
        if (!presas->isEmpty()) {
            desfazer();
            Dialogs::error(*presas);
            return false;
        }
    }
    QSet<QString> vistasChaves;
    // Each row seen on screen must still hold what was read, or the whole rebuild is refused
    // naming it.
    for (const EscritaGuardada::LinhaVista &v : vistas) {
        if (!g.Conferir(v)) return recusar();
        vistasChaves.insert(v.chave.toString());
    }
    {
        // Any launch row in the database the screen never read (added by another user) is refused,
        // naming the first such row.
        const auto doBanco = g.LerTodas(QStringLiteral("SELECT %1, NR_PARCELA, CD_CREDITO ").arg(QString::fromLatin1(tab.chave))
                                            + doLancamento,
                                        doLancamentoValores, QStringLiteral("o lançamento"));
        if (!doBanco) return recusar();
        for (const QVariantList &linha : *doBanco)
            if (!vistasChaves.contains(linha.at(0).toString())) {
                g.Alterada(NomeParcela(linha.at(1), linha.at(2)));
                return recusar();
            }
    }
    // what belongs to the old instalments goes with them: their cost split
    // and, of receivables, their open card-fee payables (each new instalment
    // gets its own when it is posted); a fee already paid holds money, and
    // the launch is then not rebuilt
    const QString dependentes =
        pagamento ? QStringLiteral("DELETE FROM ORV_PAGAMENTOS_CUSTOS WHERE ID_PAGAMENTO IN (%1)")
                  : QStringLiteral("DELETE FROM ORV_PAGAMENTOS WHERE ID_RECEBIMENTO IN (%1) AND ") + CondicaoLigadoAberto();
    // The placeholders in the subquery take the same three launch values.
    if (!g.Executar(dependentes.arg(chavesDoLancamento), doLancamentoValores, QStringLiteral("o lançamento"), -1))
        return recusar();
    if (!pagamento) {
        QString pago;
        // A failed check rolls back silently; a name returned means a linked fee payable is
        // already paid, and the launch is refused naming it.
        if (!PagamentoLigadoPago(c, chavesDoLancamento, doLancamentoValores, pago)) return desfazer();
        if (!pago.isEmpty()) {
            Dialogs::error(QStringLiteral("Este lançamento não pode ser parcelado novamente: %1, ligado a uma das "
                                          "parcelas, já foi pago.")
                               .arg(pago));
            return desfazer();
        }
    }
    // Each old instalment is deleted by its own key and named if the delete fails.
    for (const EscritaGuardada::LinhaVista &v : vistas)
        if (!g.Executar(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(v.tabela, v.colunaChave), {v.chave}, v.nome))
            return recusar();

    QVariant primeiraCriada;
    // One new row for each number from p0 to total, e.g. p0 = 1 and total = 3 give instalments 1,
    // 2 and 3.
    for (int k = p0; k <= total; ++k) {
        if (!t.append()) return desfazer();
        campo(t, "ID_LANCAMENTO").setValue(lancamento);
        campo(t, "TP_LANCAMENTO").setAsString(origem);
        campo(t, "NR_PARCELA").setAsInteger(k);
        campo(t, "NR_PARCELAS").setAsInteger(total);
        // Copied values go back by the same index they were read with.
        for (int i = 0; i < tab.copiadas.size(); ++i) t.fieldByName(tab.copiadas[i]).setValue(copiados[i]);
        // Payables: c = k - p0, so with automatic numbering and base "00010" the instalments get
        // "00010", "00011", and so on.
        if (pagamento) campo(t, "CD_CREDITO").setAsString(DocumentoParcela(documento, pedido.sequenciaAutomatica, k - p0));
        campo(t, "DT_VENCIMENTO")
            .setAsDate(VencimentoParcela(tipo, pedido.vencimento, pedido.primeiroVencimento, intervalo, p0, k));
        if (!pagamento) {
            // Receivables take the next document number of their receiving account, when it has
            // one.
            NumerarDocumento(m, t);
            TdtmOrvanel::InstrucoesTitulo agora = instrucoes;
            agora.vencimento = campo(t, "DT_VENCIMENTO").asDate();
            QString texto = campo(t, "TL_MENSAGENS").asString();
            // The boleto text is rewritten only when the old due date is known, this instalment's
            // date differs and RestabelecerInstrucoes reports a change.
            if (instrucoes.vencimento.isValid() && agora.vencimento != instrucoes.vencimento
                && TdtmOrvanel::RestabelecerInstrucoes(texto, instrucoes, agora))
                campo(t, "TL_MENSAGENS").setAsString(texto);
        }
        // A failed post is recorded with the instalment's name before refusing.
        if (!t.post()) {
            g.Falhou(NomeParcela(k, campo(t, "CD_CREDITO").value()));
            return recusar();
        }
        // The first new instalment is the one shown once the rebuild is committed.
        if (k == p0) primeiraCriada = campo(t, tab.chave).value();
        if (!rateio.empty()) {
            // the same split in the same proportions, the remainder on the last row
            const Currency parcela = campo(t, "VL_DOCUMENTO").asCurrency();
            Currency lancado;
            for (size_t r = 0; r < rateio.size(); ++r) {
                // Worked split: instalment 50.00 with rows 30.00 and 70.00 of a 100.00 document
                // gives 15.00, then the last row takes the remainder 35.00. With a zero document
                // each row keeps its old value and the last still takes the remainder.
                const Currency parte =
                    r + 1 == rateio.size() ? parcela - lancado
                    : documentoRateado.isZero()
                        ? rateio[r].valor
                        : ArredondarValor(Currency::fromDouble(parcela.toDouble() * rateio[r].valor.toDouble()
                                                               / documentoRateado.toDouble()));
                lancado += parte;
                // A new key for each split row; a key of 0 or less refuses the whole rebuild.
                const int chave = Chaves::GerarCodigo(c, QStringLiteral("ORV_PAGAMENTOS_CUSTOS"));
                if (chave <= 0) return recusar();
                if (!g.Executar(QStringLiteral("INSERT INTO ORV_PAGAMENTOS_CUSTOS (ID_CUSTO, ID_PAGAMENTO, ID_CENTROCUSTO, "
                                               "ID_CONTA_DESPESA, VL_PAGAMENTO, ID_USUARIO, DT_ATUALIZACAO) "
                                               "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                {chave, campo(t, tab.chave).value(), rateio[r].centro, rateio[r].conta, parte.toDouble(),
                                 m.IdUsuarioCarimbo(), Relogio::Agora()},
                                QStringLiteral("o rateio da parcela %1").arg(k)))
                    return recusar();
            }
        }
    }
    // Commit; if it fails everything is rolled back and refused.
    if (!g.Confirmar()) return recusar();
    // The list is reread and placed on the first new instalment.
    reler(t, tab.chave, primeiraCriada);
    return true;
}

// ---- instalments a rebuild leaves alone ---------------------------------------------------------------


const QString &CondicaoParcelaPresa()
{
    // Received or known to the bank; built once and reused.
    static const QString condicao = u'(' + ParcelaRecebida + QStringLiteral(" OR ") + ParcelaNoBanco + u')';
    return condicao;
}

// nullopt on a query error. Any received instalment wins and returns ComBaixadas; otherwise the
// instalments sent to the bank are listed, and an empty string means none is held.
std::optional<QString> ParcelasPresas(Connection &c, const QString &onde, const QVariantList &valores, const QString &recusa)
{
    Query q(c);
    if (!q.exec(QStringLiteral("SELECT NR_PARCELA, CD_CREDITO, CASE WHEN ") + ParcelaRecebida
                    + QStringLiteral(" THEN 1 ELSE 0 END FROM ORV_RECEBIMENTOS WHERE ") + onde + QStringLiteral(" AND ")
                    + CondicaoParcelaPresa() + QStringLiteral(" ORDER BY NR_PARCELA, ID_RECEBIMENTO"),
                valores))
        return std::nullopt;
    bool recebida = false;
    QStringList noBanco;
    while (q.next()) {
        if (q.value(2).toInt() == 1) {
            recebida = true;
            continue;
        }
        const QString documento = q.value(1).toString().trimmed();
        // Each bank-held instalment reads as its number plus its trimmed document, e.g. "3
        // (00012)".
        noBanco << q.value(0).toString() + (documento.isEmpty() ? QString() : QStringLiteral(" (") + documento + u')');
    }
    if (q.hasError()) return std::nullopt;
    if (recebida) return ComBaixadas;
    if (noBanco.isEmpty()) return QString();
    // Singular or plural wording after the caller's `recusa`, e.g. "...: as parcelas 2 (00011), 3
    // (00012) já foram enviadas ao banco."
    return noBanco.size() == 1
               ? QStringLiteral("%1: a parcela %2 já foi enviada ao banco.").arg(recusa, noBanco.first())
               : QStringLiteral("%1: as parcelas %2 já foram enviadas ao banco.")
                     .arg(recusa, noBanco.join(QStringLiteral(", ")));
}

QString NomeParcela(const QVariant &numero, const QVariant &documento)
{
    // A blank document is left out, giving just "a parcela 2".
    const QString d = documento.toString().trimmed();
    return QStringLiteral("a parcela ") + numero.toString()
           + (d.isEmpty() ? QString() : QStringLiteral(" (documento ") + d + u')');
}

// ---- número do documento de um recebimento ------------------------------------------------------------

bool NumerarDocumento(TdtmOrvanel &m, DataSet &titulo)
{
    const QVariant conta = campo(titulo, "ID_CONTA_CREDITO").value();
    // Only a title with a credit account and a blank document is numbered; otherwise false and
    // nothing changes.
    if (conta.isNull() || !campo(titulo, "CD_CREDITO").asString().trimmed().isEmpty()) return false;

    // a conta que recebe: bancária (com a forma do título) ou de caixa
    struct Origem {
        const char *tabela, *chave;
        bool tarifa;
    };
    Origem origem{};
    QVariant idConta, tarifa;
    {
        DataSet q(&m.conexao());
        q.setReadOnly(true);
        // A bank account for the title's account and form (a null form matches a null form) with
        // automatic numbering; the lowest key wins.
        q.setSql(QStringLiteral("SELECT FIRST 1 ID_CONTABANCARIA, VL_COBRANCA FROM ORV_CONTASBANCARIAS "
                                "WHERE ID_PLANOCONTA = :CONTA AND ID_FORMARECEBIMENTO IS NOT DISTINCT FROM :FORMA "
                                "AND TP_DOCUMENTO = 'A' ORDER BY ID_CONTABANCARIA"));
        q.setParam(QStringLiteral("CONTA"), conta);
        q.setParam(QStringLiteral("FORMA"), campo(titulo, "ID_FORMA_CREDITO").value());
        if (!q.open()) return false;
        if (!q.isEmpty()) {
            origem = {"ORV_CONTASBANCARIAS", "ID_CONTABANCARIA", true};
            idConta = campo(q, "ID_CONTABANCARIA").value();
            tarifa = campo(q, "VL_COBRANCA").value();
        }
    }
    // No such bank account: a cash account of the same plan account, which carries no fee.
    if (!idConta.isValid()) {
        DataSet q(&m.conexao());
        q.setReadOnly(true);
        q.setSql(QStringLiteral("SELECT FIRST 1 ID_CONTACAIXA FROM ORV_CONTASCAIXA "
                                "WHERE ID_PLANOCONTA = :CONTA AND TP_DOCUMENTO = 'A' ORDER BY ID_CONTACAIXA"));
        q.setParam(QStringLiteral("CONTA"), conta);
        if (!q.open()) return false;
        if (q.isEmpty()) return false;
        origem = {"ORV_CONTASCAIXA", "ID_CONTACAIXA", false};
        idConta = campo(q, "ID_CONTACAIXA").value();
    }

    // An empty number leaves the title untouched and returns false.
    const QString documento = ProximoDocumentoConta(m, origem.tabela, origem.chave, idConta);
    if (documento.isEmpty()) return false;

    campo(titulo, "CD_CREDITO").setAsString(documento);
    // Only a bank account's collection fee is copied, even when it is null.
    if (origem.tarifa) campo(titulo, "VL_BOLETO_TAXA").setValue(tarifa);

    // a conta na tela mostra o número que agora guarda
    DataSet &contas = origem.tarifa ? m.tblContasBancarias : m.tblContasCaixa;
    // The account list on screen is refreshed only when it is browsing that very account, so its
    // shown counter matches the one just used.
    if (contas.isActive() && contas.state() == DataSetState::Browse
        && contas.fieldByName(QString::fromLatin1(origem.chave)).value() == idConta)
        contas.refreshRecord();
    return true;
}

QString ProximoDocumentoConta(TdtmOrvanel &m, const char *tabela, const char *chave, const QVariant &idConta)
{
    // The next number is taken from the account row's CD_DOCUMENTO counter and stamped with the
    // user.
    return Chaves::ProximoNumeroConta(m.conexao(), {tabela, chave, "CD_DOCUMENTO", "TP_DOCUMENTO", 5}, idConta,
                                      m.IdUsuarioCarimbo());
}
