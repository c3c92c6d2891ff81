#include "EscritoresRemessaBancos.h"
#include "CamposRemessa.h"
#include "FuncoesGerais.h"

namespace {

using namespace CamposRemessa;
const QString AgenciaConta = QStringLiteral("Agência e conta");
const QString QuantidadeTitulos = QStringLiteral("Quantidade de títulos");

QString proximaSequencia(ArquivoRemessa &arq) { return QString::number(arq.sequencia++); }

// Linha de mensagem sem acentos, maiúsculas e minúsculas como digitadas.
QString semAcentos(const ValoresTitulo &t, int k) { return RemoverAcentos(t.Mensagem(k)); }
bool linhaVazia(const ValoresTitulo &t, int k) { return t.Mensagem(k).trimmed().isEmpty(); }

// Os últimos `digitos` dígitos do número da remessa (contador que só sobe).
QString ultimos(const ValoresRemessa &r, int digitos) { return r.NumeroRemessa().right(digitos); }

bool cnr(const ValoresRemessa &r) { return r.codigo == QLatin1String("399-CNR"); }
bool real57(const ValoresRemessa &r) { return r.codigo == QLatin1String("356-57"); }
bool unibanco20(const ValoresRemessa &r) { return r.codigo == QLatin1String("409-20"); }

}

// ------------------------------------------------------------------ HSBC

QString EscritorHsbc400::AgenciaConta(const ValoresRemessa &r) { return r.agencia.trimmed() + r.conta.trimmed(); }

void EscritorHsbc400::Cabecalho(ArquivoRemessa &arq, const ValoresRemessa &r) const
{
    if (cnr(r)) {
        arq.Escrever(Novo()
                         .N(1, 1, "0").N(2, 2, "1").A(3, 9, "REMESSA").N(10, 11, "01").A(12, 26, "COBRANCA CNR")
                         .N(27, 36, r.convenio, Convenio).Brancos(37, 46).A(47, 76, r.nomeBeneficiario)
                         .N(77, 79, "399").A(80, 94, "HSBC").N(95, 102, r.DataArquivo8()).N(103, 107, "01600")
                         .A(108, 110, "BPI").N(111, 116, "094934").N(117, 120, "0110").N(121, 121, "0")
                         .Brancos(122, 122).N(123, 124, "09").N(125, 125, "0").N(126, 126, "2").N(127, 127, "0")
                         .Brancos(128, 347).A(348, 350, "Y2K").Brancos(351, 394).N(395, 400, proximaSequencia(arq)));
        return;
    }
    arq.Escrever(Novo()
                     .N(1, 1, "0").N(2, 2, "1").A(3, 9, "REMESSA").N(10, 11, "01").A(12, 26, "COBRANCA")
                     .N(27, 27, "0").N(28, 31, r.agencia, Agencia).N(32, 33, "55")
                     .N(34, 44, AgenciaConta(r), ::AgenciaConta).Brancos(45, 46).A(47, 76, r.nomeBeneficiario)
                     .N(77, 79, "399").A(80, 94, "HSBC").N(95, 100, r.DataArquivo6()).N(101, 105, "01600")
                     .A(106, 108, "BPI").Brancos(109, 110).A(111, 117, "LANCV08").Brancos(118, 394)
                     .N(395, 400, proximaSequencia(arq)));
}

