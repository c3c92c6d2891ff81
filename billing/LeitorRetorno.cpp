#include "LeitorRetorno.h"
#include <QLocale>

#include "LayoutsCobranca.h"
#include "core/FuncoesGerais.h"
#include "text/Cp1252.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cstring>

const QString LeitorRetorno::MsgTamanho = QStringLiteral("Tamanho de registro diferente de 240 ou 400 bytes.");
const QString LeitorRetorno::MsgNaoRetorno = QStringLiteral("Este arquivo não é um retorno de cobrança.");
const QString LeitorRetorno::MsgOutroBanco =
    QStringLiteral("Este retorno de cobrança não é do BANCO selecionado.");

namespace {

// ------------------------------------------------------------------ posições

// Um campo do registro: colunas de 1 a n, início e fim inclusivos; seg é o
// segmento do CNAB 240 ('T' ou 'U'), 0 no CNAB 400.  ini 0 = não lido.
struct Campo {
    char seg = 0;
    short ini = 0;
    short fim = 0;
    bool aparar = false;
    bool lido() const { return ini > 0; }
};

constexpr Campo C(short ini, short fim) { return {0, ini, fim, false}; }
constexpr Campo A(short ini, short fim) { return {0, ini, fim, true}; }      // texto aparado
constexpr Campo T(short ini, short fim, bool aparar = false) { return {'T', ini, fim, aparar}; }
constexpr Campo U(short ini, short fim) { return {'U', ini, fim, false}; }
constexpr Campo N{};

enum class Textos { Santander, Real, Unibanco06, Unibanco20, HsbcReg, Nenhum, Itau, Banestes, Bradesco, Mercantil,
                    Cnab240 };

struct Posicoes {
    const char* codigos;   // códigos separados por vírgula
    int formato;
    Campo boleto, documento, registro, vencimento, valor, pago, desconto, desconto2, juros, multa, tarifa,
        dtOcorrencia, dtCredito, codigo, observacao;
    Textos textos;
};

// Colunas por código de layout.  Regras que não cabem numa coluna (número do
// banco refeito, documento montado, juros zerados) ficam em regrasDoLayout().
const Posicoes kPosicoes[] = {
    // códigos                              fmt  nº banco      documento     registro      vencto       valor        pago         desconto     + desconto   juros        multa        tarifa       dt ocorr.    dt crédito   código       observação
    {"033-101",                             400, A(38, 62),    A(117, 126),  A(63, 70),    C(147, 152), C(153, 165), C(367, 379), C(228, 240), C(241, 253), C(267, 279), C(215, 227), C(176, 188), C(111, 116), C(296, 301), C(109, 110), N,           Textos::Santander},
    {"356-57",                              400, C(47, 59),    N,            N,            N,           N,           C(254, 266), C(241, 253), N,           C(267, 279), N,           N,           C(111, 116), C(296, 301), C(109, 110), N,           Textos::Santander},
    {"356-20,356-42",                       400, A(38, 62),    N,            A(63, 71),    C(147, 152), C(153, 165), C(254, 266), C(228, 240), C(241, 253), C(267, 279), C(215, 227), C(176, 188), C(111, 116), C(296, 301), C(109, 110), A(342, 391), Textos::Real},
    {"409-06",                              400, A(38, 62),    N,            C(63, 73),    C(147, 152), C(334, 346), C(254, 266), C(228, 240), C(241, 253), C(267, 279), N,           C(176, 188), C(111, 116), C(111, 116), C(109, 110), N,           Textos::Unibanco06},
    {"409-20",                              400, A(38, 51),    A(42, 51),    C(63, 77),    C(147, 152), C(153, 165), C(254, 266), C(228, 240), C(241, 253), C(267, 279), N,           C(176, 188), C(111, 116), C(111, 116), C(109, 110), N,           Textos::Unibanco20},
    {"399-REG",                             400, A(38, 62),    N,            C(127, 137),  C(147, 152), C(153, 165), C(254, 266), C(228, 240), C(241, 253), C(267, 279), N,           C(176, 188), C(111, 116), C(111, 116), C(109, 110), A(342, 391), Textos::HsbcReg},
    {"399-CNR",                             400, C(66, 75),    C(63, 75),    A(38, 53),    N,           N,           C(254, 266), C(241, 253), N,           C(267, 279), N,           N,           C(111, 116), C(83, 88),   N,           N,           Textos::Nenhum},
    {"341-109,341-112,341-175,341-198",     400, A(117, 126),  N,            C(127, 134),  C(147, 152), C(153, 165), C(254, 266), C(228, 240), C(241, 253), C(267, 279), N,           C(176, 188), C(111, 116), C(296, 301), C(109, 110), N,           Textos::Itau},
    {"021-01,021-03",                       400, A(117, 126),  N,            A(63, 72),    C(147, 152), C(156, 165), C(254, 266), C(228, 240), C(241, 253), C(267, 279), N,           C(176, 188), C(111, 116), C(111, 116), C(109, 110), N,           Textos::Banestes},
    {"237-06,237-09",                       400, A(38, 62),    A(72, 81),    A(71, 82),    C(147, 152), C(156, 165), C(254, 266), C(228, 240), C(241, 253), C(267, 279), N,           C(176, 188), C(111, 116), C(296, 301), C(109, 110), N,           Textos::Bradesco},
    {"001-18-7",                            400, A(76, 80),    N,            A(117, 126),  C(147, 152), C(153, 165), C(254, 266), C(228, 240), C(241, 253), C(267, 279), N,           C(182, 188), C(111, 116), C(176, 181), C(109, 110), N,           Textos::Banestes},
    {"389-03",                              400, A(67, 76),    N,            A(117, 126),  C(147, 152), C(153, 163), C(254, 264), C(228, 238), C(241, 251), C(202, 214), N,           C(176, 186), C(111, 116), C(296, 301), C(109, 110), N,           Textos::Mercantil},
    // CNAB 240: segmento T, e a linha seguinte como segmento U.
    {"001-18-7,001-11-7",                   240, T(45, 54, true), T(59, 69, true), N,    T(74, 81),   T(82, 96),   U(78, 92),   U(48, 62),   U(33, 47),   U(18, 32),   N,           T(199, 213), U(138, 145), U(146, 153), U(16, 17),   N,           Textos::Cnab240},
    {"104-SIGCB-SR",                        240, T(42, 56, true), T(59, 69, true), N,    T(74, 81),   T(82, 96),   U(78, 92),   U(48, 62),   U(33, 47),   U(18, 32),   N,           T(199, 213), U(138, 145), U(146, 153), U(16, 17),   N,           Textos::Cnab240},
};

const Posicoes* posicoesDe(const QString& layout, int formato)
{
    for (const Posicoes& p : kPosicoes) {
        if (p.formato != formato)
            continue;
        const QStringList codigos = QString::fromLatin1(p.codigos).split(u',');
        if (codigos.contains(layout))
            return &p;
    }
    return nullptr;
}

// ------------------------------------------------------------ ocorrências

struct TextoCodigo {
    const char* codigo;
    const char* texto;
};

QList<TextoCodigo> textosDe(Textos t)
{
    switch (t) {
    case Textos::Santander:
        return {{"01", "01 - Título não existe"}, {"02", "02 - Confirmação de entrada"},
                {"03", "03 - Rejeição de registro"}, {"06", "06 - Liquidação normal"},
                {"07", "07 - Liquidação por conta"}, {"08", "08 - Liquidação por saldo"},
                {"09", "09 - Baixa automática"}, {"10", "10 - Baixa conf. instruções"},
                {"17", "17 - Pago em cartório"}};
    case Textos::Real:
        return {{"02", "02 - Confirmação de entrada"}, {"03", "03 - Rejeição de registro"},
                {"04", "04 - Baixado e creditado"}, {"05", "05 - Liquidação de titulo não reg."},
                {"06", "06 - Liquidação normal"}, {"07", "07 - Liquidação por conta"},
                {"08", "08 - Baixa protesto"}, {"09", "09 - Baixa automática"},
                {"10", "10 - Baixa conf. instruções"}, {"17", "17 - Pago em cartório"},
                {"98", "98 - Amortização"}};
    case Textos::Unibanco06:
        return {{"02", "02 - Confirmação de entrada"}, {"03", "03 - Rejeição de registro"},
                {"06", "06 - Liquidação normal"}, {"09", "09 - Baixa automática"},
                {"37", "37 - Tarifa de permanência em carteira"}, {"93", "93 - Pendente de qualificação"},
                {"98", "98 - Pagamento após baixa"}};
    case Textos::Unibanco20:
        return {{"02", "02 - Confirmação de entrada"}, {"03", "03 - Rejeição de registro"},
                {"06", "06 - Liquidação normal"}};
    case Textos::HsbcReg:
        return {{"02", "02 - Confirmação de entrada"}, {"03", "03 - Rejeição de registro"},
                {"06", "06 - Liquidação normal em dinheiro"}, {"07", "07 - Liquidação por conta em dinheiro"},
                {"09", "09 - Baixa automática"}, {"10", "10 - Baixado Conf. Instruções"},
                {"17", "17 - Pago em Cartório"}, {"20", "20 - Ausencia de CEP"},
                {"31", "31 - Liquidação normal em cheque/compensação"}};
    case Textos::Nenhum:
        return {};
    case Textos::Itau:
        return {{"02", "02 - Confirmação de entrada"}, {"03", "03 - Rejeição de registro"},
                {"06", "06 - Liquidação normal"}, {"08", "07 - Liquidação em cartório"},
                {"09", "09 - Baixa simples"}, {"10", "10 - Baixa por liquidação"}};
    case Textos::Banestes:
        return {{"02", "02 - Confirmação de entrada"}, {"03", "03 - Rejeição de registro"},
                {"06", "06 - Liquidação normal"}, {"09", "09 - Baixa simples"}};
    case Textos::Bradesco:
        return {{"02", "02 - Confirmação de entrada"}, {"03", "03 - Rejeição de registro"},
                {"06", "06 - Liquidação normal"}, {"09", "09 - Baixa simples"},
                {"17", "17 - Liquidação após baixa ou Título não registrado"}, {"24", "24 - CEP irregular"}};
    case Textos::Mercantil:
        return {{"02", "02 - Entrada confirmada"}, {"03", "03 - Entrada rejeitada"},
                {"04", "04 - Transferência de contrato"}, {"06", "06 - Liquidado"},
                {"09", "09 - Baixa automática"}, {"10", "10 - Baixa pedido do cedente"},
                {"12", "12 - Abatimento/desconto concedido"}, {"13", "13 - Abatimento/desconto cancelado"},
                {"14", "14 - Alteração de vencimento"}, {"15", "15 - Liquidado em cartório"},
                {"16", "16 - Liquidado com cheque a compensar"}, {"19", "19 - Alteração de instrução protesto"},
                {"22", "22 - Alteração de seu número"}, {"23", "23 - Liquidado por débito em conta"},
                {"24", "24 - Liquidado pelo banco correspondente"}, {"31", "31 - Baixa franco de pagamento"},
                {"55", "55 - Instrução codificada"}, {"56", "56 - Sustar protesto e manter em carteira"},
                {"65", "65 - Emissão de segunda via de aviso"}, {"67", "67 - Não conceder juros fora do prazo"},
                {"83", "83 - Cobrança automática de tarifas"}, {"84", "84 - Protestar sem mais consultas"},
                {"85", "85 - Baixa de título protestado"}};
    case Textos::Cnab240:
        return {{"02", "02 - Entrada Confirmada"}, {"03", "03 - Entrada Rejeitada"},
                {"06", "06 - Liquidação"}, {"09", "09 - Baixa"}};
    }
    return {};
}

QString textoDe(Textos t, const QString& codigo)
{
    for (const TextoCodigo& tc : textosDe(t))
        if (codigo == QLatin1String(tc.codigo))
            return QString::fromUtf8(tc.texto);
    return codigo;
}

// ------------------------------------------------------------------ leitura

// Um erro de leitura de uma linha (número inválido, data impossível).
struct ErroLinha {
    QString mensagem;
};

// O campo lido no lugar, sem cópia da linha (um arquivo tem milhares delas).
QStringView trecho(const QString& linha, const Campo& c)
{
    const QStringView t = QStringView(linha).mid(c.ini - 1, c.fim - c.ini + 1);
    return c.aparar ? t.trimmed() : t;
}

// Valor: os dígitos do campo divididos por 100.  Um campo todo em branco vale 0.
Currency lerValor(const QString& linha, const Campo& c, const char* nome)
{
    if (!c.lido())
        return {};
    const QStringView t = trecho(linha, c).trimmed();
    int64_t centavos = 0;
    for (QChar ch : t) {
        if (ch < u'0' || ch > u'9' || centavos > (INT64_MAX / 1000))
            throw ErroLinha{QStringLiteral("valor inválido '%1' em %2 (colunas %3-%4)")
                                .arg(trecho(linha, c), QString::fromUtf8(nome))
                                .arg(c.ini)
                                .arg(c.fim)};
        centavos = centavos * 10 + (ch.unicode() - u'0');
    }
    return Currency::fromRaw(centavos * (Currency::Scale / 100));
}

QDate lerData(const QString& linha, const Campo& c, int formato, const char* nome)
{
    if (!c.lido())
        return {};
    const QStringView t = trecho(linha, c);
    try {
        return formato == 400 ? LerDataDDMMAA(t) : LerDataDDMMAAAA(t);
    } catch (const ErroConversao&) {
        throw ErroLinha{QStringLiteral("data inválida '%1' em %2 (colunas %3-%4)")
                            .arg(t, QString::fromUtf8(nome))
                            .arg(c.ini)
                            .arg(c.fim)};
    }
}

QString lerTexto(const QString& linha, const Campo& c)
{
    return c.lido() ? trecho(linha, c).toString() : QString();
}

// Número inteiro de um texto; 0 quando não é um número.
qint64 inteiroDe(const QString& texto)
{
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

// O registro lido antes das regras e do filtro.
struct Registro {
    QString boleto, documento, registro, codigo, observacao;
    QDate vencimento, dtOcorrencia, dtCredito;
    Currency valor, pago, desconto, juros, multa, tarifa;
    bool tarifaDescontada = false;
};

// Escolhe a linha do campo: no CNAB 400 a própria; no CNAB 240 T ou U.
const QString& linhaDoCampo(const Campo& c, const QString& t, const QString& u)
{
    return c.seg == 'U' ? u : t;
}

Registro extrair(const Posicoes& p, const QString& t, const QString& u)
{
    auto texto = [&](const Campo& c) { return lerTexto(linhaDoCampo(c, t, u), c); };
    auto valor = [&](const Campo& c, const char* nome) { return lerValor(linhaDoCampo(c, t, u), c, nome); };
    auto data = [&](const Campo& c, const char* nome) { return lerData(linhaDoCampo(c, t, u), c, p.formato, nome); };

    Registro r;
    r.boleto = texto(p.boleto);
    r.documento = texto(p.documento);
    r.registro = texto(p.registro);
    r.codigo = texto(p.codigo);
    r.observacao = texto(p.observacao);
    r.vencimento = data(p.vencimento, "vencimento");
    r.dtOcorrencia = data(p.dtOcorrencia, "data da ocorrência");
    r.dtCredito = data(p.dtCredito, "data do crédito");
    r.valor = valor(p.valor, "valor do título");
    r.pago = valor(p.pago, "valor pago");
    r.desconto = valor(p.desconto, "desconto") + valor(p.desconto2, "desconto");
    r.juros = valor(p.juros, "juros");
    r.multa = valor(p.multa, "multa");
    r.tarifa = valor(p.tarifa, "tarifa");
    return r;
}

// Regras de cada layout que não são uma coluna.
void regrasDoLayout(Registro& r, const QString& layout, const QString& tpNumeracao)
{
    if (layout == u"033-101") {
        if (r.boleto.size() < 10)
            r.boleto = CompletarZeros(r.boleto, 10);
    } else if (layout == u"356-57") {
        r.documento = r.boleto;
        if (tpNumeracao == u"M" && r.boleto.size() > 1 && r.boleto.at(1) == u'0')
            r.boleto = r.boleto.mid(3, 10);
    } else if (layout == u"356-20" || layout == u"356-42") {
        r.documento = r.boleto.left(4) + r.boleto.mid(5, 5);
        if (tpNumeracao == u"R")
            r.boleto = r.documento;
    } else if (layout == u"409-20") {
        if (r.documento.startsWith(QLatin1String("0000"))) {
            r.documento = QStringLiteral("0509") + r.documento.mid(4, 6);
            r.boleto = r.documento;
        }
    } else if (layout.startsWith(QLatin1String("341-"))) {
        if (r.codigo == u"02")
            r.juros = {};
        // numa liquidação o Itaú informa em 254-266 o que creditou, já sem a
        // sua tarifa (176-188): o pagador pagou o crédito mais a tarifa
        if ((r.codigo == u"06" || r.codigo == u"07" || r.codigo == u"08") && r.pago > Currency()) {
            r.pago += r.tarifa;
            r.tarifaDescontada = true;
        }
    } else if (layout == u"237-06" || layout == u"237-09") {
        if (tpNumeracao == u"M")
            r.boleto = r.documento;
    }
}

bool mantido(const Registro& r, const OpcoesRetorno& o)
{
    if (o.baixados && r.pago > Currency())
        return true;
    if (o.registrados && r.codigo == u"02")
        return true;
    if (o.rejeitados && (r.codigo == u"03" || r.codigo == u"24"))
        return true;
    return false;
}

// O texto de cada código de ocorrência, feito uma vez por arquivo.
class TextosLidos {
public:
    explicit TextosLidos(Textos t) : m_textos(t) {}
    const QString& de(const QString& codigo)
    {
        auto it = m_feitos.constFind(codigo);
        if (it == m_feitos.cend())
            it = m_feitos.insert(codigo, textoDe(m_textos, codigo));
        return *it;
    }

private:
    Textos m_textos;
    QHash<QString, QString> m_feitos;
};

LinhaRetorno linhaDe(const Registro& r, const QString& tpNumeracao, TextosLidos& textos)
{
    LinhaRetorno l;
    l.dtRecebimento = r.dtOcorrencia.isNull() ? r.dtCredito : r.dtOcorrencia;
    l.cdBoleto = r.boleto;
    if (tpNumeracao == u"S")
        l.cdBoleto = QStringLiteral("%1").arg(inteiroDe(r.boleto), 5, 10, QLatin1Char('0'));
    l.cdDocumento = r.documento;
    l.cdRegistro = r.registro;
    l.dtCredito = r.dtCredito;
    l.dtVencimento = r.vencimento;
    if (r.valor > Currency())
        l.vlDocumento = r.valor;
    l.vlRecebimento = r.pago;
    l.vlDesconto = r.desconto;
    l.vlJuros = r.juros;
    l.vlMulta = r.multa;
    l.vlTarifa = r.tarifa;
    l.tarifaDescontada = r.tarifaDescontada;
    l.tpOcorrencia = r.codigo;
    l.dtOcorrencia = r.dtOcorrencia;
    l.txOcorrencia = textos.de(r.codigo);
    l.txObservacao = r.observacao;
    return l;
}

// As linhas do arquivo sem os fins de linha (CR LF, LF ou CR).  Linhas em
// branco no fim (e um Ctrl-Z final) não contam.
// Cada linha é decodificada por si, sem cópias do arquivo inteiro.
QStringList linhasDe(const QByteArray& bytes, qsizetype quantas)
{
    QStringList linhas;
    linhas.reserve(quantas);
    const char* dados = bytes.constData();
    const qsizetype n = bytes.size();
    // o próximo LF e o próximo CR, cada um procurado de novo (memchr) só
    // depois que a leitura passa dele: um arquivo só de CR não é relido a
    // cada linha
    qsizetype lf = -1, cr = -1;
    auto proximo = [&](qsizetype& ultimo, char fim, qsizetype de) {
        if (ultimo >= de)
            return;
        const void* p = de < n ? std::memchr(dados + de, fim, size_t(n - de)) : nullptr;
        ultimo = p ? static_cast<const char*>(p) - dados : n;
    };
    qsizetype inicio = 0;
    for (qsizetype i = 0; i <= n; ++i) {
        proximo(lf, '\n', i);
        proximo(cr, '\r', i);
        i = std::min(lf, cr);
        linhas.append(decodeCp1252(QByteArray::fromRawData(dados + inicio, i - inicio)));
        if (i + 1 < n && dados[i] == '\r' && dados[i + 1] == '\n')
            ++i;
        inicio = i + 1;
    }
    while (!linhas.isEmpty() && (linhas.last().trimmed().isEmpty() || linhas.last() == QString(QChar(0x1A))))
        linhas.removeLast();
    return linhas;
}

// Quantas linhas o arquivo tem (CR LF, LF ou CR acabam uma), contadas sem
// separá-las: um arquivo só de fins de linha não vira milhões de textos.
qsizetype contarLinhas(const QByteArray& bytes)
{
    qsizetype n = 1;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
            ++n;
    }
    return n;
}

// Mais linhas do que cabem no maior arquivo que um banco envia.
constexpr qsizetype MaxLinhas = 1000000;

// A linha sem os brancos do fim.
QString semBrancosNoFim(const QString& linha)
{
    qsizetype n = linha.size();
    while (n > 0 && linha.at(n - 1) == u' ')
        --n;
    return linha.left(n);
}

// Formato pela primeira linha: 240 ou 400; 0 quando não é nenhum dos dois.
int formatoDe(const QString& linha)
{
    if (linha.size() == 240 || linha.size() == 400)
        return int(linha.size());
    // Brancos depois do registro não contam; uma linha gravada sem os brancos
    // do fim é aceita quando é um header reconhecível.
    const QString primeira = semBrancosNoFim(linha);
    if (primeira.size() <= 400 && primeira.startsWith(QLatin1String("02RETORNO")))
        return 400;
    if (primeira.size() <= 240 && primeira.size() >= 8 && primeira.mid(3, 5) == u"00000")
        return 240;
    return 0;
}

// Onde o layout traz o beneficiário: no header de arquivo e nos registros de
// detalhe (CNAB 240: no segmento T); ini 0 = não traz.  As posições são as
// dos manuais de retorno dos bancos; um layout sem posições conhecidas não
// traz nenhuma, e o arquivo só é lido quando o usuário confirma a conta.
struct CamposConta {
    Campo agencia, conta, convenio;
};

struct ContaLayout {
    CamposConta header;
    CamposConta detalhe;
};

ContaLayout contaDoLayout(const QString& layout, int formato)
{
    const QString banco = LayoutsCobranca::BancoDoCodigo(layout);
    if (formato == 240) {
        // Banco do Brasil: header com o convênio (33-41), a agência (53-57) e
        // a conta (59-70); segmento T com a agência (18-22) e a conta (24-35)
        if (banco == u"001")
            return {{C(53, 57), C(59, 70), C(33, 41)}, {C(18, 22), C(24, 35), N}};
        // Caixa: header com a agência (53-57) e o código do beneficiário
        // (59-64), que o segmento T repete (24-29)
        if (banco == u"104")
            return {{C(53, 57), N, C(59, 64)}, {N, N, C(24, 29)}};
        return {};
    }
    // Banco do Brasil: header com a agência (27-30) e a conta (32-39);
    // detalhe com a agência (18-21) e o convênio (32-38)
    if (layout == u"001-18-7")
        return {{C(27, 30), C(32, 39), N}, {C(18, 21), N, C(32, 38)}};
    // Itaú: agência e conta no header (27-30, 33-37) e no detalhe (18-21, 24-28)
    if (banco == u"341")
        return {{C(27, 30), C(33, 37), N}, {C(18, 21), C(24, 28), N}};
    // Bradesco: o código da empresa no header (27-46), o que a remessa leva
    // como convênio; a agência e a conta no detalhe (25-29, 30-36)
    if (banco == u"237")
        return {{N, N, C(27, 46)}, {C(25, 29), C(30, 36), N}};
    return {};
}

// Os dígitos de um número de agência ou conta sem os zeros da esquerda; vazio
// quando não há dígito além de zeros.
QString numeroConta(const QString& texto)
{
    QString d;
    for (QChar c : texto)
        if (c.isDigit())
            d += c;
    qsizetype i = 0;
    while (i < d.size() && d.at(i) == u'0')
        ++i;
    return d.mid(i);
}

// A conta do cadastro confere com a do arquivo: o mesmo número, com ou sem o
// dígito que o usuário escreveu depois de um traço.
bool mesmaConta(const QString& doArquivo, const QString& doCadastro)
{
    const QString a = numeroConta(doArquivo);
    if (a == numeroConta(doCadastro))
        return true;
    const qsizetype traco = doCadastro.lastIndexOf(u'-');
    return traco > 0 && a == numeroConta(doCadastro.left(traco));
}

BeneficiarioArquivo beneficiarioDe(const QString& linha, const CamposConta& c, int numero)
{
    return {numero, lerTexto(linha, c.agencia), lerTexto(linha, c.conta), lerTexto(linha, c.convenio)};
}

bool vazio(const BeneficiarioArquivo& b)
{
    return numeroConta(b.agencia).isEmpty() && numeroConta(b.conta).isEmpty() && numeroConta(b.convenio).isEmpty();
}

bool mesmoBeneficiario(const BeneficiarioArquivo& a, const BeneficiarioArquivo& b)
{
    return numeroConta(a.agencia) == numeroConta(b.agencia) && numeroConta(a.conta) == numeroConta(b.conta)
           && numeroConta(a.convenio) == numeroConta(b.convenio);
}

// ------------------------------------------------- conferência do arquivo

ErroRetorno erroNaLinha(int numero, const QString& texto)
{
    return {numero, QStringLiteral("Linha %1 do arquivo de retorno: %2.").arg(numero).arg(texto)};
}

// Um número do arquivo (quantidade, sequência); -1 quando não é um número.
qint64 numeroDe(QStringView texto)
{
    const QStringView t = texto.trimmed();
    if (t.isEmpty() || t.size() > 15)
        return -1;
    for (QChar c : t)
        if (!c.isDigit())
            return -1;
    return t.toLongLong();
}

QString citado(QStringView texto) { return u'\'' + texto.toString() + u'\''; }

// A última coluna que o leitor usa de um registro CNAB 240: uma linha gravada
// sem os brancos do fim precisa chegar até ela.
int alcance240(const QString& linha, const Posicoes* p, const ContaLayout& cl)
{
    auto maior = [](int a, const Campo& c) { return c.lido() ? std::max(a, int(c.fim)) : a; };
    auto conta = [&](int a, const CamposConta& c) { return maior(maior(maior(a, c.agencia), c.conta), c.convenio); };
    const QChar tipo = linha.size() > 7 ? linha.at(7) : QChar();
    if (tipo == u'0')
        return conta(143, cl.header);
    if (tipo == u'1')
        return 8;
    if (tipo == u'5')
        return 23;
    if (tipo == u'9')
        return 29;
    if (tipo != u'3')
        return 240;   // nenhum registro conhecido: só inteiro
    const QChar seg = linha.size() > 13 ? linha.at(13) : QChar();
    int a = 14;
    if (p && (seg == u'T' || seg == u'U')) {
        const char s = char(seg.unicode());
        for (const Campo& c : {p->boleto, p->documento, p->registro, p->vencimento, p->valor, p->pago, p->desconto,
                               p->desconto2, p->juros, p->multa, p->tarifa, p->dtOcorrencia, p->dtCredito,
                               p->codigo, p->observacao})
            if (c.seg == s)
                a = maior(a, c);
        if (seg == u'T')
            a = conta(a, cl.detalhe);
    }
    return a;
}

// Cada linha com o tamanho do registro: brancos depois dele são descartados;
// uma linha mais longa ou mais curta é um registro partido ou cortado.
std::optional<ErroRetorno> conferirTamanhos(QStringList& linhas, int formato, const Posicoes* p,
                                            const ContaLayout& cl)
{
    bool algumaInteira = false;
    for (const QString& l : linhas)
        algumaInteira = algumaInteira || l.size() >= formato;
    // só o CNAB 240 tem arquivos gravados sem os brancos do fim: no CNAB 400
    // o registro termina com o seu número sequencial
    const bool semBrancosNoFimDasLinhas = formato == 240 && !algumaInteira;
    for (int i = 0; i < linhas.size(); ++i) {
        QString& l = linhas[i];
        if (l.size() > formato && semBrancosNoFim(l).size() <= formato)
            l.truncate(formato);
        const bool curtaAceita = semBrancosNoFimDasLinhas && l.size() < formato && l.size() >= 8
                                 && l.size() >= alcance240(l, p, cl);
        if (l.size() != formato && !curtaAceita)
            return erroNaLinha(i + 1, QStringLiteral("registro com %1 caracteres, diferente de %2")
                                          .arg(l.size())
                                          .arg(formato));
        if (l.size() < formato)
            l = l.leftJustified(formato, u' ');
    }
    return std::nullopt;
}

// CNAB 400: números sequenciais 1, 2, 3... em 395-400, o trailer por último
// e, no Itaú, a quantidade e a soma dos detalhes que o trailer informa.
std::optional<ErroRetorno> conferir400(const QStringList& linhas, const QString& layout)
{
    const int n = int(linhas.size());
    for (int i = 0; i < n; ++i) {
        const QStringView seq = QStringView(linhas[i]).mid(394, 6);
        if (numeroDe(seq) != i + 1)
            return erroNaLinha(i + 1, QStringLiteral("número sequencial do registro %1, esperado %2")
                                          .arg(citado(seq))
                                          .arg(i + 1, 6, 10, QLatin1Char('0')));
        if (i > 0 && linhas[i - 1].at(0) == u'9')
            return erroNaLinha(i + 1, QStringLiteral("registro depois do trailer"));
    }
    if (n < 2 || linhas.last().at(0) != u'9')
        return erroNaLinha(n, QStringLiteral("o arquivo acaba sem o trailer (registro \"9\"); falta o fim do "
                                             "arquivo"));

    if (LayoutsCobranca::BancoDoCodigo(layout) == u"341") {
        const QString& trailer = linhas.last();
        const qint64 detalhesInformados = numeroDe(trailer.mid(212, 8));
        const qint64 totalInformado = numeroDe(trailer.mid(220, 14));
        qint64 detalhes = 0, total = 0;
        for (int i = 1; i < n - 1; ++i) {
            if (linhas[i].at(0) != u'1')
                continue;
            ++detalhes;
            total += std::max<qint64>(0, numeroDe(QStringView(linhas[i]).mid(152, 13)));
        }
        auto reais = [](qint64 centavos) {
            return Currency::fromRaw(centavos * (Currency::Scale / 100)).toString(2, true);
        };
        if (detalhesInformados >= 0 && detalhesInformados != detalhes)
            return erroNaLinha(n, QStringLiteral("o trailer informa %1 registros de detalhe e o arquivo tem %2")
                                      .arg(detalhesInformados)
                                      .arg(detalhes));
        if (totalInformado >= 0 && detalhesInformados >= 0 && totalInformado != total)
            return erroNaLinha(n, QStringLiteral("o trailer informa o valor total de %1 e os títulos do arquivo "
                                                 "somam %2")
                                      .arg(reais(totalInformado), reais(total)));
    }
    return std::nullopt;
}

// CNAB 240: lotes com header, registros numerados desde 1 e trailer com a
// quantidade de registros do lote; o trailer do arquivo com a quantidade de
// lotes e de registros.
std::optional<ErroRetorno> conferir240(const QStringList& linhas)
{
    const int n = int(linhas.size());
    const QString banco = linhas.first().left(3);
    auto foraDoLugar = [&](int i) {
        const QString& l = linhas[i];
        return erroNaLinha(i + 1, QStringLiteral("registro fora do lugar (banco %1, lote %2, tipo %3); o "
                                                 "registro anterior pode ter sido partido")
                                      .arg(citado(l.left(3)), citado(l.mid(3, 4)), citado(l.mid(7, 1))));
    };
    auto tipo = [&](int i) { return linhas[i].left(3) == banco ? linhas[i].at(7) : QChar(u'?'); };
    auto semTrailer = [&]() {
        return erroNaLinha(n, QStringLiteral("o arquivo acaba sem o trailer (registro \"9\"); falta o fim do "
                                             "arquivo"));
    };

    int lotes = 0;
    int i = 1;
    while (i < n) {
        if (tipo(i) == u'9') {
            const QString& t = linhas[i];
            if (i != n - 1)
                return erroNaLinha(i + 2, QStringLiteral("registro depois do trailer"));
            if (numeroDe(t.mid(17, 6)) != lotes)
                return erroNaLinha(i + 1, QStringLiteral("o trailer informa %1 lotes e o arquivo tem %2")
                                              .arg(citado(t.mid(17, 6)))
                                              .arg(lotes));
            if (numeroDe(t.mid(23, 6)) != n)
                return erroNaLinha(i + 1, QStringLiteral("o trailer informa %1 registros e o arquivo tem %2")
                                              .arg(citado(t.mid(23, 6)))
                                              .arg(n));
            return std::nullopt;
        }
        if (tipo(i) != u'1')
            return foraDoLugar(i);
        const QString lote = linhas[i].mid(3, 4);
        ++lotes;
        int registros = 1;
        ++i;
        for (; i < n && tipo(i) == u'3' && linhas[i].mid(3, 4) == lote; ++i) {
            const QString seq = linhas[i].mid(8, 5);
            if (numeroDe(seq) != registros)
                return erroNaLinha(i + 1, QStringLiteral("número sequencial do registro no lote %1, esperado %2")
                                              .arg(citado(seq))
                                              .arg(registros, 5, 10, QLatin1Char('0')));
            ++registros;
        }
        if (i >= n)
            return semTrailer();
        if (tipo(i) != u'5' || linhas[i].mid(3, 4) != lote)
            return foraDoLugar(i);
        ++registros;
        if (numeroDe(linhas[i].mid(17, 6)) != registros)
            return erroNaLinha(i + 1, QStringLiteral("o trailer do lote informa %1 registros e o lote tem %2")
                                          .arg(citado(linhas[i].mid(17, 6)))
                                          .arg(registros));
        ++i;
    }
    return semTrailer();
}

// Os layouts do Banco do Brasil dependem do tamanho do convênio: no CNAB 400
// os detalhes do convênio de 7 dígitos são registros "7", com o convênio em
// 32-38; os de 4 e 6 dígitos, registros "1", com o convênio em 32-37.  No
// CNAB 240 o convênio vem no header (33-41).  Um convênio de 7 dígitos vai de
// 1.000.000 a 9.999.999; os outros cabem em 6.  O código de layout diz o
// tamanho ("001-18-7": 7); 0 quando não é um layout do Banco do Brasil.
int digitosConvenioDoLayout(const QString& layout)
{
    const QStringList partes = layout.split(u'-');
    if (partes.size() < 3 || partes.at(0) != u"001")
        return 0;
    const int d = partes.at(2).toInt();
    return d == 4 || d == 6 || d == 7 ? d : 0;
}

// Os registros de detalhe (ou o header do CNAB 240) de um arquivo do Banco do
// Brasil são do layout da conta: o tipo de registro e o tamanho do convênio.
// Um arquivo de outro layout é recusado nomeando os dois, antes que os
// números dos títulos sejam lidos das posições erradas.
std::optional<ErroRetorno> conferirLayoutConvenio(const QStringList& linhas, int formato, const QString& layout)
{
    const int digitos = digitosConvenioDoLayout(layout);
    if (digitos == 0)
        return std::nullopt;
    const QChar tipoDoLayout = digitos == 7 ? u'7' : u'1';
    const QString daConta =
        formato == 400 ? QStringLiteral("a conta bancária selecionada é do layout %1, de convênio de %2 dígitos "
                                        "(registros de detalhe \"%3\")")
                             .arg(layout)
                             .arg(digitos)
                             .arg(tipoDoLayout)
                       : QStringLiteral("a conta bancária selecionada é do layout %1, de convênio de %2 dígitos")
                             .arg(layout)
                             .arg(digitos);
    auto recusa = [&](int numero, const QString& doArquivo) {
        return ErroRetorno{numero, QStringLiteral("Este retorno de cobrança não é do layout da conta bancária "
                                                  "selecionada: %1; %2. O arquivo não foi lido.")
                                       .arg(doArquivo, daConta)};
    };
    // o convênio confere com o layout: 7 dígitos, ou até 6 (vazio não diz nada)
    auto tamanhoConfere = [&](const QString& convenio) {
        const qsizetype n = numeroConta(convenio).size();
        return n == 0 || (digitos == 7 ? n == 7 : n <= 6);
    };
    if (formato == 240) {
        const QString convenio = linhas.first().mid(32, 9);
        if (tamanhoConfere(convenio))
            return std::nullopt;
        return recusa(1, QStringLiteral("o header do arquivo traz o convênio %1, de %2 dígitos")
                             .arg(numeroConta(convenio))
                             .arg(numeroConta(convenio).size()));
    }
    for (int i = 1; i < linhas.size(); ++i) {
        const QString& l = linhas[i];
        const QChar tipo = l.at(0);
        if (tipo != u'1' && tipo != u'7')
            continue;
        const QString convenio = numeroConta(l.mid(31, tipo == u'7' ? 7 : 6));
        if (tipo == tipoDoLayout && tamanhoConfere(convenio))
            continue;
        const QString deQual = tipo == u'7' ? QStringLiteral("do layout de convênio de 7 dígitos")
                                            : QStringLiteral("do layout de convênio de 4 ou 6 dígitos");
        QString doArquivo = QStringLiteral("a linha %1 do arquivo é um registro de detalhe \"%2\" %3")
                                .arg(i + 1)
                                .arg(tipo)
                                .arg(deQual);
        if (!convenio.isEmpty())
            doArquivo += QStringLiteral(", com o convênio %1 (%2 dígitos)").arg(convenio).arg(convenio.size());
        return recusa(i + 1, doArquivo);
    }
    return std::nullopt;
}

}  // namespace

