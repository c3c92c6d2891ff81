/*
 * Builds the work-orders data module on one connection. The constructor first defines every
 * dataset with its SQL and master-detail links, then adds the lookups, then installs the edit
 * rules and the receivables' rules. The lookups and rules all refer to datasets that criarDataSets
 * has already defined. The receivables of work orders, invoices and contracts are all views of
 * ORV_RECEBIMENTOS. Each view is filtered by its master's key and an origin code, and rules fill
 * its new rows from the master document's current row. DataModuleCreate writes the configuration
 * row, moves receivables written under older origin codes, and seeds the missing numbering rows.
 */
#include "dtmVistane.h"
#include "db/Atalhos.h"
#include "ModuloDados.h"
#include "Relogio.h"
#include "db/Abort.h"
#include "db/Connection.h"
#include "dtmOrvanel.h"
#include "dtmPelmora.h"
#include "dtmSistema.h"

// Set by the first instance only at the end of its constructor, and cleared by that same
// instance's destructor, so code reaching it through the global must handle null.
TdtmVistane *dtmVistane = nullptr;

namespace {
using ModuloDados::definir;
using ModuloDados::usuarioDoSistema;
using Atalhos::Texto;

// Default written into TP_SITUACAO (and into the three situation columns of a new work order) by
// the padrao rules below.
const QString SituacaoAberta = QStringLiteral("A");

using Atalhos::pesquisa;

// Reads a field of ds's current row by a Latin-1 name; the rules use it to read the master
// document's row at the moment a receivable is created or posted.
QVariant valor(DataSet &ds, const char *campo)
{
    return ds.fieldByName(QString::fromLatin1(campo)).value();
}

using Atalhos::definirValor;
}

// Serves both as the filter of the invoice and contract receivables views and as the default
// TP_LANCAMENTO of their new rows, so a row added there stays visible in its view.
QString TdtmVistane::OrigemRecebimentos()
{
    return QStringLiteral("VSN");
}

// tblOrdensRecebimentos filters on this code and its new rows take it, which keeps work-order
// receivables out of the invoice and contract views even though all three read ORV_RECEBIMENTOS.
QString TdtmVistane::OrigemRecebimentosOrdens()
{
    return QStringLiteral("SOS");
}

// Both dtmSistema and dtmOrvanel are dereferenced here, so both must exist before this constructor
// runs; an empty idUsuario is passed on to usuarioDoSistema.
TdtmVistane::TdtmVistane(QObject *parent) : TdtmVistane(dtmSistema->IBODatabase(), *dtmOrvanel, {}, parent) {}

// m_regras is built in the initializer list, before the body attaches rules to it; the connection
// is held by reference and must outlive the module.
TdtmVistane::TdtmVistane(Connection &conexao, TdtmOrvanel &orvanel, std::function<int()> idUsuario, QObject *parent)
    : QObject(parent), m_conexao(conexao),
      m_regras(QStringLiteral("TdtmVistane"), conexao, usuarioDoSistema(std::move(idUsuario)))
{
    setObjectName(QStringLiteral("dtmVistane"));
    // Datasets come first: the lookups use tblAtendentes, tblEquipamentos and tblTiposOrdens, and
    // the rules read tblSeries and tblConfiguracao, all of which are defined in criarDataSets.
    criarDataSets(orvanel);
    criarPesquisas(orvanel);
    instalarRegras();
    instalarRecebimentos();
    // Only an instance that finds the global empty takes it, so a second instance built on another
    // connection leaves the first one reachable.
    if (!dtmVistane) dtmVistane = this;
}

TdtmVistane::~TdtmVistane()
{
    // The pointer is cleared only when it points here, so destroying a second instance does not
    // hide the first.
    if (dtmVistane == this) dtmVistane = nullptr;
}

// ---- datasets ------------------------------------------------------------------------