void EscritorHsbc400::Titulo(ArquivoRemessa &arq, const ValoresRemessa &r, const ValoresTitulo &t,
                             unsigned registros) const
{
    if (!cnr(r)) {
        if (!(registros & RegistroRemessa::Detalhe)) return;
        arq.Escrever(Novo()
                         .N(1, 1, "1").N(2, 3, r.TipoBeneficiario2()).N(4, 17, r.cnpjBeneficiario, CnpjBeneficiario)
                         .N(18, 18, "0").N(19, 22, r.agencia, Agencia).N(23, 24, "55")
                         .N(25, 35, AgenciaConta(r), ::AgenciaConta).Brancos(36, 37)
                         .AInteiro(38, 62, t.documento, Documento).Zeros(63, 107).N(108, 108, "1").N(109, 110, "01")
                         .AInteiro(111, 120, t.documento, Documento).N(121, 126, t.Vencimento6())
                         .N(127, 139, t.Valor(), Valor).N(140, 142, "399").Zeros(143, 147).N(148, 149, "01")
                         .A(150, 150, "N").N(151, 156, r.DataArquivo6()).N(157, 158, "67").N(159, 160, "68")
                         .N(161, 173, t.Juros(), Juros).N(174, 179, t.Vencimento6())
                         .N(180, 192, t.DescontoFixo(), Desconto).Zeros(193, 218).N(219, 220, t.TipoSacado2())
                         .N(221, 234, t.DocumentoSacado(), DocSacado).A(235, 274, t.Nome())
                         .A(275, 312, t.Endereco(38)).Zeros(313, 314).A(315, 326, t.Bairro())
                         .N(327, 331, t.CepPrefixo(), Cep).N(332, 334, t.CepSufixo(), Cep).A(335, 349, t.Cidade())
                         .A(350, 351, t.Estado()).Brancos(352, 390).A(391, 391, "S").Zeros(392, 393)
                         .N(394, 394, "9").N(395, 400, proximaSequencia(arq)));
        return;
    }
    if (registros & RegistroRemessa::Detalhe)
        arq.Escrever(Novo()
                         .N(1, 1, "1").N(2, 3, "99").N(4, 13, r.convenio, Convenio).Brancos(14, 37).Zeros(38, 40)
                         .AInteiro(41, 53, t.documento, Documento).Brancos(54, 107).N(108, 108, "0")
                         .N(109, 110, "01").N(111, 113, "001").N(114, 116, "001").N(117, 119, "001")
                         .Brancos(120, 120).N(121, 128, t.Vencimento8()).N(129, 140, t.Valor(), Valor)
                         .N(141, 143, "399").Brancos(144, 147).N(148, 149, "99").A(150, 150, "N").Brancos(151, 180)
                         .Zeros(181, 200).Brancos(201, 218).N(219, 220, "98").Brancos(221, 226)
                         .N(227, 234, t.Cep(), Cep).A(235, 274, t.Nome()).A(275, 314, t.Endereco(40))
                         .A(315, 329, t.Bairro()).Brancos(330, 334).A(335, 349, t.Cidade()).A(350, 351, t.Estado())
                         .Brancos(352, 393).A(394, 394, "2").N(395, 400, proximaSequencia(arq)));
    if (!(registros & RegistroRemessa::Mensagem) || linhaVazia(t, 0)) return;
    arq.Escrever(Novo()
                     .N(1, 1, "2").A(2, 43, semAcentos(t, 0)).A(44, 85, semAcentos(t, 1)).A(86, 127, semAcentos(t, 2))
                     .A(128, 169, semAcentos(t, 3)).A(170, 211, semAcentos(t, 4)).A(212, 253, semAcentos(t, 5))
                     .A(254, 295, semAcentos(t, 6)).Brancos(296, 394).N(395, 400, proximaSequencia(arq)));
}

void EscritorHsbc400::Trailer(ArquivoRemessa &arq, const ValoresRemessa &, Currency, int) const
{
    arq.Escrever(Novo().N(1, 1, "9").Brancos(2, 394).N(395, 400, proximaSequencia(arq)));
}

// ------------------------------------------------------------------ Banco Real

QString EscritorBancoReal400::DocumentoSacado(const ValoresTitulo &t)
{
    // o CPF: os nove primeiros dígitos, "000" e o 10º e o 11º; um CPF mais
    // curto fica com o que tem nessas posições, e o campo completa com zeros
    // à esquerda ("1234567890" sai "01234567890000")
    const QString d = t.DocumentoSacado();
    if (!t.PessoaFisica()) return d;
    return d.left(9) + QStringLiteral("000") + d.mid(9, 2);
}

