// Rules of payables, receivables, contract instalments and cost splits:
// defaults on insert, situation and stamps on post, the remainder title after
// a partial settlement and the payable settled together with its receivable.
#include "BaixaTitulo.h"
#include "ChavesCarimbos.h"
#include "db/Atalhos.h"
#include "Relogio.h"
#include "Direitos.h"
#include "FuncoesGerais.h"
#include "ui/Dialogs.h"
#include "db/Abort.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "dtmOrvanel.h"
#include <memory>

namespace {
const QString PrefixoParcial = QStringLiteral("Pgtº.Parc. - ");
// a receivable with priority is settled when the amount received is within
// five cents of what was owed
const Currency Tolerancia = Currency::fromRaw(500);

using Atalhos::campo;
using Atalhos::valor;
using Atalhos::texto;

bool emAbertoOuBaixado(const QString &situacao)
{
    return situacao == QLatin1String("A") || situacao == QLatin1String("B");
}

// A settled title reopened by its own post (the settlement date and the
// amount emptied, "Modificar" ... "Confirmar") leaves every cash and bank
// day: the booking date, the account and the form the settlement wrote go
// with them, as on every other way a title is reopened.
void LimparReabertura(DataSet &d, const char *dataBaixa, const char *valorBaixa,
                      std::initializer_list<const char *> lancamento)
{
    const Field &data = campo(d, dataBaixa), &pago = campo(d, valorBaixa);
    if (!BaixaTitulo::TemBaixa(data.oldValue(), pago.oldValue()) || BaixaTitulo::TemBaixa(data.value(), pago.value()))
        return;
    for (const char *c : lancamento) campo(d, c).clear();
}

// Columns a remainder title takes from the title settled in part; the
// settlement date (the last one) becomes its due date.
const QStringList CamposRestantePagamento = {
    QStringLiteral("ID_CONTA_CREDITO"), QStringLiteral("ID_CONTA_DESPESA"), QStringLiteral("ID_CENTROCUSTO"),
    QStringLiteral("TX_DESCRICAO"),     QStringLiteral("DT_EMISSAO"),       QStringLiteral("DT_LANCAMENTO"),
    QStringLiteral("ID_TIPODOCUMENTO"), QStringLiteral("CD_CREDITO"),       QStringLiteral("ID_FORMA_CREDITO"),
    QStringLiteral("ID_LANCAMENTO"),    QStringLiteral("TP_LANCAMENTO")};
// A payable tied to a receivable that its settlement still pays: open, or
// settled (paid again at the receivable's date); not a cancelled one.
QString VinculadoEmAberto(const QString &prefixo = {})
{
    return QStringLiteral("COALESCE(%1TP_SITUACAO, 'A') IN ('A', 'B')").arg(prefixo);
}

const QStringList CamposRestanteRecebimento = {
    QStringLiteral("ID_CONTA_DEBITO"),  QStringLiteral("ID_CONTA_RECEITA"), QStringLiteral("ID_CENTROCUSTO"),
    QStringLiteral("TX_DESCRICAO"),     QStringLiteral("DT_EMISSAO"),       QStringLiteral("DT_LANCAMENTO"),
    QStringLiteral("ID_TIPODOCUMENTO"), QStringLiteral("CD_DEBITO"),        QStringLiteral("ID_FORMA_DEBITO"),
    QStringLiteral("ID_LANCAMENTO"),    QStringLiteral("TP_LANCAMENTO")};
}

