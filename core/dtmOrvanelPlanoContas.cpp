// The chart of accounts and its owners.  Clients, suppliers, bank accounts and
// cash accounts each have one analytic row of ORV_PLANOCONTAS, and titles,
// sheets and transfers point at that row.  ContextoEdicao says which side
// leads: "C" (a window that edits owners) makes and renames the chart row
// from the owner; "P" (the chart-of-accounts window) makes and renames the
// owner from an analytic row under the owner's root; empty touches neither.
// Deleting an owner deletes its row whatever the context.
// Also here: the chart's own defaults and group, the cost centres, and the
// rule that posts an owner still being inserted before a child row is added.
#include "ChavesCarimbos.h"
#include "Direitos.h"
#include "db/Atalhos.h"
#include "Relogio.h"
#include "db/Abort.h"
#include "db/Connection.h"
#include "dtmOrvanel.h"

namespace {
using Atalhos::campo;
using Atalhos::texto;
using Atalhos::definir;

bool semConta(const QVariant &id) { return id.isNull() || !id.isValid() || id.toInt() == 0; }

using Atalhos::abrir;

// Text cut to its column, for the statements written here by key.
QString cortado(Connection &c, const QString &tabela, const QString &coluna, const QString &valor)
{
    const ColumnInfo *col = c.tableInfo(tabela).column(coluna);
    return col && col->length > 0 ? valor.left(col->length) : valor;
}
}

// One kind of owner of chart rows.
struct TdtmOrvanel::TipoDono {
    DataSet TdtmOrvanel::*dataSet;
    const char *tabela;        // the owner's table
    const char *raiz;          // configuration column: classification of new rows, prefix of owned rows
    const char *campoNome;     // the owner's name, the chart row's title
    const char *origem;        // TP_ORIGEM of the chart row
    const char *contaCorrente; // TP_CONTACORRENTE of the chart row
};

// The four kinds, in the order the chart window's push visits them.
const TdtmOrvanel::TipoDono &TdtmOrvanel::tipoDono(int i)
{
    static const TipoDono tipos[QuantosTiposDono] = {
        {&TdtmOrvanel::tblClientes, "ORV_CLIENTES", "CD_CONTA_CLIENTES", "TX_NOME", "D", "N"},
        {&TdtmOrvanel::tblFornecedores, "ORV_FORNECEDORES", "CD_CONTA_FORNECEDORES", "TX_NOME", "C", "N"},
        {&TdtmOrvanel::tblContasBancarias, "ORV_CONTASBANCARIAS", "CD_CONTA_CONTASBANCARIAS", "TX_DESCRICAO", "D", "S"},
        {&TdtmOrvanel::tblContasCaixa, "ORV_CONTASCAIXA", "CD_CONTA_CONTASCAIXA", "TX_DESCRICAO", "D", "S"},
    };
    return tipos[i];
}