void EscritorBancoReal400::Cabecalho(ArquivoRemessa &arq, const ValoresRemessa &r) const
{
    RegistroArquivo h = Novo();
    h.N(1, 1, "0").N(2, 2, "1").A(3, 9, "REMESSA").N(10, 11, "01").A(12, 26, "COBRANCA").N(27, 27, "0")
        .N(28, 31, r.agencia, Agencia).N(32, 32, "0").N(33, 39, r.conta, Conta).Brancos(40, 46)
        .A(47, 76, r.nomeBeneficiario).N(77, 79, "356").A(80, 94, "BANCO REAL").N(95, 100, r.DataArquivo6())
        .N(101, 105, "01600").A(106, 108, "BPI");
    if (real57(r)) h.Brancos(109, 390).N(391, 394, ultimos(r, 4));
    else h.Brancos(109, 394);
    arq.Escrever(h.N(395, 400, proximaSequencia(arq)));
}

void EscritorBancoReal400::Titulo(ArquivoRemessa &arq, const ValoresRemessa &r, const ValoresTitulo &t,
                                  unsigned registros) const
{
    const bool l57 = real57(r);
    if (registros & RegistroRemessa::Detalhe) {
        RegistroArquivo d = Novo();
        d.N(1, 1, "1").N(2, 3, r.TipoBeneficiario2()).N(4, 17, r.cnpjBeneficiario, CnpjBeneficiario).N(18, 18, "0")
            .N(19, 22, r.agencia, Agencia).N(23, 23, "0").N(24, 30, r.conta, Conta);
        if (l57)
            d.Brancos(31, 62).Zeros(63, 64).N(65, 77, t.documento, Documento).Brancos(78, 108).N(109, 110, "01")
                .Brancos(111, 120);
        else
            d.Brancos(31, 37).AInteiro(38, 62, t.documento, Documento).Zeros(63, 71).N(72, 72, "0").Zeros(73, 74)
                .N(75, 75, "0").N(76, 88, t.Multa(), Multa).Brancos(89, 95).N(96, 104, r.convenio, Convenio)
                .Brancos(105, 107).N(108, 108, "5").N(109, 110, "01").AInteiro(111, 120, t.documento, Documento);
        d.N(121, 126, t.Vencimento6()).N(127, 139, t.Valor(), Valor).N(140, 142, "356").Zeros(143, 147)
            .N(148, 149, "99");
        if (l57)
            d.Brancos(150, 150).N(151, 156, r.DataArquivo6()).Brancos(157, 160).N(161, 173, t.Juros(), Juros)
                .N(174, 179, t.LimiteDesconto6());
        else
            d.A(150, 150, "N").N(151, 156, r.DataArquivo6()).Zeros(157, 158).Brancos(159, 160).N(161, 161, "0")
                .N(162, 173, t.Juros(), Juros).N(174, 179, t.Vencimento6());
        d.N(180, 192, t.DescontoFixo(), Desconto).Zeros(193, 218).N(219, 220, t.TipoSacado2())
            .N(221, 234, DocumentoSacado(t), DocSacado).A(235, 274, t.Nome()).A(275, 314, t.Endereco(40))
            .A(315, 326, t.Bairro()).N(327, 331, t.CepPrefixo(), Cep).N(332, 334, t.CepSufixo(), Cep)
            .A(335, 349, t.Cidade()).A(350, 351, t.Estado());
        if (l57) d.Brancos(352, 392).N(393, 393, "7").N(394, 394, "7");
        else d.Brancos(352, 391).N(392, 392, "0").N(393, 394, "07");
        arq.Escrever(d.N(395, 400, proximaSequencia(arq)));
    }
    if (!(registros & RegistroRemessa::Mensagem)) return;
    // registro k: linhas 5(k-1) a 5(k-1)+4, só quando a primeira delas tem
    // texto; o quarto leva as linhas como digitadas (com acentos)
    for (int k = 1; k <= RegistrosDeMensagem; ++k) {
        const int primeira = LinhasPorRegistro * (k - 1);
        if (linhaVazia(t, primeira)) continue;
        RegistroArquivo m = Novo();
        int inicio;
        if (l57) {
            m.N(1, 1, "7").N(2, 2, QString::number(k)).N(3, 6, r.agencia, Agencia).N(7, 13, r.conta, Conta)
                .Zeros(14, 15).N(16, 28, t.documento, Documento);
            inicio = 29;
        } else {
            m.N(1, 1, "8").N(2, 2, QString::number(k)).N(3, 3, "0").N(4, 7, r.agencia, Agencia).N(8, 8, "0")
                .N(9, 15, r.conta, Conta).AInteiro(16, 25, t.documento, Documento);
            inicio = 26;
        }
        for (int i = 0; i < LinhasPorRegistro; ++i) {
            const int de = inicio + 70 * i;
            const QString linha = k == RegistrosDeMensagem ? t.Mensagem(primeira + i) : semAcentos(t, primeira + i);
            m.A(de, de + 68, linha).A(de + 69, de + 69, "3");
        }
        arq.Escrever(m.Brancos(inicio + 70 * LinhasPorRegistro, 394).N(395, 400, proximaSequencia(arq)));
    }
}

