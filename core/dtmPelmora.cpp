#include "dtmPelmora.h"
#include "ModuloDados.h"
#include "Relogio.h"
#include "db/Connection.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "money/Currency.h"
#include <QSqlQuery>

TdtmPelmora *dtmPelmora = nullptr;

namespace {
using ModuloDados::definir;
using ModuloDados::formato;
using ModuloDados::usuarioDoSistema;
const QMetaType Texto(QMetaType::QString);




Currency moeda(const QVariant &v)
{
    return v.isNull() ? Currency() : Currency::fromDouble(v.toDouble());
}

// The product types seeded into an empty table, in this order, with the
// product kinds each one takes over (an empty kind is written as NULL).
struct TipoInicial {
    const char *descricao;
    std::vector<const char *> tiposProduto;
};
const TipoInicial TiposIniciais[] = {
    {"Revenda", {"R", nullptr}},
    {"Fabricado", {"F"}},
    {"Matéria-Prima", {"M"}},
    {"Componente", {"C"}},
    {"Consumo", {"S"}},
};
}

TdtmPelmora::TdtmPelmora(QObject *parent) : TdtmPelmora(dtmSistema->IBODatabase(), *dtmOrvanel, {}, parent) {}

TdtmPelmora::TdtmPelmora(Connection &conexao, TdtmOrvanel &orvanel, std::function<int()> idUsuario, QObject *parent)
    : QObject(parent), m_conexao(conexao), m_orvanel(orvanel),
      m_regras(QStringLiteral("TdtmPelmora"), conexao, usuarioDoSistema(std::move(idUsuario)))
{
    setObjectName(QStringLiteral("dtmPelmora"));
    criarDataSets();
    criarPesquisas();
    instalarRegras();
    if (!dtmPelmora) dtmPelmora = this;
}

TdtmPelmora::~TdtmPelmora()
{
    if (dtmPelmora == this) dtmPelmora = nullptr;
}

// ---- datasets ------------------------------------------------------------------------

void TdtmPelmora::criarDataSets()
{
    Connection &c = m_conexao;

    definir(tblVendedores, c, "tblVendedores", "PLM_VENDEDORES", QStringLiteral("SELECT * FROM PLM_VENDEDORES ORDER BY TX_NOME"));
    definir(tblVendedoresZunaro, c, "tblVendedoresZunaro", "PLM_VENDEDORES_ZUNARO",
            QStringLiteral("SELECT * FROM PLM_VENDEDORES_ZUNARO WHERE ID_VENDEDOR = :ID_VENDEDOR ORDER BY ID_ITEM"));
    definir(tblVendedoresFabricantes, c, "tblVendedoresFabricantes", "PLM_VENDEDORES_FABRICANTES",
            QStringLiteral("SELECT * FROM PLM_VENDEDORES_FABRICANTES WHERE ID_VENDEDOR = :ID_VENDEDOR ORDER BY ID_ITEM"));
    for (DataSet *d : {&tblVendedoresZunaro, &tblVendedoresFabricantes})
        d->setMasterSource(&tblVendedores, QStringList{QStringLiteral("ID_VENDEDOR")});

    definir(tblPontosVenda, c, "tblPontosVenda", "PLM_PONTOSVENDA", QStringLiteral("SELECT * FROM PLM_PONTOSVENDA ORDER BY TX_NOME"));
    definir(tblRotas, c, "tblRotas", "PLM_ROTAS", QStringLiteral("SELECT * FROM PLM_ROTAS ORDER BY TX_DESCRICAO"));
    definir(tblIndicacoes, c, "tblIndicacoes", "PLM_INDICACOES", QStringLiteral("SELECT * FROM PLM_INDICACOES ORDER BY TX_NOME"));
    definir(tblCFOP, c, "tblCFOP", "PLM_CFOP", QStringLiteral("SELECT * FROM PLM_CFOP ORDER BY CD_CFOP"));

    definir(tblClientesMovimento, c, "tblClientesMovimento", "PLM_CLIENTES_MOVIMENTO",
            QStringLiteral("SELECT * FROM PLM_CLIENTES_MOVIMENTO WHERE ID_CLIENTE = :ID_CLIENTE ORDER BY DT_VENDA"));
    tblClientesMovimento.setMasterSource(&m_orvanel.tblClientes, QStringList{QStringLiteral("ID_CLIENTE")});

    definir(tblConfiguracao, c, "tblConfiguracao", "PLM_CONFIGURACAO", QStringLiteral("SELECT * FROM PLM_CONFIGURACAO"));
    definir(tblSeries, c, "tblSeries", "PLM_SERIES", QStringLiteral("SELECT * FROM PLM_SERIES ORDER BY CD_SERIE, TX_DESCRICAO"));
    definir(tblTipos, c, "tblTipos", "PLM_TIPOS", QStringLiteral("SELECT * FROM PLM_TIPOS ORDER BY TX_DESCRICAO"));
}