void TdtmOrvanel::instalarRegrasPlanoContas()
{
    Connection &c = m_conexao;
    auto chave = [&](DataSet &d, const char *campoChave, const char *contador) {
        AplicarChaveCarimbo(d, {QString::fromLatin1(campoChave), QString::fromLatin1(contador)}, c, m_idUsuario);
    };

    // chart rows
    chave(tblPlanoContas, "ID_PLANOCONTA", "ORV_PLANOCONTAS");
    tblPlanoContas.afterInsert = [](DataSet &d) {
        definir(d, "TP_CONTACORRENTE", "N");
        definir(d, "TP_SITUACAO", "A");
        definir(d, "TP_CUSTO", "D");
        definir(d, "TP_CONTABILIZAR", "N");
        definir(d, "TP_APROPRIACAO", "D");
    };
    tblPlanoContas.beforePost = [this](DataSet &d) { tblPlanoContasBeforePost(d); };
    tblPlanoContas.afterPost = [this](DataSet &d) { tblPlanoContasAfterPost(d); };

    // Roots named in the configuration after the chart rows were made: the
    // rows take the group the chart's own post rule would give them, written
    // with the configuration in one transaction (a row that cannot be written
    // leaves the configuration as it was).
    tblConfiguracao.setTransactional(true);
    tblConfiguracao.afterPost = [this](DataSet &cfg) {
        QVariantList raizes;
        for (const char *raiz : {"CD_CONTA_DESPESAS", "CD_CONTA_RECEITAS", "CD_CONTA_PASSIVO", "CD_CONTA_ATIVO"}) {
            const QString r = texto(cfg, raiz).left(1);
            raizes << (r.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(r));
        }
        // the later root wins, as in the post rule: expenses, revenue,
        // liabilities, assets are tested in that order
        const QString grupo = QStringLiteral(
            "CASE SUBSTRING(CD_CLASSIFICACAO FROM 1 FOR 1) WHEN CAST(? AS VARCHAR(1)) THEN 'D' "
            "WHEN CAST(? AS VARCHAR(1)) THEN 'R' WHEN CAST(? AS VARCHAR(1)) THEN 'P' "
            "WHEN CAST(? AS VARCHAR(1)) THEN 'A' END");
        if (!m_conexao.exec(QStringLiteral("UPDATE ORV_PLANOCONTAS SET TP_GRUPO = %1, ID_USUARIO = ?, DT_ATUALIZACAO = ? "
                                           "WHERE TP_GRUPO IS DISTINCT FROM %1")
                                .arg(grupo),
                            raizes + QVariantList{m_idUsuario(), Relogio::Agora()} + raizes))
            Abort();
        for (DataSet *v : {&tblPlanoContas, &tblContasDebito, &tblContasCredito, &tblContasCorrente, &tblContasDespesas,
                           &tblContasReceitas})
            if (v->isActive() && !v->isEditing()) v->refresh();
    };

    // owners
    chave(tblClientes, "ID_CLIENTE", "ORV_CLIENTES");
    chave(tblFornecedores, "ID_FORNECEDOR", "ORV_FORNECEDORES");
    chave(tblContasBancarias, "ID_CONTABANCARIA", "ORV_CONTASBANCARIAS");
    chave(tblContasCaixa, "ID_CONTACAIXA", "ORV_CONTASCAIXA");
    tblClientes.afterInsert = [this](DataSet &d) { tblClientesAfterInsert(d); };
    tblClientes.beforePost = [this](DataSet &d) { tblClientesBeforePost(d); };
    tblFornecedores.afterInsert = [this](DataSet &d) { tblFornecedoresAfterInsert(d); };
    tblFornecedores.beforePost = [this](DataSet &d) { tblFornecedoresBeforePost(d); };
    tblContasBancarias.afterInsert = [this](DataSet &d) {
        m_contaCriada.remove(&d);
        definir(d, "TP_SITUACAO", "A");
        definir(d, "CD_DOCUMENTO", "00000");
        definir(d, "TP_IMPRESSAO_CHEQUES", "W");
        // boleto documents numbered by hand until the window's box is ticked
        definir(d, "TP_DOCUMENTO", "M");
    };
    tblContasBancarias.beforePost = [this](DataSet &d) {
        ManterContaDono(d, tipoDono(DonoContaBancaria), texto(d, "TP_SITUACAO"));
    };
    tblContasCaixa.afterInsert = [this](DataSet &d) {
        m_contaCriada.remove(&d);
        definir(d, "TP_SITUACAO", "A");
    };
    tblContasCaixa.beforePost = [this](DataSet &d) {
        ManterContaDono(d, tipoDono(DonoContaCaixa), texto(d, "TP_SITUACAO"));
    };
    // the chart row of an owner and the owner are written and deleted together
    tblPlanoContas.setTransactional(true);
    for (DataSet *d : {&tblClientes, &tblFornecedores, &tblContasBancarias, &tblContasCaixa}) {
        d->setTransactional(true);
        d->beforeDelete = [this](DataSet &dono) { ContaExcluida = campo(dono, "ID_PLANOCONTA").asInteger(); };
        d->afterDelete = [this](DataSet &) { ExcluirContaDono(); };
    }

    // a child row added to an owner still being inserted posts the owner first
    for (DataSet *d : {&tblClientesContatos, &tblClientesComerciais, &tblClientesBancos, &tblClientesCheques,
                       &tblClientesRelacoes, &tblClientesSpc})
        d->beforeInsert = [this](DataSet &) { PostarMestreInserindo(tblClientes); };
    for (DataSet *d : {&tblFornecedoresContatos, &tblFornecedoresComerciais, &tblFornecedoresBancos,
                       &tblFornecedoresProdutos})
        d->beforeInsert = [this](DataSet &) { PostarMestreInserindo(tblFornecedores); };
    tblIndicesPercentuais.beforeInsert = [this](DataSet &) { PostarMestreInserindo(tblIndices); };
    for (DataSet *d : {&tblChequesPagamentos, &tblChequesTransferencias})
        d->beforeInsert = [this](DataSet &) { PostarMestreInserindo(tblCheques); };

    // cost centres
    chave(tblCentrosCusto, "ID_CENTROCUSTO", "ORV_CENTROSCUSTO");
    tblCentrosCusto.afterInsert = [](DataSet &d) {
        definir(d, "TP_SITUACAO", "A");
        definir(d, "TP_CONTABILIZAR", "S");
        definir(d, "TP_CUSTO", "S");
        definir(d, "TP_APROPRIACAO", "D");
    };
    // the view shows active centres only: read it again
    tblCentrosCusto.afterPost = [](DataSet &d) { d.refresh(); };
}