// ------------------------------------------------------------------ público

QString LeitorRetorno::OutraConta(const ResultadoRetorno& arquivo, const QString& agencia, const QString& conta,
                                  const QString& convenio)
{
    for (const BeneficiarioArquivo& b : arquivo.beneficiarios) {
        struct Item {
            const char* nome;
            const QString& doArquivo;
            const QString& daConta;
        };
        const Item itens[] = {{"agência", b.agencia, agencia}, {"conta", b.conta, conta},
                              {"convênio", b.convenio, convenio}};
        // só conta o que o arquivo e o cadastro informam
        QStringList doArquivo, daConta;
        bool confere = true;
        for (const Item& i : itens) {
            if (numeroConta(i.doArquivo).isEmpty() || numeroConta(i.daConta).isEmpty())
                continue;
            confere = confere && mesmaConta(i.doArquivo, i.daConta);
            doArquivo << QString::fromUtf8(i.nome) + u' ' + numeroConta(i.doArquivo);
            daConta << QString::fromUtf8(i.nome) + u' ' + i.daConta.trimmed();
        }
        if (confere)
            continue;
        const QString onde = b.linha <= 1 ? QStringLiteral("o arquivo traz")
                                          : QStringLiteral("a linha %1 do arquivo traz").arg(b.linha);
        return QStringLiteral("Este retorno de cobrança é de outra conta: %1 %2; a conta bancária "
                              "selecionada tem %3.")
            .arg(onde, doArquivo.join(QStringLiteral(", ")), daConta.join(QStringLiteral(", ")));
    }
    return {};
}

