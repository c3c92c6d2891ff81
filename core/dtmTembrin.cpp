/*
 * Defines the datasets of the attendance, work-order, plan and telecom-invoice tables and the
 * rules that keep their rows consistent. Most datasets are details of the client list of
 * dtmOrvanel or of one another, linked by an ID field. The constructor builds them in a fixed
 * order: datasets, then display formats, lookups and calculated fields, then editing rules through
 * m_regras, then the order and invoice handlers. DataModuleCreate is called afterwards to seed
 * empty tables, fill the single configuration row and read sistema.ini. The first instance built
 * becomes the global dtmTembrin, and the default constructor shares dtmSistema's connection.
 */
#include "dtmTembrin.h"
#include "db/Atalhos.h"
#include "ChavesCarimbos.h"
#include "FuncoesGerais.h"
#include "MD5.h"
#include "ModuloDados.h"
#include "Relogio.h"
#include "db/Abort.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "settings/IniFile.h"
#include <QDir>
#include <cmath>

// Set by the first instance constructed and cleared only by that same instance's destructor, so
// later instances (on other connections) never replace it.
TdtmTembrin *dtmTembrin = nullptr;

namespace {
using ModuloDados::definir;
using ModuloDados::formato;
using ModuloDados::usuarioDoSistema;
using Atalhos::Texto;
// Letters written to TP_SITUACAO: Aberto for open rows, Encerrado for closed ones, and Cancelado,
// which only the work-order rules test.
const QString Aberto = QStringLiteral("A");
const QString Encerrado = QStringLiteral("E");
const QString Cancelado = QStringLiteral("X");

// Field names here are plain ASCII literals, so a Latin-1 conversion gives the exact name.
QString n(const char *campo)
{
    return QString::fromLatin1(campo);
}

// The value of the named field in the dataset's current row, as a QVariant that is null when the
// field is.
QVariant valorCampo(const DataSet &ds, const char *campo)
{
    return ds.fieldByName(n(campo)).value();
}

using Atalhos::definirValor;

using Atalhos::pesquisa;

// A date-time read as the old platform's zero date counts as empty.
bool dataVazia(const Field &f)
{
    // A null field, an invalid date-time or any date up to 30 Dec 1899 is empty; so a stored
    // 1899-12-30 00:00 reads as empty.
    return f.isNull() || !f.asDateTime().isValid() || f.asDateTime().date() <= QDate(1899, 12, 30);
}

// ---- seed rows --------------------------------------------------------------------------

struct TipoAtendimento {
    int id;
    const char *codigo;
    const char *descricao;
};
// The seed rows carry fixed IDs because Servicos[].tipo refers to them by number, e.g. 2 for the
// disconnection jobs. The row with code "02" is also the one whose attendances beforePost closes
// at once.
const TipoAtendimento TiposAtendimento[] = {
    {1, "01", "Informações ou esclarecimentos"},
    {2, "02", "Desativação do serviço"},
    {3, "03", "Erro em cobrança"},
    {4, "04", "Interrupção de sinal"},
    {5, "05", "Solicitação de reparo"},
    {6, "06", "Instalação de serviço"},
    {7, "07", "Reclamação de conteúdo da programação"},
    {8, "08", "Reclamação indevida"},
    {9, "09", "Solicitação de serviço"},
    {10, "10", "Outras reclamações"},
    {11, "11", "Recebimento de Cobrança"},
};

// Seeded by description only; their ID_AREA comes from the key rule installed on
// tblAreasAtendimento.
const char *const Areas[] = {"SAC", "Gerência", "Cobrança", "Técnica"};

struct Servico {
    const char *descricao;
    int tipo;              // 0: none
    const char *flags;     // "CAMPO=V CAMPO=V"
    double valor;          // 0: the default
};
// The job name "DESCONEXÃO CANCELAMENT0 INTERNET" is written with a digit
// zero, as the installed databases have it.
const Servico Servicos[] = {
    {"ALTERAÇÃO CONTRATUAL", 9, "", 0},
    {"CHUVISCOS", 5, "", 0},
    {"COLOCAR TRAP", 0, "", 0},
    {"CONEXÃO MUDANÇA DE ENDEREÇO", 9, "TP_ASSINANTE=A TP_INSTALACAO=T TP_CONTRATO=A TP_CONEXAO=S TP_ENDERECO_NOVO=S", 50.00},
    {"DESCONEXÃO CANCELAMENTO", 2, "TP_ASSINANTE=I TP_INSTALACAO=T TP_CONTRATO=X TP_ALTERACAO=A TP_DESCONEXAO=S", 0},
    {"DESCONEXÃO CANCELAMENT0 INTERNET", 2, "TP_INSTALACAO=I TP_CONTRATO=X TP_ALTERACAO=A TP_DESCONEXAO=S", 0},
    {"DESCONEXÃO FALTA DE PAGAMENTO", 0, "TP_ASSINANTE=B TP_INSTALACAO=T TP_CONTRATO=C TP_DESCONEXAO=S", 0},
    {"DESCONEXÃO MUDANÇA DE ENDEREÇO", 9, "TP_ASSINANTE=I TP_INSTALACAO=T TP_CONTRATO=I TP_ALTERACAO=A TP_DESCONEXAO=S", 0},
    {"DESCONEXÃO TEMPORÁRIA", 9, "TP_ASSINANTE=I TP_INSTALACAO=T TP_CONTRATO=I TP_ALTERACAO=A TP_DESCONEXAO=S", 0},
    {"INSTALAÇÃO TV", 6, "TP_ASSINANTE=A TP_INSTALACAO=C TP_CONTRATO=A TP_CONEXAO=S", 0},
    {"INSTALAÇÃO INTERNET", 6, "TP_ASSINANTE=A TP_INSTALACAO=I TP_CONTRATO=A TP_CONEXAO=S", 0},
    {"INSTALAÇÃO PONTO ADICIONAL", 9, "TP_INSTALACAO=C TP_ADICIONAL=S", 50.00},
    {"MUDANÇA DE PACOTE TV", 9, "TP_INSTALACAO=C TP_CONTRATO=A TP_PLANO_ATUAL=S TP_PLANO_NOVO=S", 0},
    {"MUDANÇA DE PACOTE INTERNET", 9, "TP_INSTALACAO=I TP_CONTRATO=A TP_PLANO_ATUAL=S TP_PLANO_NOVO=S", 0},
    {"MUDANÇA PONTO INTERNO TV", 9, "", 25.00},
    {"MUDANÇA PONTO INTERNO INTERNET", 9, "", 25.00},
    {"RECLAMAÇÕES VARIADAS", 5, "", 0},
    {"RECLAMAÇÕES DECODIFICADOR", 5, "", 0},
    {"RECLAMAÇÕES INTERNET", 5, "", 0},
    {"RECONEXÃO", 9, "TP_ASSINANTE=A TP_INSTALACAO=T TP_CONTRATO=A", 20.00},
    {"RECONEXÃO PAGAMENTO", 9, "TP_ASSINANTE=A TP_INSTALACAO=T TP_CONTRATO=A", 20.00},
    {"REINSTALAÇÃO", 0, "TP_INSTALACAO=T", 0},
    {"SEM SINAL", 5, "", 0},
    {"SINTONIA", 9, "TP_INSTALACAO=C", 5.00},
    {"VISTORIA", 0, "", 0},
};

// Every new job gets "N" in each of these fields through the tblServicos rule; semear then
// overwrites some of them from a seed row's flag pairs.
const char *const FlagsNao[] = {"TP_ASSINANTE",      "TP_INSTALACAO",    "TP_CONTRATO",    "TP_CONEXAO",
                                "TP_DESCONEXAO",     "TP_ENDERECO_ATUAL", "TP_ENDERECO_NOVO", "TP_PLANO_ATUAL",
                                "TP_PLANO_NOVO",     "TP_PARCELADO",     "TP_ADICIONAL"};

// Digits of a document, zeros on the left to `largura`, the last `largura`
// kept when longer.
QString ajustar(const QString &texto, int largura)
{
    QString t = texto;
    // Keeps the last digits when too long, pads with zeros otherwise: "123" at width 14 gives
    // "00000000000123", and a 15-digit text at width 14 drops its first digit.
    if (t.size() > largura) return t.right(largura);
    return t.rightJustified(largura, u'0');
}

// An amount as its rounded cents in 13 digits, of which the last 12 remain.
QString centavos(Currency v)
{
    // Cents rounded half away from zero, padded to 13 digits, last 12 kept: 12.34 gives 1234, then
    // "0000000001234", then "000000001234". A 13-digit cent amount loses its leading digit.
    const qint64 c = std::llround(v.toDouble() * 100.0);
    return QString::number(c).rightJustified(13, u'0').right(12);
}
}