void EscritorBancoReal400::Trailer(ArquivoRemessa &arq, const ValoresRemessa &, Currency total, int titulos) const
{
    arq.Escrever(Novo()
                     .N(1, 1, "9").N(2, 7, QString::number(titulos), QuantidadeTitulos)
                     .N(8, 20, ValoresTitulo::Centavos(total), Total).Brancos(21, 394).N(395, 400, proximaSequencia(arq)));
}

// ------------------------------------------------------------------ Unibanco

void EscritorUnibanco400::Cabecalho(ArquivoRemessa &arq, const ValoresRemessa &r) const
{
    if (unibanco20(r)) {
        arq.Escrever(Novo()
                         .N(1, 1, "0").N(2, 2, "1").A(3, 9, "REMESSA").N(10, 11, "03").A(12, 26, "COBR.  ESPECIAL")
                         .N(27, 30, r.agencia, Agencia).N(31, 36, r.conta, Conta).N(37, 37, r.contaDv, DigitoConta)
                         .Zeros(38, 41).N(42, 42, "2").N(43, 43, "1").N(44, 44, "1").N(45, 51, r.convenio, Convenio)
                         .N(52, 53, "02").Brancos(54, 94).N(95, 100, r.DataArquivo6()).N(101, 105, "01600")
                         .A(106, 108, "BPI").Brancos(109, 224).Zeros(225, 391).N(392, 394, ultimos(r, 3))
                         .N(395, 400, proximaSequencia(arq)));
        return;
    }
    arq.Escrever(Novo()
                     .N(1, 1, "0").N(2, 2, "1").A(3, 9, "REMESSA").N(10, 11, "01").A(12, 19, "COBRANCA").Zeros(20, 21)
                     .Brancos(22, 26).N(27, 30, r.agencia, Agencia).N(31, 36, r.conta, Conta)
                     .N(37, 37, r.contaDv, DigitoConta).Zeros(38, 46).A(47, 76, r.nomeBeneficiario)
                     .N(77, 79, "409").A(80, 87, "UNIBANCO").Brancos(88, 94).N(95, 100, r.DataArquivo6())
                     .N(101, 105, "01600").A(106, 108, "BPI").Zeros(109, 394).N(395, 400, proximaSequencia(arq)));
}

