// Record rules of the remaining datasets: keys and defaults on insert, stamps
// on post, the number of a new cheque, the bounds of payment and receipt
// terms, and the balance a cash or bank sheet leaves on its account.
#include "ChavesCarimbos.h"
#include "db/Atalhos.h"
#include "Relogio.h"
#include "db/Abort.h"
#include "db/Connection.h"
#include "dtmOrvanel.h"
#include "ui/Dialogs.h"
#include <climits>

namespace {
using Atalhos::campo;
using Atalhos::definir;

// A value of the master's current row, or null when the master is closed.
QVariant doMestre(DataSet &mestre, const char *nome)
{
    return mestre.isActive() ? campo(mestre, nome).value() : QVariant();
}

// A detail row takes its master's key in its link column.
void ligarAoMestre(DataSet &filho, DataSet &mestre, const char *coluna)
{
    filho.addAfterInsertRule([&mestre, coluna](DataSet &d) {
        if (campo(d, coluna).isNull()) campo(d, coluna).setValue(doMestre(mestre, coluna));
    });
}

void limitar(DataSet &d, const char *nome, int minimo, int novoMinimo, int maximo, int novoMaximo, bool incluiMinimo)
{
    Field &f = campo(d, nome);
    const int v = f.asInteger();
    if (incluiMinimo ? v <= minimo : v < minimo) f.setAsInteger(novoMinimo);
    else if (v > maximo) f.setAsInteger(novoMaximo);
}
}