// Fixed-width fields in order: document 14, number 9, total, base and ICMS at 12 each, date 8,
// then the company CNPJ digits at whatever length they have. The document is the CPF for type "F",
// the CNPJ for "J", and otherwise empty, which pads to 14 zeros.
QString TextoChaveNota(const DadosChaveNota &d)
{
    QString documento;
    if (d.tipoCliente == QLatin1String("F")) documento = SomenteNumeros(d.cpf);
    else if (d.tipoCliente == QLatin1String("J")) documento = SomenteNumeros(d.cnpj);
    return ajustar(documento, 14) + ajustar(d.numero.trimmed(), 9) + centavos(d.total) + centavos(d.baseCalculo)
           + centavos(d.icms) + d.emissao.toString(QStringLiteral("yyyyMMdd")) + SomenteNumeros(d.cnpjEmpresa);
}

QString ChaveNota(const DadosChaveNota &d)
{
    // The MD5 of that text in upper-case hex, always 32 characters, which matches the width of the
    // calculated field CD_CHAVE.
    return TextoHexMD5(GerarMD5(TextoChaveNota(d))).toUpper();
}

// ---- construction ----------------------------------------------------------------------------

TdtmTembrin::TdtmTembrin(QObject *parent) : TdtmTembrin(dtmSistema->IBODatabase(), *dtmOrvanel, {}, parent) {}

// The user function is passed to the editing rules through usuarioDoSistema. The one-argument
// constructor calls this with dtmSistema's connection, *dtmOrvanel and an empty function, so both
// globals must already exist when it runs.
TdtmTembrin::TdtmTembrin(Connection &conexao, TdtmOrvanel &orvanel, std::function<int()> idUsuario, QObject *parent)
    : QObject(parent), m_conexao(conexao), m_orvanel(orvanel),
      m_regras(QStringLiteral("TdtmTembrin"), conexao, usuarioDoSistema(std::move(idUsuario)))
{
    setObjectName(QStringLiteral("dtmTembrin"));
    // criarCampos, instalarRegras and the order and invoice installers all attach to datasets
    // defined here, so this step has to come first.
    criarDataSets(orvanel);
    criarCampos();
    instalarRegras(orvanel);
    instalarOrdens();
    instalarNotas();
    // Only the first instance becomes the program-wide pointer; a later one built on another
    // connection leaves it as it is.
    if (!dtmTembrin) dtmTembrin = this;
}

TdtmTembrin::~TdtmTembrin()
{
    // Clears the global only when it points here, so destroying a second instance leaves the first
    // one reachable.
    if (dtmTembrin == this) dtmTembrin = nullptr;
}

QDateTime TdtmTembrin::DataHoraServidor() const
{
    // The clock is chosen in order: an injected function (m_relogioServidor) first, then
    // dtmSistema's own server time when this module shares its connection.
    if (m_relogioServidor) return m_relogioServidor();
    if (dtmSistema && &dtmSistema->IBODatabase() == &m_conexao) return dtmSistema->DataHoraServidor();
    // Otherwise the database is asked for its timestamp, and the local Relogio::Agora is used when
    // the answer is missing or not a valid date-time.
    const QVariant v = m_conexao.scalar(QStringLiteral("SELECT CURRENT_TIMESTAMP FROM RDB$DATABASE"));
    return v.isValid() && v.toDateTime().isValid() ? v.toDateTime() : Relogio::Agora();
}

// ---- datasets -----------------------------------------------------------------------------------

