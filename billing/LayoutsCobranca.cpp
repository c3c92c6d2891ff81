#include "LayoutsCobranca.h"

#include <algorithm>

namespace {

// A tabela única dos códigos.  Para o Banco do Brasil os registros dependem
// do formato (CNAB 240: header de arquivo e de lote, segmentos, trailers;
// CNAB 400: header, detalhes, trailer): ficam marcados H D T e o escritor
// decide pelo FormatoRemessa().
const QList<LayoutCobranca>& Tabela()
{
    // short names for the table below only
    using E = EscritorRemessa;
    using M = ModeloEmail;
    constexpr unsigned H = RegistroRemessa::Cabecalho;
    constexpr unsigned D = RegistroRemessa::Detalhe;
    constexpr unsigned Msg = RegistroRemessa::Mensagem;
    constexpr unsigned T = RegistroRemessa::Trailer;
    constexpr unsigned R240 = FormatoRetorno::Cnab240;
    constexpr unsigned R400 = FormatoRetorno::Cnab400;
    static const QList<LayoutCobranca> tabela = {
        // código          rótulo na lista "Descrição"                                              remessa          registros     carteira retorno     boleto  e-mail
        {"001-11-7",     "001 - Banco do Brasil - Cart 11 - Conv 7 díg - CNAB 400",                   E::BancoBrasil, H | D | T,       "11", R240,        false, M::Nenhum},
        {"001-16-6-17",  "001 - Banco do Brasil - Cart 16 - Conv 6 díg - Bol 17 Díg - Sem Reg",       E::Nenhum,      0,               "",   0,           false, M::Nenhum},
        {"001-17-7",     "001 - Banco do Brasil - Cart 17 - Conv 7 díg",                              E::BancoBrasil, H | D | T,       "17", 0,           true,  M::Nenhum},
        {"001-18-4",     "001 - Banco do Brasil - Cart 18 - Conv 4 díg - CNAB 400",                   E::Nenhum,      0,               "",   0,           true,  M::Nenhum},
        {"001-18-6-17",  "001 - Banco do Brasil - Cart 18 - Conv 6 díg - Bol 17 Díg - Sem Reg",       E::Nenhum,      0,               "",   0,           false, M::Nenhum},
        {"001-18-6",     "001 - Banco do Brasil - Cart 18 - Conv 6 díg - CNAB 400",                   E::Nenhum,      0,               "",   0,           true,  M::Nenhum},
        {"001-18-7",     "001 - Banco do Brasil - Cart 18 - Conv 7 díg - CNAB 400",                   E::Nenhum,      0,               "",   R400 | R240, true,  M::BancoBrasil},
        {"021-01",       "",                                                                          E::Banestes,    H | D | Msg | T, "1",  R400,        false, M::Banestes},
        {"021-03",       "021 - Banestes - Cart 03 - CNAB 400",                                       E::Banestes,    H | D | Msg | T, "3",  R400,        false, M::Banestes},
        {"033-101",      "033 - Santander - Cart 101 - com registro - CNAB 400 ",                     E::Santander,   H | D | Msg | T, "1",  R400,        true,  M::Santander},
        {"033-102",      "033 - Santander - Cart 102 - sem registro - CNAB 400",                      E::Nenhum,      0,               "",   0,           true,  M::Nenhum},
        {"033-RCREG",    "",                                                                          E::Santander,   D | Msg,         "4",  0,           false, M::Nenhum},
        {"033-SREG",     "",                                                                          E::Santander,   D | Msg,         "4",  0,           false, M::Nenhum},
        {"033-CREG",     "",                                                                          E::Santander,   D | Msg,         "0",  0,           false, M::Nenhum},
        {"033-ECREG",    "033 - Santander - Cart 05 - CNAB 400",                                      E::Nenhum,      0,               "",   0,           false, M::Nenhum},
        {"104-SIGCB-CR", "104 - Caixa Econômica - SIGCB com reg - CNAB 240",                          E::Nenhum,      0,               "",   0,           true,  M::Nenhum},
        {"104-SIGCB-SR", "104 - Caixa Econômica - SIGCB sem reg - CNAB 240",                          E::Nenhum,      0,               "",   R240,        true,  M::Nenhum},
        {"237-06",       "237 - Bradesco - Cart 06 - CNAB 400",                                       E::Bradesco,    D | Msg,         "06", R400,        true,  M::Bradesco},
        {"237-09",       "237 - Bradesco - Cart 09 - CNAB 400",                                       E::Bradesco,    H | D | Msg | T, "09", R400,        true,  M::Bradesco},
        {"237-19",       "",                                                                          E::Bradesco,    H,               "19", 0,           false, M::Nenhum},
        {"341-109",      "341 - Itaú - Cart 109 - CNAB 400",                                          E::Itau,        H | D | T,       "109", R400,       true,  M::Itau},
        {"341-112",      "341 - Itaú - Cart 112 - CNAB 400",                                          E::Itau,        H | D | T,       "112", R400,       true,  M::Itau},
        {"341-175",      "341 - Itaú - Cart 175 - CNAB 400",                                          E::Itau,        H | D | T,       "175", R400,       true,  M::Itau},
        {"341-198",      "341 - Itaú - Cart 198 - CNAB 400",                                          E::Itau,        H | D | T,       "198", R400,       true,  M::Itau},
        {"356-20",       "356 - Banco Real - Cart 20 - CNAB 400",                                     E::BancoReal,   H | D | Msg | T, "",   R400,        true,  M::Santander},
        {"356-42",       "356 - Banco Real - Cart 42 - CNAB 400",                                     E::BancoReal,   H | D | Msg | T, "",   R400,        true,  M::Santander},
        {"356-57",       "356 - Banco Real - Cart 57 - CNAB 400",                                     E::BancoReal,   H | D | Msg | T, "",   R400,        true,  M::Santander},
        {"389-03",       "389 - Mercantil - Cart 03 CNAB 400",                                        E::Mercantil,   H | D | T,       "",   R400,        false, M::Mercantil},
        {"399-REG",      "399 - HSBC - com Registro - CNAB 400",                                      E::Hsbc,        H | D | T,       "",   R400,        true,  M::Hsbc},
        {"399-CNR",      "399 - HSBC - sem Registro - CNAB 400",                                      E::Hsbc,        H | D | Msg | T, "",   R400,        true,  M::Hsbc},
        {"409-06",       "409 - Unibanco - Cart 06 - CNAB 400",                                       E::Unibanco,    H | D | T,       "",   R400,        true,  M::Itau},
        {"409-20",       "409 - Unibanco - Cart 20 - CNAB 400",                                       E::Unibanco,    H | D | Msg | T, "",   R400,        true,  M::Itau},
    };
    return tabela;
}

}  // namespace