void TdtmOrvanel::instalarRegrasDiversas()
{
    Connection &c = m_conexao;
    auto chave = [&](DataSet &d, const char *campoChave, const char *contador) {
        AplicarChaveCarimbo(d, {QString::fromLatin1(campoChave), QString::fromLatin1(contador)}, c, m_idUsuario);
    };
    auto ativo = [](DataSet &d) { definir(d, "TP_SITUACAO", "A"); };

    chave(tblConfiguracao, "ID_CONFIGURACAO", "ORV_CONFIGURACAO");

    // the key only
    chave(tblMensagens, "ID_MENSAGEM", "ORV_MENSAGENS");
    chave(tblAlineas, "ID_ALINEA", "ORV_ALINEAS");
    chave(tblClientesRelacoes, "ID_ITEM", "ORV_CLIENTES_RELACOES");
    chave(tblIndicesPercentuais, "ID_PERCENTUAL", "ORV_INDICES_PERCENTUAIS");
    chave(tblClientesCheques, "ID_CHEQUE", "ORV_CLIENTES_CHEQUES");
    chave(tblClientesSpc, "ID_SPC", "ORV_CLIENTES_SPC");
    chave(tblClientesContatos, "ID_CONTATO", "ORV_CLIENTES_CONTATOS");
    chave(tblClientesComerciais, "ID_REFERENCIA", "ORV_CLIENTES_COMERCIAIS");
    chave(tblClientesBancos, "ID_REFERENCIA", "ORV_CLIENTES_BANCOS");
    chave(tblFornecedoresContatos, "ID_CONTATO", "ORV_FORNECEDORES_CONTATOS");
    chave(tblFornecedoresComerciais, "ID_REFERENCIA", "ORV_FORNECEDORES_COMERCIAIS");
    chave(tblFornecedoresBancos, "ID_REFERENCIA", "ORV_FORNECEDORES_BANCOS");
    chave(tblFormasRecebimentoTaxas, "ID_ITEM", "ORV_FORMASRECEBIMENTO_TAXAS");
    chave(tblFormasRecebimentoPrazos, "ID_ITEM", "ORV_FORMASRECEBIMENTO_PRAZOS");
    AplicarChaveCarimbo(tblFornecedoresProdutos, {QString(), QString()}, c, m_idUsuario);
    tblFornecedoresProdutos.afterInsert = [this](DataSet &d) {
        campo(d, "ID_FORNECEDOR").setValue(doMestre(tblFornecedores, "ID_FORNECEDOR"));
    };

    // children take their master's key
    for (DataSet *d : {&tblClientesContatos, &tblClientesComerciais, &tblClientesBancos, &tblClientesCheques,
                       &tblClientesRelacoes, &tblClientesSpc})
        ligarAoMestre(*d, tblClientes, "ID_CLIENTE");
    for (DataSet *d : {&tblFornecedoresContatos, &tblFornecedoresComerciais, &tblFornecedoresBancos})
        ligarAoMestre(*d, tblFornecedores, "ID_FORNECEDOR");
    ligarAoMestre(tblIndicesPercentuais, tblIndices, "ID_INDICE");
    for (DataSet *d : {&tblFormasRecebimentoTaxas, &tblFormasRecebimentoPrazos})
        ligarAoMestre(*d, tblFormasRecebimento, "ID_FORMARECEBIMENTO");

    // key and active
    chave(tblFormasPagamento, "ID_FORMAPAGAMENTO", "ORV_FORMASPAGAMENTO");
    chave(tblFormasRecebimento, "ID_FORMARECEBIMENTO", "ORV_FORMASRECEBIMENTO");
    chave(tblTiposDocumentos, "ID_TIPODOCUMENTO", "ORV_TIPOSDOCUMENTOS");
    chave(tblTiposPagamento, "ID_TIPOPAGAMENTO", "ORV_TIPOSPAGAMENTO");
    chave(tblTiposRecebimento, "ID_TIPORECEBIMENTO", "ORV_TIPOSRECEBIMENTO");
    chave(tblIndices, "ID_INDICE", "ORV_INDICES");
    chave(tblFinanciamentos, "ID_FINANCIAMENTO", "ORV_FINANCIAMENTOS");
    for (DataSet *d : {&tblFormasPagamento, &tblFormasRecebimento, &tblTiposDocumentos, &tblTiposPagamento,
                       &tblTiposRecebimento, &tblIndices, &tblFinanciamentos})
        d->afterInsert = ativo;
    // a payment or receipt form is chosen by its name: a nameless one is refused
    for (DataSet *d : {&tblFormasPagamento, &tblFormasRecebimento})
        d->beforePost = [](DataSet &f) {
            if (!campo(f, "TX_DESCRICAO").asString().trimmed().isEmpty()) return;
            Dialogs::warning(QStringLiteral("Informe a Descrição."));
            Abort();
        };

    // payment and receipt terms
    chave(tblPrazosPagamentoParc, "ID_PRAZOPAGAMENTO", "ORV_PRAZOSPAGAMENTO");
    chave(tblPrazosPagamentoFixo, "ID_PRAZOPAGAMENTO", "ORV_PRAZOSPAGAMENTO");
    chave(tblPrazosRecebimentoParc, "ID_PRAZORECEBIMENTO", "ORV_PRAZOSRECEBIMENTO");
    chave(tblPrazosRecebimentoFixo, "ID_PRAZORECEBIMENTO", "ORV_PRAZOSRECEBIMENTO");
    for (DataSet *d : {&tblPrazosPagamentoParc, &tblPrazosRecebimentoParc})
        d->afterInsert = [](DataSet &p) {
            definir(p, "TP_PRAZO", "P");
            definir(p, "TP_SITUACAO", "A");
            campo(p, "NR_PARCELAS").setAsInteger(1);
            campo(p, "NR_PRAZO_1").setAsInteger(1);
        };
    for (DataSet *d : {&tblPrazosPagamentoFixo, &tblPrazosRecebimentoFixo}) {
        d->afterInsert = [](DataSet &p) {
            definir(p, "TP_PRAZO", "F");
            definir(p, "TP_SITUACAO", "A");
        };
        d->beforePost = [](DataSet &p) { limitar(p, "NR_DIA", 0, 1, 31, 31, true); };
    }
    tblPrazosPagamentoParc.beforePost = [](DataSet &p) {
        limitar(p, "NR_PARCELAS", 0, 1, 12, 12, true);
        limitar(p, "NR_PRAZO_1", 0, 0, INT_MAX, INT_MAX, false);
    };
    tblPrazosRecebimentoParc.beforePost = [](DataSet &p) {
        // a receipt term may have no instalments at all
        limitar(p, "NR_PARCELAS", 0, 0, 12, 12, false);
        limitar(p, "NR_PRAZO_1", 0, 0, INT_MAX, INT_MAX, false);
    };

    // cash and bank days: the sheet leaves its balance on the account
    chave(tblCaixa, "ID_MOVIMENTO", "ORV_CAIXA");
    chave(tblBancario, "ID_MOVIMENTO", "ORV_BANCARIO");
    ligarAoMestre(tblCaixa, tblContasCaixa, "ID_CONTACAIXA");
    ligarAoMestre(tblBancario, tblContasBancarias, "ID_CONTABANCARIA");
    tblCaixa.afterInsert = ativo;
    tblBancario.afterInsert = ativo;
    tblCaixa.setTransactional(true);
    tblBancario.setTransactional(true);
    tblCaixa.afterPost = [this](DataSet &d) {
        GravarSaldo(tblContasCaixa, "ORV_CONTASCAIXA", "ID_CONTACAIXA", campo(d, "ID_CONTACAIXA").value(), "VL_SALDO",
                    campo(d, "VL_SALDO_ATUAL").value(), campo(d, "DT_MOVIMENTO").value());
    };
    tblBancario.afterPost = [this](DataSet &d) {
        GravarSaldo(tblContasBancarias, "ORV_CONTASBANCARIAS", "ID_CONTABANCARIA", campo(d, "ID_CONTABANCARIA").value(),
                    "VL_SALDO_BANCARIO", campo(d, "VL_SALDO_ATUAL").value(), campo(d, "DT_MOVIMENTO").value());
    };

    // cheques and transfers
    chave(tblCheques, "ID_CHEQUE", "ORV_CHEQUES");
    ligarAoMestre(tblCheques, tblContasBancarias, "ID_CONTABANCARIA");
    tblCheques.afterInsert = [](DataSet &d) {
        definir(d, "TP_SITUACAO", "A");
        campo(d, "DT_EMISSAO").setAsDate(Relogio::Hoje());
        campo(d, "DT_VENCIMENTO").setAsDate(Relogio::Hoje());
    };
    tblCheques.beforePost = [this](DataSet &d) { tblChequesBeforePost(d); };
    chave(tblTransferencias, "ID_TRANSFERENCIA", "ORV_TRANSFERENCIAS");
    chave(tblChequesTransferencias, "ID_TRANSFERENCIA", "ORV_TRANSFERENCIAS");
    ligarAoMestre(tblChequesTransferencias, tblCheques, "ID_CHEQUE");
    tblChequesTransferencias.afterInsert = [this](DataSet &d) {
        campo(d, "DT_TRANSFERENCIA").setValue(doMestre(tblCheques, "DT_EMISSAO"));
        campo(d, "ID_CONTA_DEBITO").setValue(doMestre(tblContasBancarias, "ID_PLANOCONTA"));
    };

    // remittances
    chave(tblRemessas, "ID_REMESSA", "ORV_REMESSAS");
    tblRemessas.afterInsert = [this](DataSet &d) {
        campo(d, "ID_USUARIO").setAsInteger(m_idUsuario());
        campo(d, "ID_CONTABANCARIA").setValue(doMestre(tblContasBancarias, "ID_CONTABANCARIA"));
        campo(d, "DT_CRIACAO").setAsDateTime(Relogio::Agora());
    };
}