void TdtmTembrin::criarDataSets(TdtmOrvanel &orvanel)
{
    Connection &c = m_conexao;
    // The parameter list for details of the client list: setMasterSource matches each :ID_CLIENTE
    // parameter with the field of the same name in orvanel.tblClientes.
    const QStringList cliente{QStringLiteral("ID_CLIENTE")};

    definir(tblConfiguracao, c, "tblConfiguracao", "TBN_CONFIGURACAO", QStringLiteral("SELECT * FROM TBN_CONFIGURACAO"));

    definir(tblContratos, c, "tblContratos", "TBN_CONTRATOS",
            QStringLiteral("SELECT * FROM TBN_CONTRATOS WHERE ID_CLIENTE = :ID_CLIENTE ORDER BY CD_CONTRATO"));
    tblContratos.setMasterSource(&orvanel.tblClientes, cliente);
    definir(tblContratosReajustes, c, "tblContratosReajustes", "TBN_CONTRATOS_REAJUSTES",
            QStringLiteral("SELECT * FROM TBN_CONTRATOS_REAJUSTES WHERE ID_CONTRATO = :ID_CONTRATO ORDER BY DT_REFERENCIA"));
    tblContratosReajustes.setMasterSource(&tblContratos, QStringList{QStringLiteral("ID_CONTRATO")});

    definir(tblPlanos, c, "tblPlanos", "TBN_PLANOS", QStringLiteral("SELECT * FROM TBN_PLANOS ORDER BY CD_PLANO"));
    definir(tblPlanosValores, c, "tblPlanosValores", "TBN_PLANOS_VALORES",
            QStringLiteral("SELECT * FROM TBN_PLANOS_VALORES WHERE ID_PLANO = :ID_PLANO ORDER BY DT_REFERENCIA"));
    tblPlanosValores.setMasterSource(&tblPlanos, QStringList{QStringLiteral("ID_PLANO")});
    definir(tblServicos, c, "tblServicos", "TBN_SERVICOS", QStringLiteral("SELECT * FROM TBN_SERVICOS ORDER BY TX_DESCRICAO"));

    // rows with a code first, by code, then those without one by description
    definir(tblTiposAtendimento, c, "tblTiposAtendimento", "TBN_TIPOSATENDIMENTO",
            QStringLiteral("SELECT * FROM TBN_TIPOSATENDIMENTO ORDER BY IIF(CD_TIPOATENDIMENTO IS NULL, 1, 0), "
                           "CD_TIPOATENDIMENTO, TX_DESCRICAO"));
    definir(tblAreasAtendimento, c, "tblAreasAtendimento", "TBN_AREAS", QStringLiteral("SELECT * FROM TBN_AREAS ORDER BY TX_DESCRICAO"));
    definir(tblAtendimentos, c, "tblAtendimentos", "TBN_ATENDIMENTOS",
            QStringLiteral("SELECT * FROM TBN_ATENDIMENTOS WHERE ID_CLIENTE = :ID_CLIENTE ORDER BY DT_INICIO"));
    tblAtendimentos.setMasterSource(&orvanel.tblClientes, cliente);
    definir(tblComentarios, c, "tblComentarios", "TBN_COMENTARIOS",
            QStringLiteral("SELECT * FROM TBN_COMENTARIOS WHERE ID_ATENDIMENTO = :ID_ATENDIMENTO ORDER BY DT_COMENTARIO"));
    tblComentarios.setMasterSource(&tblAtendimentos, QStringList{QStringLiteral("ID_ATENDIMENTO")});
    definir(tblHistorico, c, "tblHistorico", "TBN_HISTORICO", QStringLiteral("SELECT * FROM TBN_HISTORICO ORDER BY DT_REFERENCIA"));
    definir(tblInterrupcoes, c, "tblInterrupcoes", "TBN_INTERRUPCOES",
            QStringLiteral("SELECT * FROM TBN_INTERRUPCOES ORDER BY DT_INICIO"));
    // The same table as tblInterrupcoes, limited to the interruptions that have no DT_TERMINO yet.
    definir(tblInterrupcoesAtuais, c, "tblInterrupcoesAtuais", "TBN_INTERRUPCOES",
            QStringLiteral("SELECT * FROM TBN_INTERRUPCOES WHERE DT_TERMINO IS NULL ORDER BY DT_INICIO"));
    // the attendance a work order closes when it is not among the client's
    definir(m_atendimentoOrdem, c, "qryAtendimentoOrdem", "TBN_ATENDIMENTOS",
            QStringLiteral("SELECT * FROM TBN_ATENDIMENTOS WHERE ID_ATENDIMENTO = :ID_ATENDIMENTO"));

    // Newest orders first; ID_ORDEM DESC orders those that share an emission date-time.
    definir(tblOrdens, c, "tblOrdens", "TBN_ORDENS",
            QStringLiteral("SELECT * FROM TBN_ORDENS WHERE ID_CLIENTE = :ID_CLIENTE ORDER BY DT_EMISSAO DESC, ID_ORDEM DESC"));
    tblOrdens.setMasterSource(&orvanel.tblClientes, cliente);
    definir(tblObservacoes, c, "tblObservacoes", "TBN_OBSERVACOES",
            QStringLiteral("SELECT * FROM TBN_OBSERVACOES WHERE ID_CLIENTE = :ID_CLIENTE ORDER BY ID_OBSERVACAO DESC"));
    tblObservacoes.setMasterSource(&orvanel.tblClientes, cliente);
    definir(tblAjustes, c, "tblAjustes", "TBN_AJUSTES",
            QStringLiteral("SELECT * FROM TBN_AJUSTES WHERE ID_CLIENTE = :ID_CLIENTE ORDER BY DT_REFERENCIA"));
    tblAjustes.setMasterSource(&orvanel.tblClientes, cliente);

    definir(tblCancelamentos, c, "tblCancelamentos", "TBN_CANCELAMENTOS",
            QStringLiteral("SELECT * FROM TBN_CANCELAMENTOS ORDER BY TX_DESCRICAO"));
    definir(tblAtendentes, c, "tblAtendentes", "TBN_ATENDENTES", QStringLiteral("SELECT * FROM TBN_ATENDENTES ORDER BY TX_NOME"));
    definir(tblModems, c, "tblModems", "TBN_MODEMS", QStringLiteral("SELECT * FROM TBN_MODEMS ORDER BY TX_DESCRICAO"));
    definir(tblTecnicos, c, "tblTecnicos", "TBN_TECNICOS", QStringLiteral("SELECT * FROM TBN_TECNICOS ORDER BY TX_NOME"));
    definir(tblVendedores, c, "tblVendedores", "TBN_VENDEDORES", QStringLiteral("SELECT * FROM TBN_VENDEDORES ORDER BY TX_NOME"));
    // Reads the same table as tblVendedores; its own key and default rule are installed in
    // instalarRegras.
    definir(tblCaixas, c, "tblCaixas", "TBN_VENDEDORES", QStringLiteral("SELECT * FROM TBN_VENDEDORES ORDER BY TX_NOME"));
    definir(tblGrupos, c, "tblGrupos", "TBN_GRUPOS", QStringLiteral("SELECT * FROM TBN_GRUPOS ORDER BY TX_DESCRICAO"));
    definir(tblCondominios, c, "tblCondominios", "TBN_CONDOMINIOS",
            QStringLiteral("SELECT * FROM TBN_CONDOMINIOS ORDER BY TX_DESCRICAO"));
    definir(tblTrabalhos, c, "tblTrabalhos", "TBN_TRABALHOS", QStringLiteral("SELECT * FROM TBN_TRABALHOS ORDER BY TX_DESCRICAO"));

    // Newest invoices first; ID_NOTA breaks ties on the same emission date.
    definir(tblNotas, c, "tblNotas", "TBN_NOTAS",
            QStringLiteral("SELECT * FROM TBN_NOTAS WHERE ID_CLIENTE = :ID_CLIENTE ORDER BY DT_EMISSAO DESC, ID_NOTA DESC"));
    tblNotas.setMasterSource(&orvanel.tblClientes, cliente);
    definir(tblNotasItens, c, "tblNotasItens", "TBN_NOTAS_ITENS",
            QStringLiteral("SELECT * FROM TBN_NOTAS_ITENS WHERE ID_NOTA = :ID_NOTA ORDER BY ID_ITEM"));
    tblNotasItens.setMasterSource(&tblNotas, QStringList{QStringLiteral("ID_NOTA")});

    // ID and name of each user, used as the source of the TX_USUARIO lookup on observations; it is
    // opened in DataModuleCreate.
    definir(m_usuarios, c, "qryUsuarios", "SIS_USUARIOS", QStringLiteral("SELECT ID_USUARIO, TX_NOME FROM SIS_USUARIOS"));
    m_usuarios.setReadOnly(true);
}