// ---- chart rows -------------------------------------------------------------------

void TdtmOrvanel::tblPlanoContasBeforePost(DataSet &d)
{
    // The group follows the first character of the classification: every
    // root equal to it sets its letter, so of two equal roots the later wins.
    // A root left empty in the settings marks no group.
    abrir(tblConfiguracao);
    campo(d, "TP_GRUPO").clear();
    const QString inicio = texto(d, "CD_CLASSIFICACAO").left(1);
    const std::pair<const char *, const char *> grupos[] = {
        {"CD_CONTA_ATIVO", "A"}, {"CD_CONTA_PASSIVO", "P"}, {"CD_CONTA_RECEITAS", "R"}, {"CD_CONTA_DESPESAS", "D"}};
    for (const auto &[raiz, grupo] : grupos) {
        const QString r = tblConfiguracao.isActive() ? texto(tblConfiguracao, raiz) : QString();
        if (!r.isEmpty() && inicio == r) definir(d, "TP_GRUPO", grupo);
    }
}

void TdtmOrvanel::tblPlanoContasAfterPost(DataSet &d)
{
    const QVariant id = campo(d, "ID_PLANOCONTA").value();
    const bool analitica = texto(d, "TP_CONTA") == QLatin1String("A");
    const QString classificacao = texto(d, "CD_CLASSIFICACAO");
    const QString titulo = texto(d, "TX_TITULO");
    const QString situacao = texto(d, "TP_SITUACAO");
    d.refresh();

    if (ContextoEdicao == QLatin1String("P") && analitica) {
        abrir(tblConfiguracao);
        for (int i = 0; i < QuantosTiposDono; ++i) {
            const TipoDono &tipo = tipoDono(i);
            const QString raiz = tblConfiguracao.isActive() ? texto(tblConfiguracao, tipo.raiz) : QString();
            if (raiz.isEmpty() || !classificacao.startsWith(raiz)) continue;
            if ((this->*tipo.dataSet).state() == DataSetState::Insert) continue;
            // an owner that cannot be written fails the chart row's post
            if (!AtualizarDono(tipo, id, titulo, situacao)) Abort();
        }
    }

    for (DataSet *v : {&tblContasDebito, &tblContasCredito, &tblContasCorrente, &tblContasDespesas, &tblContasReceitas})
        if (v->isActive()) v->refresh();
}

// The owner of a chart row saved in the chart window: found by the row's key
// and renamed, or added with its defaults and code.  An owner that the
// dataset's current selection does not show is renamed by its key, so a
// second owner is never made for the same row.
bool TdtmOrvanel::AtualizarDono(const TipoDono &tipo, const QVariant &idConta, const QString &nome,
                                const QString &situacao)
{
    DataSet &dono = this->*tipo.dataSet;
    const QString campoNome = QString::fromLatin1(tipo.campoNome);
    const QString tabela = QString::fromLatin1(tipo.tabela);
    bool achado = dono.isActive() && dono.locate(QStringLiteral("ID_PLANOCONTA"), idConta);
    if (!achado) {
        const int existentes = m_conexao
                                   .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID_PLANOCONTA = ?").arg(tabela),
                                           {idConta})
                                   .toInt();
        if (existentes > 0) {
            // renamed by its key: the owner's table's right to change, as
            // through its dataset
            const QVariant mudam = m_conexao.scalar(
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID_PLANOCONTA = ? AND (%2 IS DISTINCT FROM ? "
                               "OR TP_SITUACAO IS DISTINCT FROM ?)")
                    .arg(tabela, campoNome),
                {idConta, cortado(m_conexao, tabela, campoNome, nome), situacao});
            if (mudam.toInt() > 0 && !Direitos::PermitirCadastro(tabela, Direitos::Operacao::Alterar)) return false;
            return m_conexao.exec(QStringLiteral("UPDATE %1 SET %2 = ?, TP_SITUACAO = ?, ID_USUARIO = ?, DT_ATUALIZACAO = ? "
                                                 "WHERE ID_PLANOCONTA = ?")
                                      .arg(tabela, campoNome),
                                  {cortado(m_conexao, tabela, campoNome, nome), situacao, m_idUsuario(), Relogio::Agora(),
                                   idConta});
        }
        if (!abrir(dono)) return false;
    }
    if (achado ? !dono.edit() : !dono.append()) return false;
    if (!achado) campo(dono, "ID_PLANOCONTA").setValue(idConta);
    dono.fieldByName(campoNome).setAsString(nome);
    campo(dono, "TP_SITUACAO").setAsString(situacao);
    if (dono.post()) return true;
    dono.cancel();
    return false;
}