// ---- cheques --------------------------------------------------------------------

// A new cheque of an account with automatic numbering takes the account's
// next number, drawn like the keys: one statement on the side connection, so
// two computers never print the same number.
void TdtmOrvanel::tblChequesBeforePost(DataSet &d)
{
    if (d.state() != DataSetState::Insert) return;
    QVariant conta = campo(d, "ID_CONTABANCARIA").value();
    if (conta.isNull()) conta = doMestre(tblContasBancarias, "ID_CONTABANCARIA");
    if (conta.isNull()) return;
    const QString numero = ProximoCheque(conta);
    if (numero.isEmpty()) return;
    campo(d, "CD_CHEQUE").setAsString(numero);
    // the account on screen shows the number it now holds
    DataSet &contas = tblContasBancarias;
    if (contas.isActive() && contas.state() == DataSetState::Browse
        && campo(contas, "ID_CONTABANCARIA").asInteger() == conta.toInt())
        contas.refreshRecord();
}

// The account's CD_CHEQUE plus one in six digits (text that is not a number
// counts as zero), written back to the account; "" when the account numbers
// its cheques by hand.  A database failure stops the cheque's post.
QString TdtmOrvanel::ProximoCheque(const QVariant &idContaBancaria)
{
    static const Chaves::ContadorConta cheques{"ORV_CONTASBANCARIAS", "ID_CONTABANCARIA", "CD_CHEQUE", "TP_CHEQUE", 6};
    bool ok = false;
    const QString numero = Chaves::ProximoNumeroConta(m_conexao, cheques, idContaBancaria, m_idUsuario(), &ok);
    if (!ok) Abort();
    return numero;
}

// ---- balances -------------------------------------------------------------------

// The account takes the sheet's closing balance and date, unless it already
// holds the balance of a later day: posting an older sheet again never moves
// the balance back.
void TdtmOrvanel::GravarSaldo(DataSet &conta, const char *tabela, const char *chave, const QVariant &id,
                              const char *campoSaldo, const QVariant &saldo, const QVariant &data)
{
    if (id.isNull() || data.isNull()) return;
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ?, DT_SALDO = ?, ID_USUARIO = ?, DT_ATUALIZACAO = ? "
                                       "WHERE %3 = ? AND (DT_SALDO IS NULL OR DT_SALDO <= ?)")
                            .arg(QString::fromLatin1(tabela), QString::fromLatin1(campoSaldo), QString::fromLatin1(chave));
    // a balance the database refuses fails the sheet's post, which is rolled back with it
    if (!m_conexao.exec(sql, {saldo, data, m_idUsuario(), Relogio::Agora(), id, data})) Abort();
    if (conta.isActive() && conta.state() == DataSetState::Browse && campo(conta, chave).asInteger() == id.toInt())
        conta.refreshRecord();
}