void TdtmTembrin::criarCampos()
{
    // Display formats only; the stored values stay as they are.
    formato(tblConfiguracao, "PR_NFE_ICMS_ALIQUOTA", "0.000%");
    formato(tblConfiguracao, "PR_RATEIO_TV", "0.00");
    formato(tblConfiguracao, "PR_RATEIO_NET", "0.00");
    formato(tblPlanos, "NR_VELOCIDADE", "0.000");
    for (const char *campo : {"DT_INICIO", "DT_AGENDAMENTO", "DT_ATENDIMENTO", "DT_TERMINO"})
        formato(tblAtendimentos, campo, "dd/mm/yy hh:nn");
    for (DataSet *d : {&tblInterrupcoes, &tblInterrupcoesAtuais}) {
        formato(*d, "DT_INICIO", "dd/mm/yyyy hh:nn");
        formato(*d, "DT_TERMINO", "dd/mm/yyyy hh:nn");
    }
    formato(tblNotasItens, "PR_ICMS", "0.00");

    // lookups
    pesquisa(tblContratos, "TX_PLANO", "ID_PLANO", tblPlanos, "ID_PLANO", "TX_DESCRICAO");
    pesquisa(tblContratos, "TP_INSTALACAO", "ID_PLANO", tblPlanos, "ID_PLANO", "TP_INSTALACAO");
    pesquisa(tblAtendimentos, "TX_TIPOATENDIMENTO", "ID_TIPOATENDIMENTO", tblTiposAtendimento, "ID_TIPOATENDIMENTO",
             "TX_DESCRICAO");
    pesquisa(tblAtendimentos, "TX_AREA", "ID_AREA", tblAreasAtendimento, "ID_AREA", "TX_DESCRICAO");
    pesquisa(tblOrdens, "TX_SERVICO", "ID_SERVICO", tblServicos, "ID_SERVICO", "TX_DESCRICAO");
    pesquisa(tblOrdens, "TX_ATENDENTE", "ID_ATENDENTE", tblAtendentes, "ID_ATENDENTE", "TX_NOME");
    pesquisa(tblOrdens, "TX_PLANO_ATUAL", "ID_PLANO_ATUAL", tblPlanos, "ID_PLANO", "TX_DESCRICAO");
    pesquisa(tblObservacoes, "TX_USUARIO", "ID_USUARIO", m_usuarios, "ID_USUARIO", "TX_NOME");

    // calculated
    tblPlanos.addCalculatedField(QStringLiteral("TX_DESCRICAO_COMPLETA"), Texto, 60);
    // For CD_PLANO 12, TX_DESCRICAO "Básico" and VL_PLANO 89.9 the text is "12 - Básico - R$
    // 89,90": two decimals, with the point swapped for a comma.
    tblPlanos.addCalcFieldsRule([](DataSet &d) {
        const QString valorPlano = QString::number(d.fieldByName(QStringLiteral("VL_PLANO")).asFloat(), 'f', 2)
                                       .replace(u'.', u',');
        d.fieldByName(QStringLiteral("TX_DESCRICAO_COMPLETA"))
            .setAsString(valorCampo(d, "CD_PLANO").toString() + QStringLiteral(" - ") + valorCampo(d, "TX_DESCRICAO").toString()
                         + QStringLiteral(" - R$ ") + valorPlano);
    });

    tblObservacoes.addCalculatedField(QStringLiteral("TX_LINHA_1"), Texto, 75);
    // An 80-character note becomes its first 60 characters plus "..." (63 in all, inside the width
    // of 75); a note of 60 or fewer is kept whole.
    tblObservacoes.addCalcFieldsRule([](DataSet &d) {
        const QString nota = valorCampo(d, "TX_OBSERVACAO").toString();
        d.fieldByName(QStringLiteral("TX_LINHA_1"))
            .setAsString(nota.size() > 60 ? nota.left(60) + QStringLiteral("...") : nota);
    });

    // the split of a bill: each share sets the other, never both at once
    Field &tv = tblConfiguracao.addDataField(QStringLiteral("PR_RATEIO_TV"));
    Field &net = tblConfiguracao.addDataField(QStringLiteral("PR_RATEIO_NET"));
    // Sets the other share to 100 minus the integer part of this one: TV 30.7 gives NET 70. The
    // destination's own handler is removed while it is set, so it cannot fire back, and restored
    // afterwards. A null source leaves the other share untouched.
    auto complemento = [](Field &origem, Field &destino, const std::function<void(Field &)> &regraDestino) {
        if (origem.isNull()) return;
        destino.onChange = nullptr;
        destino.setAsFloat(100.0 - std::trunc(origem.asFloat()));
        destino.onChange = regraDestino;
    };
    // Each rule has to restore the other's handler, so both live in shared functions that capture
    // each other; the fields then receive copies of them.
    auto regraNet = std::make_shared<std::function<void(Field &)>>();
    auto regraTv = std::make_shared<std::function<void(Field &)>>();
    *regraNet = [&tv, regraTv, complemento](Field &f) { complemento(f, tv, *regraTv); };
    *regraTv = [&net, regraNet, complemento](Field &f) { complemento(f, net, *regraNet); };
    net.onChange = *regraNet;
    tv.onChange = *regraTv;
}