// ---- owners -----------------------------------------------------------------------

void TdtmOrvanel::tblClientesAfterInsert(DataSet &d)
{
    m_contaCriada.remove(&d);
    definir(d, "TP_CADASTRO", "O");
    definir(d, "TP_SITUACAO", "A");
    definir(d, "TP_TABELA", "A");
    campo(d, "DT_CADASTRO").setAsDate(Relogio::Hoje());
    definir(d, "TP_COB_PRINCIPAL", "S");
    definir(d, "TP_ENT_PRINCIPAL", "S");
}

void TdtmOrvanel::tblClientesBeforePost(DataSet &d)
{
    if (d.state() == DataSetState::Insert) {
        bool numerado = true;
        CodigoGerado = Chaves::GerarNumeracao(m_conexao, QStringLiteral("ORV_CLIENTES"), m_idUsuario(), &numerado);
        if (!numerado) Abort();
        if (!CodigoGerado.isEmpty() && texto(d, "CD_CLIENTE").isEmpty()) campo(d, "CD_CLIENTE").setAsString(CodigoGerado);
    }

    // a blocked client keeps an active row
    ManterContaDono(d, tipoDono(DonoCliente),
                    texto(d, "TP_SITUACAO") == QLatin1String("I") ? QStringLiteral("I") : QStringLiteral("A"));

    // the main address serves for billing and delivery when so marked
    static const char *const Endereco[] = {"TX_ENDERECO", "NR_NUMERO", "TX_COMPLEMENTO", "TX_BAIRRO",
                                           "TX_CIDADE",   "TX_ESTADO", "TX_CEP"};
    static const char *const Cobranca[] = {"TX_COB_ENDERECO", "NR_COB_NUMERO", "TX_COB_COMPLEMENTO", "TX_COB_BAIRRO",
                                           "TX_COB_CIDADE",   "TX_COB_ESTADO", "TX_COB_CEP"};
    static const char *const Entrega[] = {"TX_ENT_ENDERECO", "NR_ENT_NUMERO", "TX_ENT_COMPLEMENTO", "TX_ENT_BAIRRO",
                                          "TX_ENT_CIDADE",   "TX_ENT_ESTADO", "TX_ENT_CEP"};
    const bool cobranca = texto(d, "TP_COB_PRINCIPAL") == QLatin1String("S");
    const bool entrega = texto(d, "TP_ENT_PRINCIPAL") == QLatin1String("S");
    for (size_t i = 0; i < std::size(Endereco); ++i) {
        const QVariant v = campo(d, Endereco[i]).value();
        if (cobranca) campo(d, Cobranca[i]).setValue(v);
        if (entrega) campo(d, Entrega[i]).setValue(v);
    }
}

void TdtmOrvanel::tblFornecedoresAfterInsert(DataSet &d)
{
    m_contaCriada.remove(&d);
    definir(d, "TP_SITUACAO", "A");
    campo(d, "DT_CADASTRO").setAsDateTime(Relogio::Agora());
}

void TdtmOrvanel::tblFornecedoresBeforePost(DataSet &d)
{
    if (d.state() == DataSetState::Insert) {
        // the numbering, when automatic, wins over a code typed by the user
        bool numerado = true;
        CodigoGerado = Chaves::GerarNumeracao(m_conexao, QStringLiteral("ORV_FORNECEDORES"), m_idUsuario(), &numerado);
        if (!numerado) Abort();
        if (!CodigoGerado.isEmpty()) campo(d, "CD_FORNECEDOR").setAsString(CodigoGerado);
    }
    ManterContaDono(d, tipoDono(DonoFornecedor),
                    texto(d, "TP_SITUACAO") == QLatin1String("I") ? QStringLiteral("I") : QStringLiteral("A"));
}