void TdtmOrvanel::instalarRegrasTitulos()
{
    Connection &c = m_conexao;
    AplicarChaveCarimbo(tblPagamentos, {QStringLiteral("ID_PAGAMENTO"), QStringLiteral("ORV_PAGAMENTOS")}, c, m_idUsuario);
    AplicarChaveCarimbo(tblContratosRecebimentos, {QStringLiteral("ID_RECEBIMENTO"), QStringLiteral("ORV_RECEBIMENTOS")}, c,
                        m_idUsuario);
    AplicarChaveCarimbo(tblContratosPagamentos, {QString(), QString()}, c, m_idUsuario);
    AplicarChaveCarimbo(tblContratosClientes, {QStringLiteral("ID_CONTRATO"), QStringLiteral("ORV_CONTRATOS_CLIENTES")}, c,
                        m_idUsuario);
    AplicarChaveCarimbo(tblContratosFornecedores,
                        {QStringLiteral("ID_CONTRATO"), QStringLiteral("ORV_CONTRATOS_FORNECEDORES")}, c, m_idUsuario);
    AplicarChaveCarimbo(tblPagamentosCustos, {QStringLiteral("ID_CUSTO"), QStringLiteral("ORV_PAGAMENTOS_CUSTOS")}, c,
                        m_idUsuario);

    tblPagamentos.afterInsert = [this](DataSet &d) { tblPagamentosAfterInsert(d); };
    // settling a title and changing a settled one need their rights, whichever
    // window posts it (the card-fee payable settled with its receivable is the
    // receivable's own settlement and does not pass here)
    tblPagamentos.beforePost = [this](DataSet &d) {
        if (!m_repostandoPagamento) Direitos::ConferirGravacaoTitulo(d, false);
        tblPagamentosBeforePost(d);
    };
    tblPagamentos.afterPost = [this](DataSet &d) { tblPagamentosAfterPost(d); };
    // a title and what its rules write after it (the remainder, the linked
    // payable) are written together or not at all
    tblPagamentos.setTransactional(true);
    // a partial settlement prepared for a title whose edit is given up must
    // not reach the next post
    tblPagamentos.afterCancel = [this](DataSet &) { BaixaParcial = QStringLiteral("N"); };
    AplicarRegrasRecebimentos(tblRecebimentos);
    tblContratosRecebimentos.afterInsert = [this](DataSet &d) { tblContratosRecebimentosAfterInsert(d); };
    tblContratosRecebimentos.beforePost = [this](DataSet &d) { tblContratosRecebimentosBeforePost(d); };
    // a contract's count and period hold whichever window posts it
    tblContratosClientes.beforePost = [](DataSet &d) { ConferirContrato(d); };
    tblContratosFornecedores.beforePost = [](DataSet &d) { ConferirContrato(d); };
}

// A contract of fewer than one instalment, or whose end comes before its
// start, is refused naming its boxes, and the row stays in edit.
void TdtmOrvanel::ConferirContrato(DataSet &d)
{
    if (const Field *n = d.findField(QStringLiteral("NR_PARCELAS")); n && !n->isNull() && n->asInteger() < 1) {
        Dialogs::error(QStringLiteral("Parcelas: O valor deve ser no mínimo 1."));
        Abort();
    }
    const Field *inicio = d.findField(QStringLiteral("DT_INICIO"));
    const Field *termino = d.findField(QStringLiteral("DT_TERMINO"));
    if (inicio && termino && !ConferirPeriodo(QStringLiteral("Data de Início e Data de Término"), inicio->asDate(),
                                              termino->asDate()))
        Abort();
}

// ---- payables ----------------------------------------------------------------------

void TdtmOrvanel::tblPagamentosAfterInsert(DataSet &d)
{
    campo(d, "TP_PAGAMENTO").setAsString(QStringLiteral("R"));
    campo(d, "TP_SITUACAO").setAsString(QStringLiteral("A"));
    campo(d, "DT_LANCAMENTO").setAsDate(Relogio::Hoje());
    for (const char *f : {"TP_CONFERIDO", "TP_APROVADO", "TP_CONTABILIZAR", "TP_CUSTO", "TP_LIBERADO", "TP_COBRANCA",
                          "TP_NOTAFISCAL"})
        campo(d, f).setAsString(QStringLiteral("N"));
    campo(d, "TP_LANCAMENTO").setAsString(QStringLiteral("ORV"));
}