void TdtmTembrin::instalarRegras(TdtmOrvanel &orvanel)
{
    RegrasEdicao &r = m_regras;
    // A rule whose key field is the given one; the defaults and numbering below are chained onto
    // it.
    const auto chave = [](const char *campo) { return RegraEdicao().chave(n(campo)); };

    // one row, key 1, written by the creation handler
    r.aplicar(tblConfiguracao, RegraEdicao());

    // Contracts name the client list as their master through salvaMestre, and new contracts start
    // with one point and situation "P".
    r.aplicar(tblContratos, chave("ID_CONTRATO")
                                .salvaMestre(&orvanel.tblClientes)
                                .padrao(QStringLiteral("NR_PONTOS"), QVariant(1))
                                .padrao(QStringLiteral("TP_SITUACAO"), QStringLiteral("P")));
    // New plans start as "C" installations and open, and CD_PLANO gets the numbering rule over
    // TBN_PLANOS.
    r.aplicar(tblPlanos, chave("ID_PLANO")
                             .padrao(QStringLiteral("TP_INSTALACAO"), QStringLiteral("C"))
                             .padrao(QStringLiteral("TP_SITUACAO"), Aberto)
                             .numero(ModoNumero::Preencher, QStringLiteral("CD_PLANO"), QStringLiteral("TBN_PLANOS")));
    r.aplicar(tblPlanosValores, chave("ID_VALOR").salvaMestre());

    // These lists only key their rows and start each new row open.
    r.aplicar(tblCancelamentos, chave("ID_CANCELAMENTO").padrao(QStringLiteral("TP_SITUACAO"), Aberto));
    r.aplicar(tblAtendentes, chave("ID_ATENDENTE").padrao(QStringLiteral("TP_SITUACAO"), Aberto));
    r.aplicar(tblModems, chave("ID_MODEM").padrao(QStringLiteral("TP_SITUACAO"), Aberto));
    r.aplicar(tblTecnicos, chave("ID_TECNICO").padrao(QStringLiteral("TP_SITUACAO"), Aberto));
    r.aplicar(tblVendedores, chave("ID_VENDEDOR").padrao(QStringLiteral("TP_SITUACAO"), Aberto));
    r.aplicar(tblCaixas, chave("ID_VENDEDOR").padrao(QStringLiteral("TP_SITUACAO"), Aberto));
    r.aplicar(tblGrupos, chave("ID_GRUPO").padrao(QStringLiteral("TP_SITUACAO"), Aberto));
    r.aplicar(tblCondominios, chave("ID_CONDOMINIO").padrao(QStringLiteral("TP_SITUACAO"), Aberto));
    r.aplicar(tblTrabalhos, chave("ID_TRABALHO").padrao(QStringLiteral("TP_SITUACAO"), Aberto));

    r.aplicar(tblContratosReajustes, chave("ID_ITEM"));
    r.aplicar(tblTiposAtendimento, chave("ID_TIPOATENDIMENTO"));
    r.aplicar(tblAreasAtendimento, chave("ID_AREA"));
    r.aplicar(tblInterrupcoes, chave("ID_INTERRUPCAO"));
    // The table is given explicitly here, as it also is for the two attendance datasets; each of
    // them reads a table that another dataset here reads too.
    r.aplicar(tblInterrupcoesAtuais, RegraEdicao().chave(QStringLiteral("ID_INTERRUPCAO"), QStringLiteral("TBN_INTERRUPCOES")));
    r.aplicar(tblComentarios, chave("ID_COMENTARIO"));
    r.aplicar(tblHistorico, chave("ID_HISTORICO"));
    r.aplicar(tblObservacoes, chave("ID_OBSERVACAO"));
    r.aplicar(tblAjustes, chave("ID_AJUSTE").salvaMestre(&orvanel.tblClientes));

    // job defaults: every new job, the seed rows included
    RegraEdicao servico = chave("ID_SERVICO")
                              .padrao(QStringLiteral("TP_SITUACAO"), Aberto)
                              .padrao(QStringLiteral("TP_ALTERACAO"), Encerrado);
    // Every flag defaults to "N", and TP_ALTERACAO to the same letter as Encerrado.
    for (const char *flag : FlagsNao) servico.padrao(n(flag), QStringLiteral("N"));
    servico.padrao(QStringLiteral("VL_SERVICO"), QVariant(0.0)).padrao(QStringLiteral("NR_PARCELAS"), QVariant(0));
    r.aplicar(tblServicos, servico);

    // The same rules go on both datasets, so an attendance closed through m_atendimentoOrdem is
    // treated as one edited on the client's list.
    instalarAtendimento(tblAtendimentos);
    instalarAtendimento(m_atendimentoOrdem);
}

// The attendance rules, on the client's list and on the row a work order closes.
void TdtmTembrin::instalarAtendimento(DataSet &ds)
{
    m_regras.aplicar(ds, RegraEdicao().chave(QStringLiteral("ID_ATENDIMENTO"), QStringLiteral("TBN_ATENDIMENTOS")));
    // A single reading of the server clock supplies both the protocol's day and DT_INICIO.
    // ID_CLIENTE is whatever the new row already holds; when it is null the protocol is drawn
    // under an empty kind of client. An empty protocol calls Abort before any field is set.
    ds.addAfterInsertRule([this](DataSet &d) {
        // one reading of the server's clock gives the protocol and the start
        const QDateTime servidor = DataHoraServidor();
        QVariant cliente = valorCampo(d, "ID_CLIENTE");
        const QString protocolo = GerarProtocoloAtendimentoEm(cliente, servidor.date());
        if (protocolo.isEmpty()) Abort();
        definirValor(d, "CD_PROTOCOLO", protocolo);
        definirValor(d, "DT_INICIO", servidor);
        definirValor(d, "ID_USUARIO_ABERTURA", m_regras.idUsuario());
        definirValor(d, "TP_SITUACAO", Aberto);
        definirValor(d, "TP_FOCUS", QStringLiteral("N"));
    });
    // An empty DT_TERMINO makes the row open and clears its closing user. A termination date on a
    // row that is still open closes it under the current user. A row that is already closed keeps
    // the user it has.
    ds.beforePost = [this](DataSet &d) {
        Field &termino = d.fieldByName(QStringLiteral("DT_TERMINO"));
        Field &situacao = d.fieldByName(QStringLiteral("TP_SITUACAO"));
        if (dataVazia(termino)) {
            situacao.setAsString(Aberto);
            d.fieldByName(QStringLiteral("ID_USUARIO_ENCERRAMENTO")).clear();
        } else if (situacao.asString() == Aberto) {
            situacao.setAsString(Encerrado);
            definirValor(d, "ID_USUARIO_ENCERRAMENTO", m_regras.idUsuario());
        }
        // a deactivation is closed at once: the attendance's own type decides
        const QVariant tipo = valorCampo(d, "ID_TIPOATENDIMENTO");
        // Rows still without an end date look up their type's code, trimmed. Code "02" closes the
        // row at the server's time.
        if (!tipo.isNull() && dataVazia(termino)) {
            const QString codigo = m_conexao
                                       .scalar(QStringLiteral("SELECT CD_TIPOATENDIMENTO FROM TBN_TIPOSATENDIMENTO "
                                                              "WHERE ID_TIPOATENDIMENTO = ?"),
                                               {tipo})
                                       .toString()
                                       .trimmed();
            if (codigo == QLatin1String("02")) {
                QDateTime agora = DataHoraServidor();
                // Drops seconds and milliseconds: 14:37:52.310 is stored as 14:37:00.
                agora.setTime(QTime(agora.time().hour(), agora.time().minute()));
                termino.setAsDateTime(agora);
                situacao.setAsString(Encerrado);
            }
        }
        // A closed row gets DT_ATENDIMENTO as the later of its start and its scheduled time: start
        // 10:00 with scheduled 14:00 gives 14:00, scheduled 09:00 gives 10:00, and no scheduled
        // time gives the start.
        if (situacao.asString() == Encerrado) {
            const Field &inicio = d.fieldByName(QStringLiteral("DT_INICIO"));
            const Field &agendamento = d.fieldByName(QStringLiteral("DT_AGENDAMENTO"));
            if (dataVazia(agendamento) || inicio.asDateTime() >= agendamento.asDateTime())
                definirValor(d, "DT_ATENDIMENTO", inicio.value());
            else
                definirValor(d, "DT_ATENDIMENTO", agendamento.value());
        }
    };
}

// ---- protocol numbers ------------------------------------------------------------------------

QString TdtmTembrin::tipoCadastro(const QVariant &idCliente)
{
    // The first character of the client's TP_CADASTRO, trimmed. It is empty for a null ID and for
    // a client the query does not find.
    if (idCliente.isNull()) return {};
    return m_conexao.scalar(QStringLiteral("SELECT TP_CADASTRO FROM ORV_CLIENTES WHERE ID_CLIENTE = ?"), {idCliente})
        .toString()
        .trimmed()
        .left(1);
}