bool LayoutCobranca::LeRetorno(int formato) const
{
    if (formato == 240)
        return retorno & FormatoRetorno::Cnab240;
    if (formato == 400)
        return retorno & FormatoRetorno::Cnab400;
    return false;
}

namespace LayoutsCobranca {

const QList<LayoutCobranca>& Todos()
{
    return Tabela();
}

const LayoutCobranca* Procurar(const QString& codigo)
{
    for (const LayoutCobranca& l : Tabela())
        if (codigo == QLatin1String(l.codigo))
            return &l;
    return nullptr;
}

QList<const LayoutCobranca*> Oferecidos()
{
    static const QList<const LayoutCobranca*> lista = [] {
        QList<const LayoutCobranca*> r;
        for (const LayoutCobranca& l : Tabela())
            if (l.Oferecido())
                r.append(&l);
        // A lista da janela é ordenada pelo rótulo, sem distinguir maiúsculas.
        std::stable_sort(r.begin(), r.end(), [](const LayoutCobranca* a, const LayoutCobranca* b) {
            return QString::compare(a->Descricao(), b->Descricao(), Qt::CaseInsensitive) < 0;
        });
        return r;
    }();
    return lista;
}

QStringList Descricoes()
{
    QStringList r;
    for (const LayoutCobranca* l : Oferecidos())
        r.append(l->Descricao());
    return r;
}

QString DescricaoDoCodigo(const QString& codigo)
{
    const LayoutCobranca* l = Procurar(codigo);
    return l ? l->Descricao() : QString();
}

QString CodigoDaDescricao(const QString& descricao)
{
    for (const LayoutCobranca* l : Oferecidos())
        if (l->Descricao() == descricao)
            return l->Codigo();
    return QString();
}

EscritorRemessa Escritor(const QString& codigo)
{
    const LayoutCobranca* l = Procurar(codigo);
    return l ? l->remessa : EscritorRemessa::Nenhum;
}

unsigned RegistrosRemessa(const QString& codigo)
{
    const LayoutCobranca* l = Procurar(codigo);
    return l ? l->registros : RegistroRemessa::Nenhum;
}

int FormatoRemessa(const QString& codigo, const QString& tpRemessa)
{
    switch (Escritor(codigo)) {
    case EscritorRemessa::Nenhum:
        return 0;
    case EscritorRemessa::BancoBrasil:
        if (tpRemessa == QLatin1String("240"))
            return 240;
        if (tpRemessa == QLatin1String("400"))
            return 400;
        return 0;
    default:
        return 400;
    }
}

QString CarteiraRemessa(const QString& codigo)
{
    const LayoutCobranca* l = Procurar(codigo);
    return l ? QString::fromLatin1(l->carteira) : QString();
}

bool LeRetorno(const QString& codigo, int formato)
{
    const LayoutCobranca* l = Procurar(codigo);
    return l && l->LeRetorno(formato);
}

bool CalculaBoleto(const QString& codigo)
{
    const LayoutCobranca* l = Procurar(codigo);
    return l && l->boleto;
}

ModeloEmail ModeloBoletoEmail(const QString& codigo)
{
    const LayoutCobranca* l = Procurar(codigo);
    return l ? l->email : ModeloEmail::Nenhum;
}

QString BancoDoCodigo(const QString& codigo)
{
    return codigo.left(3);
}

QString NomeEscritor(EscritorRemessa escritor)
{
    switch (escritor) {
    case EscritorRemessa::Nenhum: return QString();
    case EscritorRemessa::BancoBrasil: return QStringLiteral("Banco do Brasil");
    case EscritorRemessa::Santander: return QStringLiteral("Santander");
    case EscritorRemessa::Bradesco: return QStringLiteral("Bradesco");
    case EscritorRemessa::Itau: return QStringLiteral("Itaú");
    case EscritorRemessa::BancoReal: return QStringLiteral("Banco Real");
    case EscritorRemessa::Hsbc: return QStringLiteral("HSBC");
    case EscritorRemessa::Unibanco: return QStringLiteral("Unibanco");
    case EscritorRemessa::Banestes: return QStringLiteral("Banestes");
    case EscritorRemessa::Mercantil: return QStringLiteral("Mercantil");
    }
    return QString();
}

QString NomeModelo(ModeloEmail modelo)
{
    switch (modelo) {
    case ModeloEmail::Nenhum: return QString();
    case ModeloEmail::BancoBrasil: return QStringLiteral("Banco do Brasil");
    case ModeloEmail::Banestes: return QStringLiteral("Banestes");
    case ModeloEmail::Santander: return QStringLiteral("Santander");
    case ModeloEmail::Bradesco: return QStringLiteral("Bradesco");
    case ModeloEmail::Itau: return QStringLiteral("Itaú");
    case ModeloEmail::Mercantil: return QStringLiteral("Mercantil");
    case ModeloEmail::Hsbc: return QStringLiteral("HSBC");
    }
    return QString();
}

}  // namespace LayoutsCobranca