void TdtmOrvanel::tblPagamentosBeforePost(DataSet &d)
{
    // the row posted again by this rule is already the settled part
    const bool repostagem = m_repostandoPagamento;
    m_repostandoPagamento = false;
    if (!repostagem) TrabalharValoresBoleto(d);

    LimparReabertura(d, "DT_PAGAMENTO", "VL_PAGAMENTO", {"DT_DEBITO", "ID_CONTA_DEBITO", "ID_FORMA_DEBITO"});
    const Currency pago = valor(d, "VL_PAGAMENTO");
    const Currency desconto = valor(d, "VL_DESCONTO");
    const Currency documento = valor(d, "VL_DOCUMENTO");
    const QString situacao = texto(d, "TP_SITUACAO");
    // settled by the rule that also says which right the write needs
    if (emAbertoOuBaixado(situacao))
        campo(d, "TP_SITUACAO")
            .setAsString(BaixaTitulo::TemBaixa(campo(d, "DT_PAGAMENTO").value(), campo(d, "VL_PAGAMENTO").value())
                             ? QStringLiteral("B")
                             : QStringLiteral("A"));

    // Paid in part: this row becomes the settled part and the after-post rule
    // adds an open title for what is still owed.  A cancelled title is never
    // split: it owes nothing.
    if (repostagem || situacao == QLatin1String("X") || !(pago > Currency()) || !(desconto + pago < documento))
        return;

    const QString baixaAntes = BaixaParcial;
    const Currency restanteAntes = ValorRestante;
    const QVariant descricaoAntes = campo(d, "TX_DESCRICAO").value();
    const QVariant documentoAntes = campo(d, "VL_DOCUMENTO").value();
    BaixaParcial = QStringLiteral("S");
    ValorRestante = documento - pago;
    campo(d, "TX_DESCRICAO").setAsString(PrefixoParcial + descricaoAntes.toString());
    campo(d, "VL_DOCUMENTO").setAsCurrency(pago);

    m_repostandoPagamento = true;
    const bool gravado = d.post();
    m_repostandoPagamento = false;
    if (!gravado) {
        // the row was not written (the error was shown): it stays as the user
        // left it, so posting it again repeats the whole settlement
        if (d.isEditing()) {
            campo(d, "TX_DESCRICAO").setValue(descricaoAntes);
            campo(d, "VL_DOCUMENTO").setValue(documentoAntes);
        }
        BaixaParcial = baixaAntes;
        ValorRestante = restanteAntes;
        Abort();
    }
    // the settled part is written; a remainder the database refused is left
    // being inserted, and this post reports it
    if (d.isEditing()) Abort();
}

void TdtmOrvanel::tblPagamentosAfterPost(DataSet &d)
{
    CriarTituloRestante(d, CamposRestantePagamento, "DT_PAGAMENTO");
}

// ---- receivables --------------------------------------------------------------------

void TdtmOrvanel::AplicarRegrasRecebimentos(DataSet &d, bool vinculadoLido)
{
    AplicarChaveCarimbo(d, {QStringLiteral("ID_RECEBIMENTO"), QStringLiteral("ORV_RECEBIMENTOS")}, m_conexao, m_idUsuario);
    d.afterInsert = [this](DataSet &r) { tblRecebimentosAfterInsert(r); };
    // settling a title and changing a settled one need their rights
    d.beforePost = [this](DataSet &r) {
        Direitos::ConferirGravacaoTitulo(r, true);
        tblRecebimentosBeforePost(r);
    };
    d.afterPost = [this, vinculadoLido](DataSet &r) { tblRecebimentosAfterPost(r, vinculadoLido); };
    d.setTransactional(true);
    d.afterCancel = [this](DataSet &) { BaixaParcial = QStringLiteral("N"); };
}

const QString &TdtmOrvanel::ColunaPagamentoVinculado()
{
    static const QString coluna = QStringLiteral(
        "IIF(EXISTS(SELECT 1 FROM ORV_PAGAMENTOS P WHERE P.ID_RECEBIMENTO = ORV_RECEBIMENTOS.ID_RECEBIMENTO AND %1), "
        "'S', 'N') AS TP_PAGAMENTO_VINCULADO").arg(VinculadoEmAberto(QStringLiteral("P.")));
    return coluna;
}