QString TdtmTembrin::GerarProtocoloAtendimento(const QVariant &idCliente)
{
    QVariant cliente = idCliente;
    // With no client given, the current row of the open client list is used; the day comes from
    // the server clock.
    if (cliente.isNull() && m_orvanel.tblClientes.isActive()) cliente = valorCampo(m_orvanel.tblClientes, "ID_CLIENTE");
    return GerarProtocoloAtendimentoEm(cliente, DataHoraServidor().date());
}

// A protocol is the day as yyyyMMdd followed by a per-day, per-kind sequence padded to 4 digits,
// so sequence 7 ends in "0007" (12 characters). A sequence above 9999 is not cut, so the text gets
// longer.
QString TdtmTembrin::GerarProtocoloAtendimentoEm(const QVariant &idCliente, const QDate &dia)
{
    const QString tipo = tipoCadastro(idCliente);
    int sequencia = 0;
    // The whole draw runs through RepetirNoLado on the connection named lado, and it is repeated
    // when the function returns an error.
    const bool ok = Chaves::RepetirNoLado(m_conexao, [&](Connection &lado) -> std::optional<DbError> {
        Chaves::ExecucaoLado u = Chaves::ExecutarNoLado(
            lado,
            QStringLiteral("UPDATE TBN_PROTOCOLOS SET NR_SEQUENCIA = NR_SEQUENCIA + 1 "
                           "WHERE DT_PROTOCOLO = ? AND TP_CADASTRO = ? RETURNING NR_SEQUENCIA"),
            {dia, tipo});
        if (!u.ok) return u.erro;
        // The usual case: the day's counter row exists and the UPDATE returns the incremented
        // value.
        if (u.temLinha && !u.valor.isNull()) {
            sequencia = u.valor.toInt();
            return std::nullopt;
        }
        // the day's first number for this kind follows the attendances kept
        Chaves::ExecucaoLado contagem = Chaves::ExecutarNoLado(
            lado,
            QStringLiteral("SELECT COUNT(*) FROM TBN_ATENDIMENTOS A JOIN ORV_CLIENTES C ON C.ID_CLIENTE = A.ID_CLIENTE "
                           "WHERE A.DT_INICIO >= ? AND A.DT_INICIO < ? AND COALESCE(C.TP_CADASTRO, '') = ?"),
            {QDateTime(dia, QTime(0, 0)), QDateTime(dia.addDays(1), QTime(0, 0)), tipo});
        if (!contagem.ok) return contagem.erro;
        // With no counter row yet, numbering continues after the attendances already kept for that
        // day and kind. For example, 3 such attendances give 4, which is inserted; the next call's
        // UPDATE then returns 5.
        const int proximo = contagem.valor.toInt() + 1;
        Chaves::ExecucaoLado i = Chaves::ExecutarNoLado(
            lado, QStringLiteral("INSERT INTO TBN_PROTOCOLOS (DT_PROTOCOLO, TP_CADASTRO, NR_SEQUENCIA) VALUES (?, ?, ?)"),
            {dia, tipo, proximo});
        if (!i.ok) return i.erro; // another computer created it: drawn again
        sequencia = proximo;
        return std::nullopt;
    });
    // A failed draw gives an empty protocol, which the attendance insert rule turns into Abort.
    if (!ok || sequencia <= 0) return {};
    return dia.toString(QStringLiteral("yyyyMMdd")) + QString::number(sequencia).rightJustified(4, u'0');
}

// ---- work orders ------------------------------------------------------------------------------

void TdtmTembrin::instalarOrdens()
{
    // The labels shown for each letter of TP_SITUACAO on work orders.
    const QMap<QString, QString> situacoes{{QStringLiteral("A"), QStringLiteral("Aguardando")},
                                           {QStringLiteral("I"), QStringLiteral("Impressa")},
                                           {QStringLiteral("E"), QStringLiteral("Encerrada")},
                                           {QStringLiteral("X"), QStringLiteral("Cancelada")}};
    // New orders start open, DT_EMISSAO is stamped through agora, and CD_ORDEM gets the numbering
    // rule over TBN_ORDENS.
    m_regras.aplicar(tblOrdens, RegraEdicao()
                                    .chave(QStringLiteral("ID_ORDEM"))
                                    .padrao(QStringLiteral("TP_SITUACAO"), Aberto)
                                    .agora(QStringLiteral("DT_EMISSAO"))
                                    .numero(ModoNumero::Preencher, QStringLiteral("CD_ORDEM"), QStringLiteral("TBN_ORDENS"))
                                    .situacoes(situacoes));

    // a cancelled order stays cancelled whatever its closing date
    tblOrdens.addDataField(QStringLiteral("DT_ENCERRAMENTO")).onChange = [](Field &f) {
        // A null closing date reopens the order and any date closes it; Cancelado is left alone.
        DataSet &d = *f.dataSet();
        Field &situacao = d.fieldByName(QStringLiteral("TP_SITUACAO"));
        if (situacao.asString() == Cancelado) return;
        situacao.setAsString(f.isNull() ? Aberto : Encerrado);
    };

    // The attendance is closed in the order's own transaction, once the
    // order's row is written: a refused order leaves the attendance open, and
    // a refused attendance undoes the order's write.
    tblOrdens.setTransactional(true);
    // The attendance is closed only for an order that has a closing date, is not cancelled and has
    // an attendance; a null ID_ATENDIMENTO reads as 0 and is skipped.
    tblOrdens.afterPost = [this](DataSet &d) {
        if (d.fieldByName(QStringLiteral("DT_ENCERRAMENTO")).isNull()) return;
        if (valorCampo(d, "TP_SITUACAO").toString() == Cancelado) return;
        if (valorCampo(d, "ID_ATENDIMENTO").toInt() == 0) return;
        fecharAtendimento(d);
    };

    tblOrdens.addCalculatedField(QStringLiteral("TP_INSTALACAO"), Texto, 1);
    // The installation letter comes from the plan of the order's contract, found in the client's
    // contracts and then read from TBN_PLANOS. Without a contract, it comes from ID_PLANO_ATUAL in
    // tblPlanos. When tblContratos is closed, the field stays empty. The contract path runs one
    // query for each row calculated.
    tblOrdens.addCalcFieldsRule([this](DataSet &d) {
        QString instalacao;
        if (tblContratos.isActive()) {
            const QVariant contrato = valorCampo(d, "ID_CONTRATO");
            const QVariant plano = contrato.isNull()
                                       ? QVariant()
                                       : tblContratos.lookup(QStringLiteral("ID_CONTRATO"), {contrato}, QStringLiteral("ID_PLANO"));
            if (plano.isValid() && !contrato.isNull()) {
                instalacao = m_conexao
                                 .scalar(QStringLiteral("SELECT TP_INSTALACAO FROM TBN_PLANOS WHERE ID_PLANO = ?"), {plano})
                                 .toString();
            } else if (tblPlanos.isActive() && !valorCampo(d, "ID_PLANO_ATUAL").isNull()) {
                instalacao = tblPlanos.lookup(QStringLiteral("ID_PLANO"), {valorCampo(d, "ID_PLANO_ATUAL")},
                                              QStringLiteral("TP_INSTALACAO")).toString();
            }
        }
        d.fieldByName(QStringLiteral("TP_INSTALACAO")).setAsString(instalacao);
    });
}

