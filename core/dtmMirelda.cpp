/*
 * Builds the client-relations datasets on one connection, then their name lookups, then their edit
 * rules. The order matters because the lookups and rules refer to datasets that must already be
 * defined. Geography and history rows take names from the code tables, prospects own their
 * contacts and history as details, and the attendants follow the configuration row's attendants'
 * function. The client and supplier history read no rows until LigarFinanceiro makes them details
 * of the financial module. The first instance built becomes dtmMirelda, and only that instance
 * clears it when destroyed.
 */
#include "dtmMirelda.h"
#include "db/Atalhos.h"
#include "ModuloDados.h"
#include "db/Connection.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"

TdtmMirelda *dtmMirelda = nullptr;

namespace {
using ModuloDados::definir;
using ModuloDados::usuarioDoSistema;
using Atalhos::Texto;


using Atalhos::pesquisa;

}

// Dereferences dtmSistema to reach its connection, so the system data module must exist first; the
// empty function makes the stamps use its IdUsuario.
TdtmMirelda::TdtmMirelda(QObject *parent) : TdtmMirelda(dtmSistema->IBODatabase(), {}, parent) {}

TdtmMirelda::TdtmMirelda(Connection &conexao, std::function<int()> idUsuario, QObject *parent)
    : QObject(parent), m_conexao(conexao),
      m_regras(QStringLiteral("TdtmMirelda"), conexao, usuarioDoSistema(std::move(idUsuario)))
{
    setObjectName(QStringLiteral("dtmMirelda"));
    criarDataSets();
    criarPesquisas();
    instalarRegras();
    // Only the first instance takes the global, so a second one built on another connection, as in
    // a test, leaves dtmMirelda untouched.
    if (!dtmMirelda) dtmMirelda = this;
}

TdtmMirelda::~TdtmMirelda()
{
    if (dtmMirelda == this) dtmMirelda = nullptr;
}

void TdtmMirelda::LigarFinanceiro(TdtmOrvanel &orvanel)
{
    // From here the history lists take :ID_CLIENTE and :ID_FORNECEDOR from the financial module's
    // current row, replacing the null they were given in criarDataSets.
    tblClientesHistorico.setMasterSource(&orvanel.tblClientes, QStringList{QStringLiteral("ID_CLIENTE")});
    tblFornecedoresHistorico.setMasterSource(&orvanel.tblFornecedores, QStringList{QStringLiteral("ID_FORNECEDOR")});
    // The financial module adds each name field only when the clients lack it, so calling this
    // again keeps the lists tied the first time.
    orvanel.LigarClassificacoesClientes(tblSegmentos, tblAtividades);
}