// Context "C": an owner being inserted, or one without a chart row, gets a
// new analytic row under its root; then the row takes the owner's name and
// `situacaoConta`.  A chart row the database refuses stops the owner's post.
void TdtmOrvanel::ManterContaDono(DataSet &dono, const TipoDono &tipo, const QString &situacaoConta)
{
    if (ContextoEdicao != QLatin1String("C")) return;
    const QString nome = dono.fieldByName(QString::fromLatin1(tipo.campoNome)).asString();
    const QVariant atual = campo(dono, "ID_PLANOCONTA").value();
    const bool inserindo = dono.state() == DataSetState::Insert;
    // a post tried again after the owner's own write failed keeps the row made
    // the first time
    // (and that row is still there: a rolled-back post took it away)
    const bool jaCriada = inserindo && m_contaCriada.contains(&dono) && !semConta(atual)
                          && m_contaCriada.value(&dono) == atual.toInt()
                          && m_conexao.scalar(QStringLiteral("SELECT COUNT(*) FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = ?"),
                                              {atual}).toInt() > 0;
    if ((inserindo && !jaCriada) || semConta(atual)) {
        abrir(tblConfiguracao);
        DataSet &pc = tblPlanoContas;
        if (!abrir(pc) || !pc.append()) Abort();
        campo(pc, "CD_CLASSIFICACAO").setAsString(tblConfiguracao.isActive() ? texto(tblConfiguracao, tipo.raiz) : QString());
        definir(pc, "TP_CONTA", "A");
        definir(pc, "TP_ORIGEM", tipo.origem);
        definir(pc, "TP_ACESSO", "S");
        definir(pc, "TP_CONTACORRENTE", tipo.contaCorrente);
        campo(pc, "TX_TITULO").setAsString(nome);
        campo(pc, "TP_SITUACAO").setAsString(situacaoConta);
        const QVariant nova = campo(pc, "ID_PLANOCONTA").value();
        if (semConta(nova) || !pc.post()) {
            pc.cancel();
            Abort();
        }
        campo(dono, "ID_PLANOCONTA").setValue(nova);
        if (inserindo) m_contaCriada.insert(&dono, nova.toInt());
        return;
    }
    EscreverConta(atual, nome, situacaoConta);
}

// Title and situation of an existing chart row: through tblPlanoContas when
// its selection shows the row, else by the row's key.
void TdtmOrvanel::EscreverConta(const QVariant &idConta, const QString &titulo, const QString &situacao)
{
    DataSet &pc = tblPlanoContas;
    if (pc.isActive() && pc.locate(QStringLiteral("ID_PLANOCONTA"), idConta)) {
        if (!pc.edit()) Abort();
        campo(pc, "TX_TITULO").setAsString(titulo);
        campo(pc, "TP_SITUACAO").setAsString(situacao);
        if (!pc.post()) {
            pc.cancel();
            Abort();
        }
        return;
    }
    const QString tabela = QStringLiteral("ORV_PLANOCONTAS");
    // written by its key: the chart's right to change, as through its dataset
    const QString tituloCortado = cortado(m_conexao, tabela, QStringLiteral("TX_TITULO"), titulo);
    const QVariant muda = m_conexao.scalar(QStringLiteral("SELECT COUNT(*) FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = ? "
                                                          "AND (TX_TITULO IS DISTINCT FROM ? OR TP_SITUACAO IS DISTINCT FROM ?)"),
                                           {idConta, tituloCortado, situacao});
    if (muda.toInt() > 0 && !Direitos::PermitirCadastro(tabela, Direitos::Operacao::Alterar)) Abort();
    if (!m_conexao.exec(QStringLiteral("UPDATE ORV_PLANOCONTAS SET TX_TITULO = ?, TP_SITUACAO = ?, ID_USUARIO = ?, "
                                       "DT_ATUALIZACAO = ? WHERE ID_PLANOCONTA = ?"),
                        {tituloCortado, situacao, m_idUsuario(), Relogio::Agora(), idConta}))
        Abort();
}

void TdtmOrvanel::ExcluirContaDono()
{
    const int id = ContaExcluida;
    ContaExcluida = 0;
    if (id <= 0) return;
    // a row the database keeps (titles point at it) fails the owner's delete,
    // which is rolled back with it
    DataSet &pc = tblPlanoContas;
    if (pc.isActive() && pc.locate(QStringLiteral("ID_PLANOCONTA"), id)) {
        if (!pc.deleteRecord()) Abort();
        return;
    }
    // deleted by its key: the chart's right to delete, as through its dataset
    const QVariant existe = m_conexao.scalar(QStringLiteral("SELECT COUNT(*) FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = ?"), {id});
    if (existe.toInt() == 0) return;
    if (!Direitos::PermitirCadastro(QStringLiteral("ORV_PLANOCONTAS"), Direitos::Operacao::Apagar)) Abort();
    if (!m_conexao.exec(QStringLiteral("DELETE FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = ?"), {id})) Abort();
}

// ---- children of a row being inserted ---------------------------------------------

void TdtmOrvanel::PostarMestreInserindo(DataSet &mestre)
{
    if (mestre.state() != DataSetState::Insert) return;
    if (!mestre.post()) Abort();
    mestre.edit();
}