void TdtmPelmora::criarPesquisas()
{
    tblVendedoresZunaro.addLookupField(QStringLiteral("TX_PONTOVENDA"), Texto, QStringLiteral("ID_PONTOVENDA"),
                                       &tblPontosVenda, QStringLiteral("ID_PONTOVENDA"), QStringLiteral("TX_NOME"));
    formato(tblVendedores, "PR_COMISSAO", "0.00");
    formato(tblVendedoresFabricantes, "PR_COMISSAO", "0.0%");
    formato(tblIndicacoes, "PR_COMISSAO", "0.00%");
}

void TdtmPelmora::instalarRegras()
{
    RegrasEdicao &r = m_regras;
    const QString ativo = QStringLiteral("A");
    const QString sim = QStringLiteral("S");

    r.aplicar(tblVendedores, RegraEdicao()
                                 .chave(QStringLiteral("ID_VENDEDOR"))
                                 .padrao(QStringLiteral("TP_VENDEDOR"), QStringLiteral("V"))
                                 .padrao(QStringLiteral("TP_SITUACAO"), ativo));
    for (DataSet *d : {&tblVendedoresZunaro, &tblVendedoresFabricantes})
        r.aplicar(*d, RegraEdicao().chave(QStringLiteral("ID_ITEM")).carimbo(Carimbo::Nenhum).salvaMestre());

    r.aplicar(tblPontosVenda, RegraEdicao().chave(QStringLiteral("ID_PONTOVENDA")));
    r.aplicar(tblRotas, RegraEdicao().chave(QStringLiteral("ID_ROTA")));
    // in the point-of-sale edition a referrer belongs to the current point of sale's cost centre
    r.aplicar(tblIndicacoes,
              RegraEdicao().chave(QStringLiteral("ID_INDICACAO")).padrao(QStringLiteral("ID_CENTROCUSTO"), [this](DataSet &d) {
                  const bool pontoVenda = dtmSistema && dtmSistema->Modulo == QLatin1String("ZUNARO");
                  if (pontoVenda && tblPontosVenda.isActive())
                      return tblPontosVenda.fieldByName(QStringLiteral("ID_CENTROCUSTO")).value();
                  return d.fieldByName(QStringLiteral("ID_CENTROCUSTO")).value();
              }));
    r.aplicar(tblCFOP, RegraEdicao()
                           .chave(QStringLiteral("ID_CFOP"))
                           .padrao(QStringLiteral("TP_ICMS"), sim)
                           .padrao(QStringLiteral("TP_IPI"), sim));
    r.aplicar(tblClientesMovimento, RegraEdicao().chave(QStringLiteral("ID_ITEM")).carimbo(Carimbo::Nenhum));
    r.aplicar(tblConfiguracao, RegraEdicao()
                                   .chave(QStringLiteral("ID_CONFIGURACAO"))
                                   .padrao(QStringLiteral("TP_APLICACAO"), QStringLiteral("C")));
    r.aplicar(tblSeries, RegraEdicao()
                             .chave(QStringLiteral("ID_SERIE"))
                             .padrao(QStringLiteral("CD_SERIE"), QStringLiteral("A-1"))
                             .padrao(QStringLiteral("TP_SITUACAO"), ativo));
    r.aplicar(tblTipos, RegraEdicao().chave(QStringLiteral("ID_TIPO")).padrao(QStringLiteral("TP_SITUACAO"), ativo));
}