// Closing an order closes its attendance with the order's date and solution.
void TdtmTembrin::fecharAtendimento(DataSet &ordem)
{
    const QVariant id = valorCampo(ordem, "ID_ATENDIMENTO");
    DataSet *at = nullptr;
    // The row on the client's open list is preferred, so that screen sees the change. Otherwise
    // the attendance is read on its own by ID. When neither finds it, the order stays posted and
    // nothing else happens.
    if (tblAtendimentos.isActive() && tblAtendimentos.locate(QStringLiteral("ID_ATENDIMENTO"), id)) {
        at = &tblAtendimentos;
    } else {
        m_atendimentoOrdem.close();
        m_atendimentoOrdem.setParam(QStringLiteral("ID_ATENDIMENTO"), id);
        if (m_atendimentoOrdem.open() && !m_atendimentoOrdem.isEmpty()) at = &m_atendimentoOrdem;
    }
    if (!at) return;
    if (!at->edit()) Abort();
    // Cancels the pending edit before Abort, so the attendance dataset is not left in edit mode.
    const auto desistir = [at] {
        if (at->isEditing()) at->cancel();
        Abort();
    };
    const Field &agendamento = at->fieldByName(QStringLiteral("DT_AGENDAMENTO"));
    // The scheduled time is used when there is one, otherwise the start.
    definirValor(*at, "DT_ATENDIMENTO", dataVazia(agendamento) ? valorCampo(*at, "DT_INICIO") : agendamento.value());
    // DT_TERMINO is taken from the order only while the attendance is still open; an attendance
    // closed earlier keeps its own end date.
    if (valorCampo(*at, "TP_SITUACAO").toString() == Aberto) definirValor(*at, "DT_TERMINO", valorCampo(ordem, "DT_ENCERRAMENTO"));
    definirValor(*at, "TL_SOLUCAO", valorCampo(ordem, "TL_SOLUCAO"));
    definirValor(*at, "ID_USUARIO_ENCERRAMENTO", m_regras.idUsuario());
    definirValor(*at, "TP_SITUACAO", Encerrado);
    if (!at->post()) desistir();
    // The separate row is closed after use, and the client's list is refreshed so it shows the
    // attendance just closed.
    if (at == &m_atendimentoOrdem) {
        m_atendimentoOrdem.close();
        if (tblAtendimentos.isActive()) tblAtendimentos.refresh();
    }
}

// ---- telecom invoices ----------------------------------------------------------------------------

void TdtmTembrin::instalarNotas()
{
    // keys only: the invoices carry no stamps
    m_regras.aplicar(tblNotas, RegraEdicao().chave(QStringLiteral("ID_NOTA")).carimbo(Carimbo::Nenhum));
    // On insert, CD_NOTA comes from a counter named after the year and month of DT_EMISSAO, so
    // numbering restarts each month. An empty number is written as null, and a failed draw calls
    // Abort. Every post, inserts and edits alike, records the invoice's ID_NOTA in m_ultimaNota.
    tblNotas.beforePost = [this](DataSet &d) {
        if (d.state() == DataSetState::Insert) {
            const QString contador =
                QStringLiteral("TBN_NOTAS_") + d.fieldByName(QStringLiteral("DT_EMISSAO")).asDate().toString(QStringLiteral("yyMM"));
            bool ok = true;
            const QString numero = Chaves::GerarNumeracao(m_conexao, contador, m_regras.idUsuario(), &ok);
            if (!ok) Abort();
            definirValor(d, "CD_NOTA", numero.isEmpty() ? QVariant() : QVariant(numero));
        }
        m_ultimaNota = valorCampo(d, "ID_NOTA").toInt();
    };
    // The items follow the invoice's open and close, so tblNotasItens is never open without its
    // master.
    tblNotas.afterOpen = [this](DataSet &) { tblNotasItens.open(); };
    tblNotas.beforeClose = [this](DataSet &) { tblNotasItens.close(); };
    // the items go first, in the invoice's own delete
    tblNotas.setTransactional(true);
    // Opens the items if needed and deletes them one at a time until none remain. Any failure
    // calls Abort inside the invoice's transaction.
    tblNotas.beforeDelete = [this](DataSet &) {
        if (!tblNotasItens.isActive() && !tblNotasItens.open()) Abort();
        while (!tblNotasItens.isEmpty())
            if (!tblNotasItens.deleteRecord()) Abort();
    };

    // an item belongs to the invoice it is added to: a new invoice is posted first
    m_regras.aplicar(tblNotasItens, RegraEdicao().chave(QStringLiteral("ID_ITEM")).carimbo(Carimbo::Nenhum).salvaMestre());
    tblNotasItens.addCalculatedField(QStringLiteral("VL_ICMS"), QMetaType(QMetaType::Double));
    // With a base of 100.00 and PR_ICMS 25, VL_ICMS is 25.00, rounded by ArredondarValor.
    tblNotasItens.addCalcFieldsRule([](DataSet &d) {
        const Currency base = d.fieldByName(QStringLiteral("VL_BASECALCULO")).asCurrency();
        const double pr = d.fieldByName(QStringLiteral("PR_ICMS")).asFloat();
        d.fieldByName(QStringLiteral("VL_ICMS")).setAsCurrency(ArredondarValor(base * pr / 100));
    });

    tblNotas.addCalculatedField(QStringLiteral("TX_CFOP"), Texto, 100);
    tblNotas.addCalculatedField(QStringLiteral("CD_CHAVE"), Texto, 32);
    for (const char *campo : {"VL_TOTAL", "VL_BASECALCULO", "VL_ICMS", "PR_ICMS"})
        tblNotas.addCalculatedField(n(campo), QMetaType(QMetaType::Double));
    tblNotas.addCalcFieldsRule([this](DataSet &d) { calcularNota(d); });
}