void EscritorUnibanco400::Titulo(ArquivoRemessa &arq, const ValoresRemessa &r, const ValoresTitulo &t,
                                 unsigned registros) const
{
    if (!unibanco20(r)) {
        if (!(registros & RegistroRemessa::Detalhe)) return;
        arq.Escrever(Novo()
                         .N(1, 1, "1").N(2, 3, r.TipoBeneficiario2()).N(4, 17, r.cnpjBeneficiario, CnpjBeneficiario)
                         .N(18, 21, r.agencia, Agencia).N(22, 27, r.conta, Conta).A(28, 28, r.contaDv)
                         .A(29, 29, "0").Zeros(30, 37).AInteiro(38, 62, t.documento, Documento).Zeros(63, 72)
                         .N(73, 73, "0").A(74, 103, t.Mensagem(0)).A(104, 107, "R$14").N(108, 108, "6")
                         .A(109, 110, "01").N(111, 120, t.NumeroCliente()).N(121, 126, t.Vencimento6())
                         .N(127, 139, t.Valor(), Valor).N(140, 142, "409").N(143, 143, "0")
                         .N(144, 147, r.agencia, Agencia).N(148, 149, "99").A(150, 150, "N")
                         .N(151, 156, r.DataArquivo6()).N(157, 158, "01").A(159, 160, "05")
                         .N(161, 173, t.Juros(), Juros).N(174, 179, t.LimiteDesconto6())
                         .N(180, 192, t.DescontoFixo(), Desconto).Brancos(193, 205).Zeros(206, 218)
                         .N(219, 220, t.TipoSacado2()).N(221, 234, t.DocumentoSacado(), DocSacado)
                         .A(235, 264, t.Nome()).Brancos(265, 274).A(275, 314, t.Endereco(40))
                         .A(315, 326, t.Bairro()).N(327, 334, t.Cep(), Cep).A(335, 349, t.Cidade())
                         .A(350, 351, t.Estado()).Brancos(352, 381).Zeros(382, 393).N(394, 394, "0")
                         .N(395, 400, proximaSequencia(arq)));
        return;
    }
    if (registros & RegistroRemessa::Detalhe)
        arq.Escrever(Novo()
                         .N(1, 1, "2").N(2, 15, t.documento, Documento).N(16, 16, "0").N(17, 22, t.Vencimento6())
                         .N(23, 26, r.agencia, Agencia).N(27, 30, r.agencia, Agencia).N(31, 36, r.conta, Conta)
                         .A(37, 37, r.contaDv).A(38, 67, t.Nome()).Brancos(68, 97).A(98, 117, t.Bairro())
                         .A(118, 137, t.Cidade()).A(138, 139, t.Estado()).N(140, 147, t.Cep(), Cep)
                         .N(148, 153, r.DataArquivo6()).Brancos(154, 155).Zeros(156, 165)
                         .N(166, 180, t.Valor(), Valor).N(181, 195, t.DescontoFixo(), Desconto)
                         .N(196, 207, t.Juros(), Juros).N(208, 219, t.Multa(), Multa).N(220, 222, "001")
                         .Brancos(223, 264).N(265, 282, t.documento, Documento).A(283, 288, "MERCAN")
                         .A(289, 290, "N").N(291, 296, r.DataArquivo6()).N(297, 298, "20").N(299, 299, "1")
                         .N(300, 305, t.Vencimento6()).N(306, 311, t.Vencimento6()).Zeros(312, 314)
                         .A(315, 318, "R$14").Brancos(319, 331).A(332, 391, t.Endereco(60)).Brancos(392, 394)
                         .N(395, 400, proximaSequencia(arq)));
    // a cobrança especial leva exatamente um registro de mensagem por título,
    // com as linhas em branco quando o título não tem mensagem
    if (!(registros & RegistroRemessa::Mensagem)) return;
    arq.Escrever(Novo()
                     .N(1, 1, "5").N(2, 5, r.agencia, Agencia).N(6, 11, r.conta, Conta).A(12, 12, r.contaDv)
                     .A(13, 92, semAcentos(t, 0)).A(93, 172, semAcentos(t, 1)).A(173, 252, semAcentos(t, 2))
                     .A(253, 332, semAcentos(t, 3)).Brancos(333, 393).N(394, 394, "0").N(395, 400, proximaSequencia(arq)));
}