void TdtmVistane::criarDataSets(TdtmOrvanel &orvanel)
{
    Connection &c = m_conexao;
    const QString origem = OrigemRecebimentos();

    definir(tblConfiguracao, c, "tblConfiguracao", "VSN_CONFIGURACAO", QStringLiteral("SELECT * FROM VSN_CONFIGURACAO"));

    // the work orders with their clients' names, read with them
    const ModuloDados::Nome cliente{"TX_CLIENTE", "ID_CLIENTE", "ORV_CLIENTES", "ID_CLIENTE", "TX_NOME", {}};
    // The select comes from comNomes with the cliente description, ordered by T.CD_ORDEMSERVICO,
    // and nomesPelaChave gets the same description, so reading and editing use one mapping from
    // ID_CLIENTE to TX_CLIENTE.
    definir(tblOrdens, c, "tblOrdens", "VSN_ORDENS",
            ModuloDados::comNomes("VSN_ORDENS", {cliente}, nullptr, "T.CD_ORDEMSERVICO"));
    ModuloDados::nomesPelaChave(tblOrdens, {cliente});
    // The details read :ID_ORDEMSERVICO from the current order through the master links set below.
    definir(tblOrdensServicos, c, "tblOrdensServicos", "VSN_ORDENS_SERVICOS",
            QStringLiteral("SELECT * FROM VSN_ORDENS_SERVICOS WHERE ID_ORDEMSERVICO = :ID_ORDEMSERVICO ORDER BY ID_ITEM"));
    definir(tblOrdensProdutos, c, "tblOrdensProdutos", "VSN_ORDENS_PRODUTOS",
            QStringLiteral("SELECT * FROM VSN_ORDENS_PRODUTOS WHERE ID_ORDEMSERVICO = :ID_ORDEMSERVICO ORDER BY ID_ITEM"));
    // the view and the rows it adds carry one origin code, so a new row stays in it
    definir(tblOrdensRecebimentos, c, "tblOrdensRecebimentos", "ORV_RECEBIMENTOS",
            QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS WHERE ID_LANCAMENTO = :ID_ORDEMSERVICO "
                           "AND TP_LANCAMENTO = '%1' ORDER BY DT_VENCIMENTO").arg(OrigemRecebimentosOrdens()));
    // Each detail's SQL parameter is tied to the current order's ID_ORDEMSERVICO, so services,
    // products and receivables follow the order the user stands on.
    for (DataSet *d : {&tblOrdensServicos, &tblOrdensProdutos, &tblOrdensRecebimentos})
        d->setMasterSource(&tblOrdens, QStringList{QStringLiteral("ID_ORDEMSERVICO")});

    definir(tblOrcamentos, c, "tblOrcamentos", "VSN_ORCAMENTOS", QStringLiteral("SELECT * FROM VSN_ORCAMENTOS ORDER BY CD_ORCAMENTO"));
    definir(tblOrcamentosServicos, c, "tblOrcamentosServicos", "VSN_ORCAMENTOS_SERVICOS",
            QStringLiteral("SELECT * FROM VSN_ORCAMENTOS_SERVICOS WHERE ID_ORCAMENTO = :ID_ORCAMENTO ORDER BY ID_ITEM"));
    definir(tblOrcamentosProdutos, c, "tblOrcamentosProdutos", "VSN_ORCAMENTOS_PRODUTOS",
            QStringLiteral("SELECT * FROM VSN_ORCAMENTOS_PRODUTOS WHERE ID_ORCAMENTO = :ID_ORCAMENTO ORDER BY ID_ITEM"));
    for (DataSet *d : {&tblOrcamentosServicos, &tblOrcamentosProdutos})
        d->setMasterSource(&tblOrcamentos, QStringList{QStringLiteral("ID_ORCAMENTO")});

    definir(tblNotas, c, "tblNotas", "VSN_NOTAS", QStringLiteral("SELECT * FROM VSN_NOTAS ORDER BY CD_NOTA"));
    definir(tblNotasServicos, c, "tblNotasServicos", "VSN_NOTAS_SERVICOS",
            QStringLiteral("SELECT * FROM VSN_NOTAS_SERVICOS WHERE ID_NOTA = :ID_NOTA ORDER BY ID_ITEM"));
    definir(tblNotasProdutos, c, "tblNotasProdutos", "VSN_NOTAS_PRODUTOS",
            QStringLiteral("SELECT * FROM VSN_NOTAS_PRODUTOS WHERE ID_NOTA = :ID_NOTA ORDER BY ID_ITEM"));
    // Unlike the work orders' view, this view also requires TP_RECEBIMENTO = 'R' and uses
    // OrigemRecebimentos. The default rule in instalarRecebimentos writes both values, so a new
    // row matches its own view.
    definir(tblNotasRecebimentos, c, "tblNotasRecebimentos", "ORV_RECEBIMENTOS",
            QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS WHERE ID_LANCAMENTO = :ID_NOTA "
                           "AND TP_LANCAMENTO = '%1' AND TP_RECEBIMENTO = 'R' ORDER BY DT_VENCIMENTO").arg(origem));
    for (DataSet *d : {&tblNotasServicos, &tblNotasProdutos, &tblNotasRecebimentos})
        d->setMasterSource(&tblNotas, QStringList{QStringLiteral("ID_NOTA")});

    // a contract's jobs and receivables follow the current contract
    definir(tblContratos, c, "tblContratos", "VSN_CONTRATOS", QStringLiteral("SELECT * FROM VSN_CONTRATOS ORDER BY CD_CONTRATO"));
    definir(tblContratosServicos, c, "tblContratosServicos", "VSN_CONTRATOS_SERVICOS",
            QStringLiteral("SELECT * FROM VSN_CONTRATOS_SERVICOS WHERE ID_CONTRATO = :ID_CONTRATO ORDER BY ID_ITEM"));
    // This view uses the same filter as the invoices' view, keyed by ID_CONTRATO instead.
    definir(tblContratosRecebimentos, c, "tblContratosRecebimentos", "ORV_RECEBIMENTOS",
            QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS WHERE ID_LANCAMENTO = :ID_CONTRATO "
                           "AND TP_LANCAMENTO = '%1' AND TP_RECEBIMENTO = 'R' ORDER BY DT_VENCIMENTO").arg(origem));
    for (DataSet *d : {&tblContratosServicos, &tblContratosRecebimentos})
        d->setMasterSource(&tblContratos, QStringList{QStringLiteral("ID_CONTRATO")});
    // the titles of orders, invoices and contracts store their boleto amounts
    for (DataSet *d : {&tblOrdensRecebimentos, &tblNotasRecebimentos, &tblContratosRecebimentos})
        d->addBeforePostRule(&TdtmOrvanel::TrabalharValoresBoleto);

    definir(tblEquipamentos, c, "tblEquipamentos", "VSN_EQUIPAMENTOS", QStringLiteral("SELECT * FROM VSN_EQUIPAMENTOS ORDER BY TX_DESCRICAO"));
    // Same table as tblEquipamentos, but limited to the current row of orvanel.tblClientes through
    // the master link below.
    definir(tblClientesEquipamentos, c, "tblClientesEquipamentos", "VSN_EQUIPAMENTOS",
            QStringLiteral("SELECT * FROM VSN_EQUIPAMENTOS WHERE ID_CLIENTE = :ID_CLIENTE ORDER BY TX_DESCRICAO"));
    tblClientesEquipamentos.setMasterSource(&orvanel.tblClientes, QStringList{QStringLiteral("ID_CLIENTE")});
    for (DataSet *d : {&tblEquipamentos, &tblClientesEquipamentos}) {
        d->addDataField(QStringLiteral("DT_COMPRA")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
        d->addDataField(QStringLiteral("DT_GARANTIA")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    }

    definir(tblVeiculos, c, "tblVeiculos", "VSN_VEICULOS", QStringLiteral("SELECT * FROM VSN_VEICULOS ORDER BY TX_PLACA"));
    definir(tblSeries, c, "tblSeries", "VSN_SERIES", QStringLiteral("SELECT * FROM VSN_SERIES ORDER BY CD_SERIE"));
    definir(tblTecnicos, c, "tblTecnicos", "VSN_TECNICOS", QStringLiteral("SELECT * FROM VSN_TECNICOS ORDER BY TX_NOME"));
    definir(tblServicos, c, "tblServicos", "VSN_SERVICOS", QStringLiteral("SELECT * FROM VSN_SERVICOS ORDER BY TX_DESCRICAO"));
    definir(tblTiposOrdens, c, "tblTiposOrdens", "VSN_TIPOSORDENS", QStringLiteral("SELECT * FROM VSN_TIPOSORDENS ORDER BY TX_DESCRICAO"));
    definir(tblNatureza, c, "tblNatureza", "VSN_NATUREZA", QStringLiteral("SELECT * FROM VSN_NATUREZA ORDER BY TX_CODIGO"));
    definir(tblVendedores, c, "tblVendedores", "VSN_VENDEDORES", QStringLiteral("SELECT * FROM VSN_VENDEDORES ORDER BY TX_NOME"));
    // with no configuration row, or no attendants' function, the list is empty
    definir(tblAtendentes, c, "tblAtendentes", "KSV_FUNCIONARIOS",
            QStringLiteral("SELECT * FROM KSV_FUNCIONARIOS WHERE ID_FUNCAO = :ID_FUNCAO_ATENDENTE ORDER BY TX_NOME"));
    // The configuration row's ID_FUNCAO_ATENDENTE feeds the :ID_FUNCAO_ATENDENTE parameter.
    tblAtendentes.setMasterSource(&tblConfiguracao, QStringList{QStringLiteral("ID_FUNCAO_ATENDENTE")});
}

// Each pesquisa call adds a lookup to the first dataset. Its text column (for example
// TX_PRAZORECEBIMENTO) shows the named column of the row in the other dataset whose key matches
// the id column.
void TdtmVistane::criarPesquisas(TdtmOrvanel &orvanel)
{
    pesquisa(tblOrdens, "TX_PRAZORECEBIMENTO", "ID_PRAZORECEBIMENTO", orvanel.tblPrazosRecebimento,
             "ID_PRAZORECEBIMENTO", "TX_DESCRICAO");
    pesquisa(tblOrdens, "TX_FORMARECEBIMENTO", "ID_FORMARECEBIMENTO", orvanel.tblFormasRecebimento,
             "ID_FORMARECEBIMENTO", "TX_DESCRICAO");
    pesquisa(tblOrdens, "TX_ATENDENTE", "ID_ATENDENTE", tblAtendentes, "ID_FUNCIONARIO", "TX_NOME");
    pesquisa(tblOrdens, "TX_EQUIPAMENTO", "ID_EQUIPAMENTO", tblEquipamentos, "ID_EQUIPAMENTO", "TX_DESCRICAO");
    pesquisa(tblOrdens, "TX_TIPOORDEM", "ID_TIPOORDEM", tblTiposOrdens, "ID_TIPOORDEM", "TX_DESCRICAO");

    // A 60-character calculated field joining plate and model: plate ABC1234 with model Uno shows
    // "ABC1234 / Uno".
    tblVeiculos.addCalculatedField(QStringLiteral("TX_DESCRICAO"), Texto, 60);
    tblVeiculos.addCalcFieldsRule([](DataSet &d) {
        d.fieldByName(QStringLiteral("TX_DESCRICAO"))
            .setAsString(d.fieldByName(QStringLiteral("TX_PLACA")).asString() + QStringLiteral(" / ")
                         + d.fieldByName(QStringLiteral("TX_MODELO")).asString());
    });
}

// Called once the retail module exists; until then the product lines of quotes, orders and
// invoices have no TX_PRODUTO lookup.
void TdtmVistane::LigarVarejo(TdtmPelmora &pelmora)
{
    for (DataSet *d : {&tblOrcamentosProdutos, &tblOrdensProdutos, &tblNotasProdutos})
        pesquisa(*d, "TX_PRODUTO", "ID_PRODUTO", pelmora.tblProdutos, "ID_PRODUTO", "TX_DESCRICAO");
}

void TdtmVistane::instalarRegras()
{
    RegrasEdicao &r = m_regras;
    // chave with no table name; the two equipment views below pass VSN_EQUIPAMENTOS explicitly
    // instead.
    const auto chave = [](const char *campo) { return RegraEdicao().chave(QString::fromLatin1(campo)); };

    // one row, key 1, written by the creation handler
    r.aplicar(tblConfiguracao, RegraEdicao());

    // Codes and texts that situacoes maps from each TP_ column to the TX_ column beside it, for
    // the products and the services of an order.
    const QMap<QString, QString> faturamento{{QStringLiteral("A"), QStringLiteral("Aguardando")},
                                             {QStringLiteral("X"), QStringLiteral("Cancelado")},
                                             {QStringLiteral("T"), QStringLiteral("Faturado Total")},
                                             {QStringLiteral("P"), QStringLiteral("Faturado Parcial")}};
    // A new order starts with its three situations open and today's issue date. CD_ORDEMSERVICO is
    // drawn in Sobrescrever mode from the VSN_ORDENS numbering row, which DataModuleCreate seeds.
    r.aplicar(tblOrdens, chave("ID_ORDEMSERVICO")
                             .padrao(QStringLiteral("TP_SITUACAO"), SituacaoAberta)
                             .padrao(QStringLiteral("TP_SITUACAO_SERVICOS"), SituacaoAberta)
                             .padrao(QStringLiteral("TP_SITUACAO_PRODUTOS"), SituacaoAberta)
                             .hoje(QStringLiteral("DT_EMISSAO"))
                             .numero(ModoNumero::Sobrescrever, QStringLiteral("CD_ORDEMSERVICO"), QStringLiteral("VSN_ORDENS"))
                             .situacoes(faturamento, QStringLiteral("TX_SITUACAO_PRODUTOS"), QStringLiteral("TP_SITUACAO_PRODUTOS"))
                             .situacoes(faturamento, QStringLiteral("TX_SITUACAO_SERVICOS"), QStringLiteral("TP_SITUACAO_SERVICOS")));
    // Item lines are keyed by ID_ITEM, and salvaMestre posts an order still being inserted before
    // its line.
    for (DataSet *d : {&tblOrdensServicos, &tblOrdensProdutos}) r.aplicar(*d, chave("ID_ITEM").salvaMestre());

    r.aplicar(tblOrcamentos, chave("ID_ORCAMENTO")
                                 .padrao(QStringLiteral("TP_SITUACAO"), SituacaoAberta)
                                 .hoje(QStringLiteral("DT_ORCAMENTO"))
                                 .numero(ModoNumero::Sobrescrever, QStringLiteral("CD_ORCAMENTO"), QStringLiteral("VSN_ORCAMENTOS")));
    for (DataSet *d : {&tblOrcamentosServicos, &tblOrcamentosProdutos}) r.aplicar(*d, chave("ID_ITEM").salvaMestre());

    // an invoice's key comes from the work orders' counter; its number from
    // the numbering of its own series
    r.aplicar(tblNotas, chave("ID_NOTA")
                            .padrao(QStringLiteral("ID_SERIE"),
                                    [this](DataSet &d) {
                                        // The default series is the current row of tblSeries when
                                        // that list is open and has rows; otherwise the row keeps
                                        // the ID_SERIE it already has.
                                        if (tblSeries.isActive() && !tblSeries.isEmpty())
                                            return valor(tblSeries, "ID_SERIE");
                                        return valor(d, "ID_SERIE");
                                    })
                            .padrao(QStringLiteral("TP_SITUACAO"), SituacaoAberta)
                            .padrao(QStringLiteral("PR_INSS_BASE"), QVariant(100))
                            .hoje(QStringLiteral("DT_EMISSAO"))
                            .numero(ModoNumero::Sobrescrever, QStringLiteral("CD_NOTA"), [](DataSet &d) {
                                // Numbering is per series, padded to three digits: series 7 reads
                                // VSN_NOTAS_007, and a null or non-numeric series reads
                                // VSN_NOTAS_000.
                                return QStringLiteral("VSN_NOTAS_%1").arg(valor(d, "ID_SERIE").toInt(), 3, 10, QLatin1Char('0'));
                            }));
    for (DataSet *d : {&tblNotasServicos, &tblNotasProdutos}) r.aplicar(*d, chave("ID_ITEM").salvaMestre());

    r.aplicar(tblContratos, chave("ID_CONTRATO"));
    r.aplicar(tblContratosServicos, chave("ID_ITEM"));

    const QString equipamentos = QStringLiteral("VSN_EQUIPAMENTOS");
    // Both equipment views name the table for their key, since both edit VSN_EQUIPAMENTOS.
    r.aplicar(tblEquipamentos, RegraEdicao().chave(QStringLiteral("ID_EQUIPAMENTO"), equipamentos));
    // a client still being inserted is posted first, so the row takes its key
    r.aplicar(tblClientesEquipamentos,
              RegraEdicao().chave(QStringLiteral("ID_EQUIPAMENTO"), equipamentos).salvaMestre());

    r.aplicar(tblTecnicos, chave("ID_TECNICO").padrao(QStringLiteral("TP_SITUACAO"), SituacaoAberta));
    r.aplicar(tblSeries, chave("ID_SERIE").padrao(QStringLiteral("TP_SITUACAO"), SituacaoAberta));
    r.aplicar(tblVendedores, chave("ID_VENDEDOR").padrao(QStringLiteral("TP_SITUACAO"), SituacaoAberta));
    r.aplicar(tblServicos, chave("ID_SERVICO"));
    r.aplicar(tblTiposOrdens, chave("ID_TIPOORDEM"));
    r.aplicar(tblNatureza, chave("ID_NATUREZA"));
    r.aplicar(tblVeiculos, chave("ID_VEICULO"));
    // a person added here belongs to the list it was added to
    r.aplicar(tblAtendentes, chave("ID_FUNCIONARIO")
                                 .padrao(QStringLiteral("ID_FUNCAO"),
                                         [this](DataSet &) {
                                             // With the configuration closed, ID_FUNCAO stays
                                             // null, so the new person would not match
                                             // tblAtendentes' filter.
                                             return tblConfiguracao.isActive() ? valor(tblConfiguracao, "ID_FUNCAO_ATENDENTE")
                                                                               : QVariant();
                                         })
                                 .padrao(QStringLiteral("TP_SITUACAO"), SituacaoAberta));
}

// The chart row of a client: the one the document itself names, never the
// row some client list happens to stand on.
QVariant TdtmVistane::contaCliente(const QVariant &idCliente)
{
    // A null client gives a null account without running a query.
    if (idCliente.isNull()) return {};
    return m_conexao.scalar(QStringLiteral("SELECT ID_PLANOCONTA FROM ORV_CLIENTES WHERE ID_CLIENTE = ?"), {idCliente});
}

// Every receivable gets a key, ID_LANCAMENTO from its master's current key, the master's origin
// code, type "R" and the open situation. A per-document rule then copies accounts, dates and the
// description from the master.
void TdtmVistane::instalarRecebimentos()
{
    RegrasEdicao &r = m_regras;
    const QString origem = OrigemRecebimentos();
    // The ID_LANCAMENTO default keeps a reference to the master and reads its key when the row is
    // created, not now; the masters are members, so the reference lasts as long as the module.
    const auto recebimento = [&](DataSet &mestre, const char *chaveMestre, const QString &origemMestre) {
        return RegraEdicao()
            .chave(QStringLiteral("ID_RECEBIMENTO"))
            .padrao(QStringLiteral("ID_LANCAMENTO"), [&mestre, chaveMestre](DataSet &) { return valor(mestre, chaveMestre); })
            .padrao(QStringLiteral("TP_LANCAMENTO"), origemMestre)
            .padrao(QStringLiteral("TP_RECEBIMENTO"), QStringLiteral("R"))
            .padrao(QStringLiteral("TP_SITUACAO"), SituacaoAberta);
    };

    // work order: the account, issue date and description when posted
    r.aplicar(tblOrdensRecebimentos, recebimento(tblOrdens, "ID_ORDEMSERVICO", OrigemRecebimentosOrdens()).salvaMestre());
    // The work-order rows are refilled at every post, so a changed client or end date reaches the
    // receivable when it is saved. Code 00042 gives "Ordem de Serviço nº 00042"; SqlOrigemOrdens
    // looks for this same prefix when moving older rows.
    tblOrdensRecebimentos.addBeforePostRule([this](DataSet &d) {
        definirValor(d, "ID_CONTA_DEBITO", contaCliente(valor(tblOrdens, "ID_CLIENTE")));
        definirValor(d, "DT_EMISSAO", valor(tblOrdens, "DT_TERMINO"));
        d.fieldByName(QStringLiteral("TX_DESCRICAO"))
            .setAsString(QStringLiteral("Ordem de Serviço nº ") + valor(tblOrdens, "CD_ORDEMSERVICO").toString());
    });

    // invoice and contract: everything from the document when the row is added
    const auto doDocumento = [this](DataSet &doc, const char *data, const char *codigo) {
        // Invoice and contract rows are filled once, right after insert, from the document's
        // current row; later edits of the document do not reach rows already added. The debit and
        // the credit form both take ID_FORMARECEBIMENTO, and the description is just the document
        // code.
        return [this, &doc, data, codigo](DataSet &d) {
            definirValor(d, "ID_CONTA_DEBITO", contaCliente(valor(doc, "ID_CLIENTE")));
            for (const char *campo : {"ID_CONTA_CREDITO", "ID_CONTA_RECEITA", "ID_CENTROCUSTO", "ID_TIPODOCUMENTO"})
                definirValor(d, campo, valor(doc, campo));
            definirValor(d, "ID_FORMA_DEBITO", valor(doc, "ID_FORMARECEBIMENTO"));
            definirValor(d, "ID_FORMA_CREDITO", valor(doc, "ID_FORMARECEBIMENTO"));
            definirValor(d, "DT_LANCAMENTO", valor(doc, data));
            definirValor(d, "DT_EMISSAO", valor(doc, data));
            definirValor(d, "TX_DESCRICAO", valor(doc, codigo));
        };
    };
    r.aplicar(tblNotasRecebimentos, recebimento(tblNotas, "ID_NOTA", origem).salvaMestre());
    // Invoices date their receivables by DT_EMISSAO; contracts date theirs by DT_CONTRATO.
    tblNotasRecebimentos.addAfterInsertRule(doDocumento(tblNotas, "DT_EMISSAO", "CD_NOTA"));
    r.aplicar(tblContratosRecebimentos, recebimento(tblContratos, "ID_CONTRATO", origem).salvaMestre());
    tblContratosRecebimentos.addAfterInsertRule(doDocumento(tblContratos, "DT_CONTRATO", "CD_CONTRATO"));
}

QString TdtmVistane::SqlOrigemNotasAntiga()
{
    return QStringLiteral("UPDATE ORV_RECEBIMENTOS SET TP_LANCAMENTO = ? WHERE TP_LANCAMENTO = ?");
}

// The third parameter is matched as a prefix of TX_DESCRICAO.
QString TdtmVistane::SqlOrigemOrdens()
{
    return QStringLiteral("UPDATE ORV_RECEBIMENTOS SET TP_LANCAMENTO = ? WHERE TP_LANCAMENTO = ? "
                          "AND TX_DESCRICAO STARTING WITH ?");
}

// ---- creation handler -------------------------------------------------------------------

void TdtmVistane::DataModuleCreate()
{
    // The configuration is opened only to add its single row when the table is empty. A failed
    // open skips this step while the rest still runs, and a refused post is cancelled so the
    // dataset is not left inserting when it is closed.
    if (tblConfiguracao.open()) {
        if (tblConfiguracao.isEmpty() && tblConfiguracao.append()) {
            definirValor(tblConfiguracao, "ID_CONFIGURACAO", 1);
            if (!tblConfiguracao.post()) tblConfiguracao.cancel();
        }
        tblConfiguracao.close();
    }

    // the invoices' receivables of the older origin code move to the module's
    m_conexao.exec(SqlOrigemNotasAntiga(), {OrigemRecebimentos(), QStringLiteral("SNF")});
    // work-order receivables written with the contracts' origin, told apart
    // by their description, move to the work orders' own (one statement: all
    // or none; once moved, nothing matches again)
    m_conexao.exec(SqlOrigemOrdens(),
                   {OrigemRecebimentosOrdens(), OrigemRecebimentos(), QStringLiteral("Ordem de Serviço nº ")});

    // The numbering rows are seeded after the receivables move; each call does nothing when its
    // row already exists.
    criarNumeracao("VSN_ORCAMENTOS", "Orçamentos de Serviço", "CD_ORCAMENTO");
    criarNumeracao("VSN_ORDENS", "Ordens de Serviço", "CD_ORDEMSERVICO");
    criarNumeracao("VSN_NOTAS", "Notas de Serviço", "CD_NOTA");
}

// A missing numbering row starts at the highest numeric code of its table
// (codes are text: "00157" sorts after "1000" as text, so the order of the
// rows says nothing); a table without numeric codes starts at 00000.
void TdtmVistane::criarNumeracao(const char *tabela, const char *descricao, const char *coluna)
{
    Connection &c = m_conexao;
    const QString nome = QString::fromLatin1(tabela);
    const QVariant existe = c.scalar(QStringLiteral("SELECT COUNT(*) FROM SIS_NUMERACAO WHERE TX_TABELA = ?"), {nome});
    // An invalid count (the query failed) or an existing row returns without writing, so a row is
    // added only when the count is surely zero.
    if (!existe.isValid() || existe.toInt() > 0) return;

    DataSet codigos;
    codigos.setConnection(&c);
    // Every non-null code is read, because the highest numeric value can sit anywhere among text
    // codes.
    codigos.setSql(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL").arg(QString::fromLatin1(coluna), nome));
    qint64 maior = 0;
    if (codigos.open()) {
        for (codigos.first(); !codigos.eof(); codigos.next()) {
            bool ok = false;
            // Codes are trimmed before parsing, and any code that fails toLongLong is skipped: "
            // 00157", "1000" and "X9" give 1000.
            const qint64 n = codigos.fieldByName(QString::fromLatin1(coluna)).asString().trimmed().toLongLong(&ok);
            if (ok && n > maior) maior = n;
        }
        codigos.close();
    }
    // The start is stored zero-padded to five digits (1000 becomes "01000"; 123456 stays
    // "123456"), marked automatic, and stamped with the rules' user and the current time.
    c.exec(QStringLiteral("INSERT INTO SIS_NUMERACAO (TX_TABELA, TX_DESCRICAO, CD_NUMERACAO, TP_AUTOMATICO, "
                          "ID_USUARIO, DT_ATUALIZACAO) VALUES (?, ?, ?, ?, ?, ?)"),
           {nome, QString::fromUtf8(descricao), QStringLiteral("%1").arg(maior, 5, 10, QLatin1Char('0')),
            QStringLiteral("S"), m_regras.idUsuario(), Relogio::Agora()});
}