void TdtmMirelda::criarDataSets()
{
    Connection &c = m_conexao;

    // Every dataset is defined on the same connection with its object name, table and SQL; code
    // lists sort by TX_DESCRICAO, geography lists by TX_NOME.
    definir(tblOrigens, c, "tblOrigens", "CRM_ORIGENS", QStringLiteral("SELECT * FROM CRM_ORIGENS ORDER BY TX_DESCRICAO"));
    definir(tblSegmentos, c, "tblSegmentos", "CRM_SEGMENTOS", QStringLiteral("SELECT * FROM CRM_SEGMENTOS ORDER BY TX_DESCRICAO"));
    definir(tblAtividades, c, "tblAtividades", "CRM_ATIVIDADES", QStringLiteral("SELECT * FROM CRM_ATIVIDADES ORDER BY TX_DESCRICAO"));
    definir(tblAcoes, c, "tblAcoes", "CRM_ACOES", QStringLiteral("SELECT * FROM CRM_ACOES ORDER BY TX_DESCRICAO"));
    definir(tblSituacoes, c, "tblSituacoes", "CRM_SITUACOES", QStringLiteral("SELECT * FROM CRM_SITUACOES ORDER BY TX_DESCRICAO"));
    definir(tblPerfisClientes, c, "tblPerfisClientes", "CRM_PERFISCLIENTES",
            QStringLiteral("SELECT * FROM CRM_PERFISCLIENTES ORDER BY TX_DESCRICAO"));
    definir(tblPerfisFornecedores, c, "tblPerfisFornecedores", "CRM_PERFISFORNECEDORES",
            QStringLiteral("SELECT * FROM CRM_PERFISFORNECEDORES ORDER BY TX_DESCRICAO"));
    definir(tblPerfisPotenciais, c, "tblPerfisPotenciais", "CRM_PERFISPOTENCIAIS",
            QStringLiteral("SELECT * FROM CRM_PERFISPOTENCIAIS ORDER BY TX_DESCRICAO"));

    definir(tblRegioes, c, "tblRegioes", "CRM_REGIOES", QStringLiteral("SELECT * FROM CRM_REGIOES ORDER BY TX_NOME"));
    definir(tblPaises, c, "tblPaises", "CRM_PAISES", QStringLiteral("SELECT * FROM CRM_PAISES ORDER BY TX_NOME"));
    definir(tblEstados, c, "tblEstados", "CRM_ESTADOS", QStringLiteral("SELECT * FROM CRM_ESTADOS ORDER BY TX_NOME"));
    definir(tblCidades, c, "tblCidades", "CRM_CIDADES", QStringLiteral("SELECT * FROM CRM_CIDADES ORDER BY TX_NOME"));
    definir(tblBairros, c, "tblBairros", "CRM_BAIRROS", QStringLiteral("SELECT * FROM CRM_BAIRROS ORDER BY TX_NOME"));

    // No WHERE clause: the whole configuration table is read, and its current row supplies the
    // attendants' parameter.
    definir(tblConfiguracao, c, "tblConfiguracao", "CRM_CONFIGURACAO", QStringLiteral("SELECT * FROM CRM_CONFIGURACAO"));
    // with no configuration row, or no attendants' function, the list is empty
    definir(tblAtendentes, c, "tblAtendentes", "KSV_FUNCIONARIOS",
            QStringLiteral("SELECT * FROM KSV_FUNCIONARIOS WHERE ID_FUNCAO = :ID_FUNCAO_ATENDENTE ORDER BY TX_NOME"));
    // :ID_FUNCAO_ATENDENTE is filled from the configuration's current row, so no row or a null
    // function gives an empty list.
    tblAtendentes.setMasterSource(&tblConfiguracao, QStringList{QStringLiteral("ID_FUNCAO_ATENDENTE")});

    definir(tblPotenciais, c, "tblPotenciais", "CRM_POTENCIAIS", QStringLiteral("SELECT * FROM CRM_POTENCIAIS ORDER BY TX_NOME"));
    // Contacts of the current prospect, ordered by TP_PRINCIPAL descending.
    definir(tblPotenciaisContatos, c, "tblPotenciaisContatos", "CRM_POTENCIAIS_CONTATOS",
            QStringLiteral("SELECT * FROM CRM_POTENCIAIS_CONTATOS WHERE ID_POTENCIAL = :ID_POTENCIAL "
                           "ORDER BY TP_PRINCIPAL DESC"));
    definir(tblPotenciaisHistorico, c, "tblPotenciaisHistorico", "CRM_POTENCIAIS_HISTORICO",
            QStringLiteral("SELECT * FROM CRM_POTENCIAIS_HISTORICO WHERE ID_POTENCIAL = :ID_POTENCIAL "
                           "ORDER BY DT_HISTORICO"));
    // Both details take :ID_POTENCIAL from the current prospect.
    for (DataSet *d : {&tblPotenciaisContatos, &tblPotenciaisHistorico})
        d->setMasterSource(&tblPotenciais, QStringList{QStringLiteral("ID_POTENCIAL")});

    // masters in the financial data module, tied by LigarFinanceiro; until
    // then they open empty
    definir(tblClientesHistorico, c, "tblClientesHistorico", "CRM_CLIENTES_HISTORICO",
            QStringLiteral("SELECT * FROM CRM_CLIENTES_HISTORICO WHERE ID_CLIENTE = :ID_CLIENTE ORDER BY DT_HISTORICO"));
    // A null parameter makes ID_CLIENTE = :ID_CLIENTE true for no row, which is why the list opens
    // empty before LigarFinanceiro.
    tblClientesHistorico.setParam(QStringLiteral("ID_CLIENTE"), QVariant());
    definir(tblFornecedoresHistorico, c, "tblFornecedoresHistorico", "CRM_FORNECEDORES_HISTORICO",
            QStringLiteral("SELECT * FROM CRM_FORNECEDORES_HISTORICO WHERE ID_FORNECEDOR = :ID_FORNECEDOR "
                           "ORDER BY DT_HISTORICO"));
    tblFornecedoresHistorico.setParam(QStringLiteral("ID_FORNECEDOR"), QVariant());
}