const QStringList &TdtmOrvanel::ColunasBaixaRecebimento()
{
    // the key and stamps; what the situation rule and the boleto amounts
    // read; what a settlement writes and what reopening one would clear
    static const QStringList colunas = QStringList{QStringLiteral("ID_RECEBIMENTO"), QStringLiteral("ID_LANCAMENTO"),
                                                   QStringLiteral("ID_USUARIO"),     QStringLiteral("DT_ATUALIZACAO"),
                                                   QStringLiteral("TP_SITUACAO"),    QStringLiteral("TP_PRIORIDADE"),
                                                   QStringLiteral("VL_BOLETO_TAXA"), QStringLiteral("ID_CONTA_CREDITO"),
                                                   QStringLiteral("ID_FORMA_CREDITO"), QStringLiteral("DT_RECEBIMENTO"),
                                                   QStringLiteral("DT_CREDITO"),     QStringLiteral("VL_RECEBIMENTO"),
                                                   QStringLiteral("VL_DESCONTO"),    QStringLiteral("VL_MULTA"),
                                                   QStringLiteral("VL_JUROS")}
                                       + CamposValoresBoleto();
    return colunas;
}

Currency TdtmOrvanel::DevidoRecebimento(DataSet &d)
{
    return valor(d, "VL_DOCUMENTO") - valor(d, "VL_DESCONTO") + valor(d, "VL_MULTA") + valor(d, "VL_JUROS")
           + valor(d, "VL_BOLETO_TAXA");
}

bool TdtmOrvanel::RecebimentoQuitado(DataSet &d)
{
    const Currency diferenca = valor(d, "VL_RECEBIMENTO") - DevidoRecebimento(d);
    return texto(d, "TP_PRIORIDADE") == QLatin1String("S") ? diferenca.abs() <= Tolerancia : diferenca.isZero();
}

void TdtmOrvanel::tblRecebimentosAfterInsert(DataSet &d)
{
    campo(d, "TP_RECEBIMENTO").setAsString(QStringLiteral("R"));
    campo(d, "TP_SITUACAO").setAsString(QStringLiteral("A"));
    campo(d, "DT_LANCAMENTO").setAsDate(Relogio::Hoje());
    for (const char *f : {"TP_CONFERIDO", "TP_CONTABILIZAR", "TP_CUSTO"})
        campo(d, f).setAsString(QStringLiteral("N"));
    campo(d, "TP_LANCAMENTO").setAsString(QStringLiteral("ORV"));

    // the boleto rates of the configuration, with their four places (a daily
    // interest of 0,0333 % stays 0,0333 %)
    if (!tblConfiguracao.isActive()) tblConfiguracao.open();
    const std::pair<const char *, const char *> taxas[] = {{"PR_BOLETO_JUROS", "PR_JUROS"},
                                                          {"PR_BOLETO_MULTA", "PR_MULTA"},
                                                          {"PR_BOLETO_DESCONTO_DIA", "PR_DESCONTO_DIA"},
                                                          {"PR_BOLETO_DESCONTO_FIXO", "PR_DESCONTO_FIXO"}};
    for (const auto &[destino, origem] : taxas)
        campo(d, destino).setAsCurrency(valor(tblConfiguracao, origem));
}

void TdtmOrvanel::tblRecebimentosBeforePost(DataSet &d)
{
    TrabalharValoresBoleto(d);
    LimparReabertura(d, "DT_RECEBIMENTO", "VL_RECEBIMENTO", {"DT_CREDITO", "ID_CONTA_CREDITO", "ID_FORMA_CREDITO"});
    if (campo(d, "DT_CREDITO").isNull()) campo(d, "DT_CREDITO").setValue(campo(d, "DT_RECEBIMENTO").value());

    // what was received against what was owed
    if (emAbertoOuBaixado(texto(d, "TP_SITUACAO")))
        campo(d, "TP_SITUACAO").setAsString(RecebimentoQuitado(d) ? QStringLiteral("B") : QStringLiteral("A"));

    // a title entered here is its own origin
    if (campo(d, "ID_LANCAMENTO").asInteger() == 0)
        campo(d, "ID_LANCAMENTO").setValue(campo(d, "ID_RECEBIMENTO").value());
}