// ---- creation handler -------------------------------------------------------------------

void TdtmPelmora::DataModuleCreate()
{
    criarSeries();
    criarTipos();
    corrigirDados();
}

void TdtmPelmora::criarSeries()
{
    if (!tblSeries.open()) return;
    if (tblSeries.isEmpty() && tblSeries.append() && !tblSeries.post()) tblSeries.cancel();
    tblSeries.close();
}

void TdtmPelmora::criarTipos()
{
    if (!tblTipos.open()) return;
    if (tblTipos.isEmpty()) {
        for (const TipoInicial &t : TiposIniciais) {
            if (!tblTipos.append()) break;
            tblTipos.fieldByName(QStringLiteral("TX_DESCRICAO")).setAsString(QString::fromUtf8(t.descricao));
            if (!tblTipos.post()) {
                tblTipos.cancel();
                break;
            }
            // the products of the kinds this type stands for are filed under it
            const int id = tblTipos.fieldByName(QStringLiteral("ID_TIPO")).asInteger();
            for (const char *tipo : t.tiposProduto) {
                if (tipo)
                    m_conexao.exec(QStringLiteral("UPDATE PLM_PRODUTOS SET ID_TIPO = ? WHERE TP_PRODUTO = ?"),
                                   {id, QString::fromLatin1(tipo)});
                else
                    m_conexao.exec(QStringLiteral("UPDATE PLM_PRODUTOS SET ID_TIPO = ? WHERE TP_PRODUTO IS NULL"), {id});
            }
        }
    }
    tblTipos.close();
}

void TdtmPelmora::corrigirDados()
{
    Connection &c = m_conexao;
    c.exec(QStringLiteral("UPDATE PLM_CONFIGURACAO SET TP_APLICACAO = ? WHERE TP_APLICACAO IS NULL"), {QStringLiteral("C")});

    // counters renamed to their tables' names; when a counter under the new
    // name exists already (an older program drew keys under the old one
    // afterwards), it keeps the higher of the two and the old row goes.  All
    // in one transaction: a refusal leaves every counter as it was, never a
    // counter merged and not yet renamed.
    const std::pair<const char *, const char *> renomeados[] = {{"PLM_ORCAMENTO", "PLM_ORCAMENTOS"},
                                                                {"PLM_ESTOQUE", "PLM_ESTOQUES"}};
    const bool propria = !c.inTransaction();
    if (propria && !c.beginTransaction()) return;
    bool ok = true;
    for (const auto &[antigo, novo] : renomeados) {
        const QString a = QString::fromLatin1(antigo), n = QString::fromLatin1(novo);
        ok = ok
             && c.exec(QStringLiteral("UPDATE SIS_CODIGOS N SET N.ID_CODIGO = "
                                      "(SELECT MAXVALUE(COALESCE(N.ID_CODIGO, 0), COALESCE(MAX(A.ID_CODIGO), 0)) "
                                      "FROM SIS_CODIGOS A WHERE A.TX_TABELA = ?) "
                                      "WHERE N.TX_TABELA = ? AND EXISTS (SELECT 1 FROM SIS_CODIGOS A WHERE A.TX_TABELA = ?)"),
                       {a, n, a})
             && c.exec(QStringLiteral("DELETE FROM SIS_CODIGOS WHERE TX_TABELA = ? "
                                      "AND EXISTS (SELECT 1 FROM SIS_CODIGOS N WHERE N.TX_TABELA = ?)"),
                       {a, n})
             && c.exec(QStringLiteral("UPDATE SIS_CODIGOS SET TX_TABELA = ? WHERE TX_TABELA = ?"), {n, a});
    }
    if (propria) ok ? (void)c.commit() : (void)c.rollback();

    c.exec(QStringLiteral("UPDATE PLM_VENDAS SET ID_SERIE = ? WHERE ID_SERIE IS NULL"), {1});
    c.exec(QStringLiteral("UPDATE PLM_PONTOSVENDA SET TP_VENDA_INICIO = ? WHERE TP_VENDA_INICIO IS NULL"),
           {QStringLiteral("B")});
}

// ---- client credit summary ------------------------------------------------------------------