void TdtmTembrin::calcularNota(DataSet &d)
{
    // Every calculated field is cleared first, so an invoice without an ID (a new one) shows them
    // blank instead of another row's values.
    for (const char *campo : {"TX_CFOP", "CD_CHAVE", "VL_TOTAL", "VL_BASECALCULO", "VL_ICMS", "PR_ICMS"})
        d.fieldByName(n(campo)).clear();
    const QVariant id = valorCampo(d, "ID_NOTA");
    if (id.isNull() || id.toInt() == 0) return;

    Currency total, base;
    double pr = 0;
    {
        Query q(m_conexao);
        // The totals come from the item rows stored in the database, not from tblNotasItens in
        // memory. With no items the sums are null and read as zero.
        if (q.exec(QStringLiteral("SELECT SUM(VL_BASECALCULO) AS VL_BASECALCULO, AVG(PR_ICMS) AS PR_ICMS, "
                                  "SUM(VL_SERVICO) AS VL_TOTAL FROM TBN_NOTAS_ITENS WHERE ID_NOTA = ?"),
                   {id})
            && q.next()) {
            base = Currency::fromDouble(q.value(0).toDouble());
            pr = q.value(1).toDouble();
            total = Currency::fromDouble(q.value(2).toDouble());
        }
    }
    // The ICMS is the summed base times the average rate, not the sum of the items' VL_ICMS: items
    // of 100 at 25% and 300 at 12% give 400 × 18.5 / 100 = 74.00.
    const Currency icms = ArredondarValor(base * pr / 100);
    d.fieldByName(QStringLiteral("VL_TOTAL")).setAsCurrency(total);
    d.fieldByName(QStringLiteral("VL_BASECALCULO")).setAsCurrency(base);
    d.fieldByName(QStringLiteral("PR_ICMS")).setAsFloat(pr);
    d.fieldByName(QStringLiteral("VL_ICMS")).setAsCurrency(icms);

    // Only the digits count, so "5.303" reads as 5303. Any code other than the two below leaves
    // TX_CFOP cleared.
    const int cfop = SomenteNumeros(valorCampo(d, "CD_CFOP").toString()).toInt();
    if (cfop == 5303)
        d.fieldByName(QStringLiteral("TX_CFOP")).setAsString(QStringLiteral("Prestação de serviço de comunicação a estabelecimento comercial"));
    else if (cfop == 5307)
        d.fieldByName(QStringLiteral("TX_CFOP")).setAsString(QStringLiteral("Prestação de serviço de comunicação a não contribuinte"));

    // the client is the invoice's own
    DadosChaveNota k;
    {
        Query q(m_conexao);
        if (q.exec(QStringLiteral("SELECT TP_CLIENTE, TX_CPF, TX_CNPJ FROM ORV_CLIENTES WHERE ID_CLIENTE = ?"),
                   {valorCampo(d, "ID_CLIENTE")})
            && q.next()) {
            // When the client is not found, the type stays empty and the key's document part
            // becomes 14 zeros.
            k.tipoCliente = q.value(0).toString().trimmed();
            k.cpf = q.value(1).toString();
            k.cnpj = q.value(2).toString();
        }
    }
    k.numero = valorCampo(d, "CD_NOTA").toString();
    k.total = total;
    k.baseCalculo = base;
    k.icms = icms;
    k.emissao = d.fieldByName(QStringLiteral("DT_EMISSAO")).asDate();
    // The company part of the key is the CNPJ of the SIS_EMPRESA row with the lowest ID.
    k.cnpjEmpresa = m_conexao.scalar(QStringLiteral("SELECT FIRST 1 TX_CNPJ FROM SIS_EMPRESA ORDER BY ID_EMPRESA")).toString();
    d.fieldByName(QStringLiteral("CD_CHAVE")).setAsString(ChaveNota(k));
}

// ---- creation handler ------------------------------------------------------------------------

void TdtmTembrin::semear()
{
    // Each of the three tables is seeded only when it is empty. A failed append stops that table's
    // seeding, and a failed post cancels its row and stops. Each table is closed afterwards.
    if (tblTiposAtendimento.open()) {
        if (tblTiposAtendimento.isEmpty()) {
            for (const TipoAtendimento &t : TiposAtendimento) {
                if (!tblTiposAtendimento.append()) break;
                // The fixed ID is written so that the job seed rows can point at it.
                definirValor(tblTiposAtendimento, "ID_TIPOATENDIMENTO", t.id);
                definirValor(tblTiposAtendimento, "CD_TIPOATENDIMENTO", n(t.codigo));
                definirValor(tblTiposAtendimento, "TX_DESCRICAO", QString::fromUtf8(t.descricao));
                if (!tblTiposAtendimento.post()) { tblTiposAtendimento.cancel(); break; }
            }
        }
        tblTiposAtendimento.close();
    }

    if (tblAreasAtendimento.open()) {
        if (tblAreasAtendimento.isEmpty()) {
            for (const char *area : Areas) {
                if (!tblAreasAtendimento.append()) break;
                definirValor(tblAreasAtendimento, "TX_DESCRICAO", QString::fromUtf8(area));
                if (!tblAreasAtendimento.post()) { tblAreasAtendimento.cancel(); break; }
            }
        }
        tblAreasAtendimento.close();
    }

    if (tblServicos.open()) {
        if (tblServicos.isEmpty()) {
            for (const Servico &s : Servicos) {
                if (!tblServicos.append()) break;
                definirValor(tblServicos, "TX_DESCRICAO", QString::fromUtf8(s.descricao));
                if (s.tipo) definirValor(tblServicos, "ID_TIPOATENDIMENTO", s.tipo);
                // Each pair such as "TP_CONTRATO=A" writes "A" into TP_CONTRATO, over the "N"
                // default the append already set.
                for (const QString &par : QString::fromLatin1(s.flags).split(u' ', Qt::SkipEmptyParts)) {
                    const QStringList p = par.split(u'=');
                    tblServicos.fieldByName(p[0]).setAsString(p[1]);
                }
                if (s.valor != 0) definirValor(tblServicos, "VL_SERVICO", s.valor);
                if (!tblServicos.post()) { tblServicos.cancel(); break; }
            }
        }
        tblServicos.close();
    }
}

// Called after construction with the program folder: it seeds the tables, backfills adhesion
// dates, makes sure the configuration row exists, opens the user list and reads the ini settings.
void TdtmTembrin::DataModuleCreate(const QString &pastaPrograma)
{
    semear();

    // Runs on every creation; only contracts without an adhesion date are touched, and they take
    // their contract date.
    m_conexao.exec(QStringLiteral("UPDATE TBN_CONTRATOS SET DT_ADESAO = DT_CONTRATO WHERE DT_ADESAO IS NULL"));

    // Row 1 is written only into an empty table; a failed post is cancelled. tblConfiguracao stays
    // open either way.
    if (tblConfiguracao.open() && tblConfiguracao.isEmpty() && tblConfiguracao.append()) {
        definirValor(tblConfiguracao, "ID_CONFIGURACAO", 1);
        if (!tblConfiguracao.post()) tblConfiguracao.cancel();
    }
    m_usuarios.open();

    QString pasta = pastaPrograma;
    // An empty folder argument falls back to dtmSistema's program folder when that module exists.
    if (pasta.isEmpty() && dtmSistema) pasta = dtmSistema->PastaSistema;
    const IniFile ini(QDir(pasta).filePath(QStringLiteral("sistema.ini")));
    // Base falls back to a fixed default when the key is absent. Cidade is stored without accents
    // and in upper case.
    m_codigoBase = ini.readString(QStringLiteral("sistema"), QStringLiteral("Base"), QStringLiteral("XQV"));
    m_cidade = RemoverAcentos(ini.readString(QStringLiteral("sistema"), QStringLiteral("Cidade"))).toUpper();
}