void TdtmOrvanel::tblRecebimentosAfterPost(DataSet &d, bool vinculadoLido)
{
    CriarTituloRestante(d, CamposRestanteRecebimento, "DT_RECEBIMENTO");
    BaixarPagamentoVinculado(d, vinculadoLido);
}

// ---- shared by both kinds of titles ---------------------------------------------------

void TdtmOrvanel::CriarTituloRestante(DataSet &d, const QStringList &campos, const char *campoBaixa)
{
    if (BaixaParcial != QLatin1String("S")) return;
    // read from the row just posted, which is current here
    QVariantList valores;
    for (const QString &c : campos) valores << d.fieldByName(c).value();
    const QVariant dataBaixa = campo(d, campoBaixa).value();
    const Currency restante = ValorRestante;
    BaixaParcial = QStringLiteral("N");

    bool gravado = d.append();
    if (gravado) {
        campo(d, "VL_DOCUMENTO").setAsCurrency(restante);
        for (int i = 0; i < campos.size(); ++i) d.fieldByName(campos[i]).setValue(valores[i]);
        // what is still owed falls due on the day the part was paid
        campo(d, "DT_VENCIMENTO").setValue(dataBaixa);
        gravado = d.post();
    }
    if (gravado) return;
    // What is still owed could not be written: the settled title's post
    // fails with it (its transaction is rolled back), and posting it again
    // makes the remainder again.
    if (d.isEditing()) d.cancel();
    BaixaParcial = QStringLiteral("S");
    ValorRestante = restante;
    Abort();
}

// A payable tied to a receivable (a card fee) is paid when the receivable is
// settled: on the receivable's date, at its own document value.  The payable
// is found in the table by ID_RECEBIMENTO, whatever rows the payables' list
// holds; a payable that cannot be written fails the receivable's post.
void TdtmOrvanel::BaixarPagamentoVinculado(DataSet &recebimento, bool vinculadoLido)
{
    if (texto(recebimento, "TP_SITUACAO") != QLatin1String("B")) return;
    const QVariant id = campo(recebimento, "ID_RECEBIMENTO").value();
    if (id.isNull()) return;
    // most receivables have none: a run that read the title again inside
    // this transaction read the answer with it (ColunaPagamentoVinculado);
    // otherwise it is asked first by one statement the connection keeps
    // prepared
    const Field *lido = vinculadoLido && m_conexao.inTransaction()
                            ? recebimento.findField("TP_PAGAMENTO_VINCULADO")
                            : nullptr;
    if (lido && !lido->isNull()) {
        if (lido->asString() != QLatin1String("S")) return;
    } else {
        static const QString existe =
            QStringLiteral("SELECT FIRST 1 ID_PAGAMENTO FROM ORV_PAGAMENTOS WHERE ID_RECEBIMENTO = ? AND ") + VinculadoEmAberto();
        Query *q = m_conexao.statement(existe);
        std::unique_ptr<Query> propria;
        if (q->isActive()) q = (propria = std::make_unique<Query>(m_conexao)).get();
        if (!q->exec(existe, {id})) Abort();   // the error was shown
        const bool algum = q->next();
        const bool falhou = q->hasError();
        q->close();
        if (falhou) Abort();
        if (!algum) return;
    }
    const QVariant dataRecebimento = campo(recebimento, "DT_RECEBIMENTO").value();
    DataSet vinculado(&m_conexao);
    vinculado.setObjectName(QStringLiteral("tblPagamentoVinculado"));
    vinculado.setSql(QStringLiteral("SELECT * FROM ORV_PAGAMENTOS WHERE ID_RECEBIMENTO = :ID_RECEBIMENTO AND %1 "
                                    "ORDER BY ID_PAGAMENTO").arg(VinculadoEmAberto()));
    vinculado.setUpdateTable(QStringLiteral("ORV_PAGAMENTOS"));
    vinculado.setParam(QStringLiteral("ID_RECEBIMENTO"), id);
    AplicarChaveCarimbo(vinculado, {QString(), QString()}, m_conexao, m_idUsuario);
    vinculado.beforePost = [this](DataSet &p) { tblPagamentosBeforePost(p); };
    if (!vinculado.open()) Abort();
    QList<QVariant> pagos;
    for (vinculado.first(); !vinculado.eof(); vinculado.next()) {
        const Currency documento = valor(vinculado, "VL_DOCUMENTO");
        if (campo(vinculado, "DT_PAGAMENTO").value() == dataRecebimento && valor(vinculado, "VL_PAGAMENTO") == documento)
            continue; // settled already as this rule settles it
        if (!vinculado.edit()) Abort();
        campo(vinculado, "DT_PAGAMENTO").setValue(dataRecebimento);
        campo(vinculado, "VL_PAGAMENTO").setAsCurrency(documento);
        if (!vinculado.post()) {
            vinculado.cancel();
            Abort();
        }
        pagos << campo(vinculado, "ID_PAGAMENTO").value();
    }
    // the payables' list shows what was written
    if (!pagos.isEmpty() && tblPagamentos.isActive() && tblPagamentos.state() == DataSetState::Browse) {
        const DataSet::Bookmark onde = tblPagamentos.bookmark();
        for (const QVariant &p : pagos)
            if (tblPagamentos.locate(QStringLiteral("ID_PAGAMENTO"), p)) tblPagamentos.refreshRecord();
        if (tblPagamentos.bookmarkValid(onde)) tblPagamentos.gotoBookmark(onde);
    }
}