void TdtmMirelda::criarPesquisas()
{
    // the region's name beside every geography row
    for (DataSet *d : {&tblPaises, &tblEstados, &tblCidades, &tblBairros})
        pesquisa(*d, "TX_REGIAO", "ID_REGIAO", tblRegioes, "ID_REGIAO", "TX_NOME");

    // action, attendant and situation of every history row
    for (DataSet *d : {&tblClientesHistorico, &tblFornecedoresHistorico, &tblPotenciaisHistorico}) {
        // The three history lists get the same three names, so windows can show any of them alike.
        pesquisa(*d, "TX_ACAO", "ID_ACAO", tblAcoes, "ID_ACAO", "TX_DESCRICAO");
        // The attendant's name is read from tblAtendentes, which holds only staff of the
        // configured attendants' function.
        pesquisa(*d, "TX_ATENDENTE", "ID_FUNCIONARIO", tblAtendentes, "ID_FUNCIONARIO", "TX_NOME");
        pesquisa(*d, "TX_SITUACAO", "ID_SITUACAO", tblSituacoes, "ID_SITUACAO", "TX_DESCRICAO");
    }

    // Prospects name their activity and segment from the same two lists that LigarFinanceiro hands
    // to the financial clients.
    pesquisa(tblPotenciais, "TX_ATIVIDADE", "ID_ATIVIDADE", tblAtividades, "ID_ATIVIDADE", "TX_DESCRICAO");
    pesquisa(tblPotenciais, "TX_SEGMENTO", "ID_SEGMENTO", tblSegmentos, "ID_SEGMENTO", "TX_DESCRICAO");

    // DT_HISTORICO is added explicitly as a data field so that a display format can be set on it.
    for (DataSet *d : {&tblClientesHistorico, &tblFornecedoresHistorico, &tblPotenciaisHistorico})
        d->addDataField(QStringLiteral("DT_HISTORICO")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
}

void TdtmMirelda::instalarRegras()
{
    // Every dataset defined in criarDataSets gets a RegraEdicao through m_regras, which was built
    // with this module's user function.
    RegrasEdicao &r = m_regras;
    // New profiles, attendants and prospects take this value in TP_SITUACAO.
    const QString ativo = QStringLiteral("A");

    r.aplicar(tblOrigens, RegraEdicao().chave(QStringLiteral("ID_ORIGEM")));
    r.aplicar(tblSegmentos, RegraEdicao().chave(QStringLiteral("ID_SEGMENTO")));
    r.aplicar(tblAtividades, RegraEdicao().chave(QStringLiteral("ID_ATIVIDADE")));
    r.aplicar(tblAcoes, RegraEdicao().chave(QStringLiteral("ID_ACAO")));
    r.aplicar(tblSituacoes, RegraEdicao().chave(QStringLiteral("ID_SITUACAO")));
    // The three profile tables share one rule: key ID_PERFIL, with TP_SITUACAO set from ativo.
    for (DataSet *d : {&tblPerfisClientes, &tblPerfisFornecedores, &tblPerfisPotenciais})
        r.aplicar(*d, RegraEdicao().chave(QStringLiteral("ID_PERFIL")).padrao(QStringLiteral("TP_SITUACAO"), ativo));

    r.aplicar(tblRegioes, RegraEdicao().chave(QStringLiteral("ID_REGIAO")));
    r.aplicar(tblPaises, RegraEdicao().chave(QStringLiteral("ID_PAIS")));
    r.aplicar(tblEstados, RegraEdicao().chave(QStringLiteral("ID_ESTADO")));
    r.aplicar(tblCidades, RegraEdicao().chave(QStringLiteral("ID_CIDADE")));
    r.aplicar(tblBairros, RegraEdicao().chave(QStringLiteral("ID_BAIRRO")));

    r.aplicar(tblConfiguracao, RegraEdicao().chave(QStringLiteral("ID_CONFIGURACAO")));
    // a person added here belongs to the list it was added to
    r.aplicar(tblAtendentes,
              RegraEdicao()
                  .chave(QStringLiteral("ID_FUNCIONARIO"))
                  .padrao(QStringLiteral("ID_FUNCAO"),
                          [this](DataSet &) {
                              // The function is read each time a row is added, not when the rule
                              // is built, so a configuration opened later still applies; while the
                              // configuration is closed, ID_FUNCAO stays null.
                              return tblConfiguracao.isActive()
                                         ? tblConfiguracao.fieldByName(QStringLiteral("ID_FUNCAO_ATENDENTE")).value()
                                         : QVariant();
                          })
                  .padrao(QStringLiteral("TP_SITUACAO"), ativo));

    // Only the prospects carry agora, on DT_CADASTRO, beside their key and TP_SITUACAO.
    r.aplicar(tblPotenciais, RegraEdicao()
                                 .chave(QStringLiteral("ID_POTENCIAL"))
                                 .padrao(QStringLiteral("TP_SITUACAO"), ativo)
                                 .agora(QStringLiteral("DT_CADASTRO")));
    // Contacts carry salvaMestre but not historico.
    r.aplicar(tblPotenciaisContatos, RegraEdicao().chave(QStringLiteral("ID_CONTATO")).salvaMestre());
    // All three history lists share this shape: key ID_HISTORICO, with historico and salvaMestre.
    r.aplicar(tblPotenciaisHistorico, RegraEdicao().chave(QStringLiteral("ID_HISTORICO")).historico().salvaMestre());

    r.aplicar(tblClientesHistorico, RegraEdicao().chave(QStringLiteral("ID_HISTORICO")).historico().salvaMestre());
    r.aplicar(tblFornecedoresHistorico, RegraEdicao().chave(QStringLiteral("ID_HISTORICO")).historico().salvaMestre());
}