void TdtmPelmora::ResumoCreditoCliente()
{
    if (!tblPontosVenda.isActive()) tblPontosVenda.open();
    if (!tblConfiguracao.isActive()) tblConfiguracao.open();

    DataSet &cliente = m_orvanel.tblClientes;
    if (!cliente.isEditing()) return;
    const Currency limite = cliente.fieldByName(QStringLiteral("VL_LIMITE")).asCurrency();
    if (limite <= Currency()) return;

    const QVariant conta = cliente.fieldByName(QStringLiteral("ID_PLANOCONTA")).value();
    const QVariant idCliente = cliente.fieldByName(QStringLiteral("ID_CLIENTE")).value();
    const QDate hoje = Relogio::Hoje();
    Connection &c = m_conexao;
    QSqlQuery q;

    // committed: the client's receivables due from five days ago onward, in
    // any situation, whose receipt form counts toward the limit
    if (!c.exec(QStringLiteral("SELECT SUM(VL_DOCUMENTO) AS VL_RECEBIMENTOS FROM ORV_RECEBIMENTOS "
                               "WHERE DT_VENCIMENTO >= ? AND ID_FORMA_DEBITO IN "
                               "(SELECT ID_FORMARECEBIMENTO FROM ORV_FORMASRECEBIMENTO WHERE TP_LIMITE = ?) "
                               "AND ID_CONTA_DEBITO = ?"),
                {hoje.addDays(-5), QStringLiteral("S"), conta}, &q))
        return;
    const Currency comprometido = q.next() ? moeda(q.value(0)) : Currency();
    cliente.fieldByName(QStringLiteral("VL_DISPONIVEL")).setAsCurrency(limite - comprometido);

    // purchases: every sale neither cancelled nor marked as no movement
    if (!c.exec(QStringLiteral("SELECT SUM(VL_TOTAL) AS VL_COMPRAS, COUNT(*) AS NR_QUANTIDADE FROM PLM_VENDAS "
                               "WHERE ID_CLIENTE = ? AND TP_SITUACAO <> 'X' AND TP_MOVIMENTO <> 'N'"),
                {idCliente}, &q))
        return;
    if (q.next() && q.value(1).toInt() > 0) {
        const Currency compras = moeda(q.value(0));
        cliente.fieldByName(QStringLiteral("VL_COMPRAS_TOTAL")).setAsCurrency(compras);
        cliente.fieldByName(QStringLiteral("VL_COMPRAS_MEDIO")).setAsCurrency(compras / q.value(1).toInt());
    }

    // last purchase: all the sales of the latest sale day; none clears it
    if (!c.exec(QStringLiteral("SELECT SUM(VL_TOTAL) AS VL_COMPRAS, DT_VENDA AS DT_COMPRA FROM PLM_VENDAS "
                               "WHERE ID_CLIENTE = ? AND TP_SITUACAO <> 'X' AND TP_MOVIMENTO <> 'N' "
                               "GROUP BY DT_VENDA ORDER BY DT_VENDA DESC"),
                {idCliente}, &q))
        return;
    if (q.next()) {
        cliente.fieldByName(QStringLiteral("VL_COMPRAS_ULTIMA")).setAsCurrency(moeda(q.value(0)));
        cliente.fieldByName(QStringLiteral("DT_COMPRA")).setAsDate(q.value(1).toDate());
    } else {
        cliente.fieldByName(QStringLiteral("VL_COMPRAS_ULTIMA")).setAsCurrency(Currency());
        cliente.fieldByName(QStringLiteral("DT_COMPRA")).clear();
    }

    // balance: the client's receivables that are no longer open
    if (!c.exec(QStringLiteral("SELECT SUM(VL_DOCUMENTO) AS VL_SALDO FROM ORV_RECEBIMENTOS "
                               "WHERE ID_CONTA_DEBITO = ? AND TP_SITUACAO <> 'A'"),
                {conta}, &q))
        return;
    cliente.fieldByName(QStringLiteral("VL_SALDO")).setAsCurrency(q.next() ? moeda(q.value(0)) : Currency());
    cliente.fieldByName(QStringLiteral("DT_SALDO")).setAsDate(hoje);
}