// ---- client-contract instalments --------------------------------------------------------

void TdtmOrvanel::tblContratosRecebimentosAfterInsert(DataSet &d)
{
    campo(d, "ID_LANCAMENTO").setValue(campo(tblContratosClientes, "ID_CONTRATO").value());
    campo(d, "TP_LANCAMENTO").setAsString(QStringLiteral("CNC"));
    campo(d, "TP_RECEBIMENTO").setAsString(QStringLiteral("R"));
    // open like every other new receivable, so the lists of open titles show it
    campo(d, "TP_SITUACAO").setAsString(QStringLiteral("A"));
}

void TdtmOrvanel::tblContratosRecebimentosBeforePost(DataSet &d)
{
    TrabalharValoresBoleto(d);
    DataSet &contrato = tblContratosClientes;
    // the payer is the contract's client, read by its key (never the row the
    // clients' list happens to stand on); no client, no payer
    const QVariant cliente = campo(contrato, "ID_CLIENTE").value();
    QVariant conta;
    if (!cliente.isNull())
        conta = m_conexao.scalar(QStringLiteral("SELECT ID_PLANOCONTA FROM ORV_CLIENTES WHERE ID_CLIENTE = ?"), {cliente});
    campo(d, "ID_CONTA_DEBITO").setValue(conta);
    campo(d, "ID_CONTA_RECEITA").setValue(campo(contrato, "ID_CONTA_RECEITA").value());
    campo(d, "ID_CENTROCUSTO").setValue(campo(contrato, "ID_CENTROCUSTO").value());
    campo(d, "ID_FORMA_CREDITO").setValue(campo(contrato, "ID_FORMARECEBIMENTO").value());
    campo(d, "ID_TIPODOCUMENTO").setValue(campo(contrato, "ID_TIPODOCUMENTO").value());
    campo(d, "DT_EMISSAO").setValue(campo(contrato, "DT_INICIO").value());
    campo(d, "TX_DESCRICAO").setValue(campo(contrato, "TX_DESCRICAO").value());
}