void EscritorUnibanco400::Trailer(ArquivoRemessa &arq, const ValoresRemessa &r, Currency total, int titulos) const
{
    if (unibanco20(r)) {
        arq.Escrever(Novo()
                         .N(1, 1, "9").Brancos(2, 26).N(27, 30, r.agencia, Agencia).N(31, 36, r.conta, Conta)
                         .A(37, 37, r.contaDv).Brancos(38, 371).N(372, 377, QString::number(titulos), QuantidadeTitulos)
                         .N(378, 394, ValoresTitulo::Centavos(total), Total).N(395, 400, proximaSequencia(arq)));
        return;
    }
    arq.Escrever(Novo().N(1, 1, "9").Zeros(2, 391).N(392, 394, ultimos(r, 3)).N(395, 400, proximaSequencia(arq)));
}

// ------------------------------------------------------------------ Banestes

void EscritorBanestes400::Cabecalho(ArquivoRemessa &arq, const ValoresRemessa &r) const
{
    arq.Escrever(Novo()
                     .N(1, 1, "0").N(2, 2, "1").A(3, 9, "REMESSA").N(10, 11, "01").A(12, 26, "COBRANCA")
                     .N(27, 37, r.conta, Conta).Brancos(38, 46).A(47, 76, r.nomeBeneficiario).N(77, 79, "021")
                     .A(80, 87, "BANESTES").Brancos(88, 94).N(95, 100, r.DataArquivo6()).Brancos(101, 394)
                     .N(395, 400, proximaSequencia(arq)));
}

void EscritorBanestes400::Titulo(ArquivoRemessa &arq, const ValoresRemessa &r, const ValoresTitulo &t,
                                 unsigned registros) const
{
    const QString carteira = LayoutsCobranca::CarteiraRemessa(r.codigo);
    if (registros & RegistroRemessa::Detalhe)
        arq.Escrever(Novo()
                         .N(1, 1, "1").N(2, 3, r.TipoBeneficiario2()).N(4, 17, r.cnpjBeneficiario, CnpjBeneficiario)
                         .N(18, 28, r.conta, Conta).Brancos(29, 37).AInteiro(38, 62, t.documento, Documento)
                         .Zeros(63, 72).Brancos(73, 88).Zeros(89, 92).N(93, 93, t.TipoSacado1())
                         .N(94, 107, t.DocumentoSacado(), DocSacado).N(108, 108, carteira).N(109, 110, "01")
                         .AInteiro(111, 120, t.documento, Documento).N(121, 126, t.Vencimento6()).Zeros(127, 129)
                         .N(130, 139, t.Valor(), Valor).N(140, 142, "021").N(143, 147, "00501").N(148, 149, "99")
                         .A(150, 150, "N").N(151, 156, r.DataArquivo6()).A(157, 158, "00").A(159, 160, "00")
                         .N(161, 161, "0").N(162, 173, t.Juros(), Juros).N(174, 179, t.LimiteDesconto6())
                         .N(180, 192, t.DescontoFixo(), Desconto).Zeros(193, 218).N(219, 220, t.TipoSacado2())
                         .N(221, 234, t.DocumentoSacado(), DocSacado).A(235, 274, t.Nome())
                         .A(275, 314, t.Endereco(40)).A(315, 326, t.Bairro()).A(327, 334, t.Cep())
                         .A(335, 349, t.Cidade()).A(350, 351, t.Estado()).A(352, 391, t.Mensagem(0))
                         .Zeros(392, 393).N(394, 394, "0").N(395, 400, proximaSequencia(arq)));
    // segundo registro: só quando a mensagem tem duas linhas ou mais (um
    // texto vazio ou de uma linha conta como uma)
    if (!(registros & RegistroRemessa::Mensagem) || t.mensagens.size() < 2) return;
    arq.Escrever(Novo()
                     .N(1, 1, "1").N(2, 3, r.TipoBeneficiario2()).N(4, 17, r.cnpjBeneficiario, CnpjBeneficiario)
                     .N(18, 28, r.conta, Conta).Brancos(29, 37).A(38, 62, r.contrato).Zeros(63, 72)
                     .Brancos(73, 88).Zeros(89, 92).Brancos(93, 107).N(108, 108, carteira).N(109, 110, "76")
                     .AInteiro(111, 120, t.documento, Documento).N(121, 126, t.Vencimento6())
                     .N(127, 139, t.Valor(), Valor).A(140, 205, t.Mensagem(1)).A(206, 271, t.Mensagem(2))
                     .A(272, 337, t.Mensagem(3)).Brancos(338, 394).N(395, 400, proximaSequencia(arq)));
}