bool LeitorRetorno::ContaConferida(const ResultadoRetorno& arquivo, const QString&, const QString& conta,
                                   const QString& convenio)
{
    for (const BeneficiarioArquivo& b : arquivo.beneficiarios) {
        if (b.linha > 1)
            continue;
        const bool contaComparada = !numeroConta(b.conta).isEmpty() && !numeroConta(conta).isEmpty();
        const bool convenioComparado = !numeroConta(b.convenio).isEmpty() && !numeroConta(convenio).isEmpty();
        if (contaComparada || convenioComparado)
            return true;
    }
    return false;
}

QString LeitorRetorno::TextoOcorrencia(const QString& layout, int formato, const QString& codigo)
{
    const Posicoes* p = posicoesDe(layout, formato);
    return p ? textoDe(p->textos, codigo) : codigo;
}

bool LeitorRetorno::LayoutLido(const QString& layout, int formato)
{
    return posicoesDe(layout, formato) != nullptr;
}

ResultadoRetorno LeitorRetorno::ler(const QByteArray& bytes, const QString& layout, const QString& tpNumeracao,
                                    const OpcoesRetorno& opcoes, int primeiroId) const
{
    ResultadoRetorno res;
    auto falhar = [&](int linha, const QString& msg) {
        res.linhas.clear();
        res.beneficiarios.clear();
        res.registros = 0;
        res.erro = ErroRetorno{linha, msg};
        return res;
    };
    auto falharCom = [&](const ErroRetorno& e) { return falhar(e.linha, e.mensagem); };

    const qsizetype quantas = contarLinhas(bytes);
    if (quantas > MaxLinhas)
        return falhar(1, QStringLiteral("O arquivo de retorno tem mais de %1 linhas, mais do que qualquer banco envia; "
                                        "ele não foi lido.")
                             .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(MaxLinhas)));
    QStringList linhas = linhasDe(bytes, quantas);
    if (linhas.isEmpty())
        return falhar(1, MsgTamanho);
    const int formato = formatoDe(linhas.first());
    if (formato == 0)
        return falhar(1, MsgTamanho);
    res.formato = formato;

    const ContaLayout cl = contaDoLayout(layout, formato);
    const Posicoes* p = posicoesDe(layout, formato);
    if (const auto e = conferirTamanhos(linhas, formato, p, cl))
        return falharCom(*e);

    const QString& header = linhas.first();
    QString banco;
    if (formato == 400) {
        if (!header.startsWith(QLatin1String("02RETORNO01COBRANCA")))
            return falhar(1, MsgNaoRetorno);
        banco = header.mid(76, 3);
        if (banco == u"275")
            banco = QStringLiteral("356");
    } else {
        // header de arquivo (registro "0" na coluna 8) com o código de retorno
        // ("2") na coluna 143; uma remessa traz "1"
        if (header.at(7) != u'0' || header.at(142) != u'2')
            return falhar(1, MsgNaoRetorno);
        banco = header.left(3);
    }
    if (banco != LayoutsCobranca::BancoDoCodigo(layout))
        return falhar(1, MsgOutroBanco);
    if (const auto e = conferirLayoutConvenio(linhas, formato, layout))
        return falharCom(*e);

    if (!p)
        return falhar(0, QStringLiteral("O layout de cobrança %1 não lê arquivos de retorno CNAB %2.")
                             .arg(layout)
                             .arg(formato));

    // o arquivo inteiro, antes de qualquer registro valer
    if (const auto e = formato == 400 ? conferir400(linhas, layout) : conferir240(linhas))
        return falharCom(*e);

    res.beneficiarios.append(beneficiarioDe(header, cl.header, 1));
    // os registros de detalhe trazem quase sempre o mesmo beneficiário: uma
    // linha que traz o mesmo texto da anterior não muda a lista
    QString anterior[3];
    bool algumaAnterior = false;
    auto mesmoTextoDaAnterior = [&](const QString& linha) {
        const Campo* campos[3] = {&cl.detalhe.agencia, &cl.detalhe.conta, &cl.detalhe.convenio};
        bool igual = algumaAnterior;
        for (int k = 0; k < 3; ++k) {
            const QStringView t = campos[k]->lido() ? trecho(linha, *campos[k]) : QStringView();
            if (igual && t == anterior[k])
                continue;
            igual = false;
            anterior[k] = t.toString();
        }
        algumaAnterior = true;
        return igual;
    };
    auto anotarBeneficiario = [&](const QString& linha, int numero) {
        if (mesmoTextoDaAnterior(linha))
            return;
        const BeneficiarioArquivo b = beneficiarioDe(linha, cl.detalhe, numero);
        if (vazio(b))
            return;
        for (const BeneficiarioArquivo& j : std::as_const(res.beneficiarios))
            if (j.linha > 1 && mesmoBeneficiario(j, b))
                return;
        res.beneficiarios.append(b);
    };

    const int total = int(linhas.size());
    res.linhas.reserve(total);
    TextosLidos textos(p->textos);
    int id = primeiroId;
    for (int i = 1; i < total; ++i) {
        const QString& linha = linhas[i];
        const int numero = i + 1;
        Registro r;
        try {
            if (formato == 400) {
                const QChar tipo = linha.at(0);
                if (tipo != u'1' && tipo != u'7')
                    continue;
                anotarBeneficiario(linha, numero);
                r = extrair(*p, linha, linha);
            } else {
                if (linha.at(7) != u'3' || linha.at(13) != u'T')
                    continue;
                if (i + 1 >= total || linhas[i + 1].at(7) != u'3' || linhas[i + 1].at(13) != u'U')
                    return falhar(numero, QStringLiteral("Linha %1 do arquivo de retorno: segmento T sem o "
                                                         "segmento U.")
                                              .arg(numero));
                anotarBeneficiario(linha, numero);
                r = extrair(*p, linha, linhas[i + 1]);
                ++i;
            }
        } catch (const ErroLinha& e) {
            return falhar(numero, QStringLiteral("Linha %1 do arquivo de retorno: %2.").arg(numero).arg(e.mensagem));
        }
        ++res.registros;
        regrasDoLayout(r, layout, tpNumeracao);
        if (r.boleto.isEmpty())
            r.boleto = r.documento;
        if (mantido(r, opcoes)) {
            LinhaRetorno l = linhaDe(r, tpNumeracao, textos);
            l.idRetorno = id++;
            l.linhaArquivo = numero;
            res.linhas.append(std::move(l));
        }
        if (progresso)
            progresso(double(i + 1) / double(total));
    }
    return res;
}