void EscritorBanestes400::Trailer(ArquivoRemessa &arq, const ValoresRemessa &, Currency, int) const
{
    arq.Escrever(Novo().N(1, 1, "9").Brancos(2, 394).N(395, 400, proximaSequencia(arq)));
}

// ------------------------------------------------------------------ Mercantil

void EscritorMercantil400::Cabecalho(ArquivoRemessa &arq, const ValoresRemessa &r) const
{
    arq.Escrever(Novo()
                     .N(1, 1, "0").N(2, 2, "1").A(3, 9, "REMESSA").N(10, 11, "01").A(12, 19, "COBRANCA")
                     .Brancos(20, 26).N(27, 30, r.agencia, Agencia).N(31, 44, r.cnpjBeneficiario, CnpjBeneficiario)
                     .Brancos(45, 46).A(47, 76, r.nomeBeneficiario).N(77, 79, "389").A(80, 94, "BANCANTIL")
                     .A(95, 100, r.DataArquivo6()).Brancos(101, 381).N(382, 386, "01600").Brancos(387, 389)
                     .N(390, 394, ultimos(r, 5)).N(395, 400, proximaSequencia(arq)));
}

void EscritorMercantil400::Titulo(ArquivoRemessa &arq, const ValoresRemessa &r, const ValoresTitulo &t,
                                  unsigned registros) const
{
    if (!(registros & RegistroRemessa::Detalhe)) return;
    arq.Escrever(Novo()
                     .N(1, 1, "1").N(2, 3, "09").N(4, 4, "2").N(5, 17, t.PercentualMulta(), PercMulta)
                     .N(18, 23, t.DataMulta6()).Brancos(24, 28).N(29, 37, r.contrato, Contrato)
                     .AInteiro(38, 62, t.documento, Documento).N(63, 66, r.agencia, Agencia).Zeros(67, 76)
                     .N(77, 77, "0").Brancos(78, 82).N(83, 97, r.cnpjBeneficiario, CnpjBeneficiario).Zeros(98, 107)
                     .N(108, 108, "3").N(109, 110, "01").AInteiro(111, 120, t.documento, Documento)
                     .N(121, 126, t.Vencimento6()).N(127, 139, t.Valor(), Valor).N(140, 142, "389")
                     .N(143, 147, r.agencia, Agencia).N(148, 149, "01").A(150, 150, "N")
                     .A(151, 156, r.DataArquivo6()).N(157, 158, "26").Zeros(159, 160).N(161, 173, t.Juros(), Juros)
                     .N(174, 179, t.LimiteDesconto6()).N(180, 192, t.DescontoFixo(), Desconto).Zeros(193, 218)
                     .N(219, 220, t.TipoSacado2()).N(221, 234, t.DocumentoSacado(), DocSacado)
                     .A(235, 274, t.Nome()).A(275, 314, t.Endereco(40)).A(315, 326, t.Bairro())
                     .N(327, 331, t.CepPrefixo(), Cep).N(332, 334, t.CepSufixo(), Cep).A(335, 349, t.Cidade())
                     .A(350, 351, t.Estado()).A(352, 381, t.Mensagem(0)).Brancos(382, 393).N(394, 394, "1")
                     .N(395, 400, proximaSequencia(arq)));
}

void EscritorMercantil400::Trailer(ArquivoRemessa &arq, const ValoresRemessa &, Currency, int) const
{
    arq.Escrever(Novo().N(1, 1, "9").Brancos(2, 394).N(395, 400, proximaSequencia(arq)));
}
