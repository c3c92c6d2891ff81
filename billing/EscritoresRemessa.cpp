/*
 * Writes collection remittance files as fixed-width records placed at the positions of each bank's
 * CNAB 400 or 240 layout. Gerar drives every writer the same way: the header, then one Titulo call
 * per title, then the trailer, with the layout code's record mask deciding which of these are
 * written. Each record is built with Novo() and chained field calls that take start and end
 * positions, and is handed to ArquivoRemessa, which also gathers the problems found.
 * ArquivoRemessa::sequencia is the state shared between steps: the CNAB 400 writers number lines
 * through proxima, while the Banco do Brasil 240 writer resets it after its headers and counts
 * segments in it. Criar picks the writer from the layout code.
 */
#include "EscritoresRemessa.h"
#include "CamposRemessa.h"
#include "EscritoresRemessaBancos.h"

namespace {

// Nomes dos campos nas mensagens de recusa.
using namespace CamposRemessa;
// Field names not provided by CamposRemessa, passed as the last argument of N so that a refused
// value can be named.
const QString DigitoAgencia = QStringLiteral("Dígito da agência");
const QString Variacao = QStringLiteral("Variação");
const QString NumeroRemessa = QStringLiteral("Número da remessa");
const QString Quantidade = QStringLiteral("Quantidade de registros");

// Plain decimal text, used for sequence numbers and record counts.
QString seq(int n) { return QString::number(n); }
// Message numbers: 3 gives "03". rightJustified does not truncate by default, so 10 stays "10".
QString doisDigitos(int n) { return QString::number(n).rightJustified(2, u'0'); }

}

// Contador de sequência dos arquivos CNAB 400: o número da linha no arquivo.
// O header, quando há, é a linha 1; um arquivo sem header começa também em
// 000001 no primeiro registro.
static QString proxima(ArquivoRemessa &arq) { return seq(arq.sequencia++); }

EscritorArquivoRemessa::Resultado EscritorArquivoRemessa::Gerar(const ValoresRemessa &remessa,
                                                                 const QList<ValoresTitulo> &titulos) const
{
    ArquivoRemessa arq(m_tamanho);
    arq.sequencia = 1;
    // Bitmask of RegistroRemessa flags taken from the layout code; each flag below gates one kind
    // of record.
    const unsigned registros = LayoutsCobranca::RegistrosRemessa(remessa.codigo);
    // Capacity estimate: the records per title plus room for the header and trailer records. For
    // example, 10 titles at 3 records each reserve 34.
    arq.Reservar(titulos.size() * RegistrosPorTitulo() + 4);
    if (registros & RegistroRemessa::Cabecalho) Cabecalho(arq, remessa);
    Currency total;
    for (const ValoresTitulo &t : titulos) {
        // Marks the title, by id and document, that the records written next belong to.
        arq.DefinirTitulo(t.idRecebimento, t.documento);
        // Each value is rounded to cents before it is added, so the total is the sum of the
        // rounded values. Only the Santander trailer writes this total.
        total += t.valor.roundedToCents();
        // Titulo runs when either flag is set; each writer checks for itself which of the two
        // record kinds it writes.
        if (registros & (RegistroRemessa::Detalhe | RegistroRemessa::Mensagem)) Titulo(arq, remessa, t, registros);
    }
    // Cleared, so the trailer is written with no current title.
    arq.DefinirTitulo(0, QString());
    // The count passed is the size of the list, whatever records were written for each title.
    if (registros & RegistroRemessa::Trailer) Trailer(arq, remessa, total, static_cast<int>(titulos.size()));
    Resultado r;
    r.registros = arq.Registros();
    r.problemas = arq.Problemas();
    r.bytes = arq.TomarBytes();
    return r;
}

// ------------------------------------------------------------------ Santander

void EscritorSantander400::Cabecalho(ArquivoRemessa &arq, const ValoresRemessa &r) const
{
    // Every Santander record is 400 positions long, and positions 395-400 always hold the next
    // line number from proxima. The header is therefore 000001.
    arq.Escrever(Novo()
                     .N(1, 1, "0").N(2, 2, "1").A(3, 9, "REMESSA").N(10, 11, "01").A(12, 26, "COBRANCA")
                     .N(27, 30, r.agencia, Agencia).N(31, 38, r.convenio, Convenio).N(39, 46, r.conta, Conta)
                     .A(47, 76, r.nomeBeneficiario).N(77, 79, "033").A(80, 94, "SANTANDER")
                     .N(95, 100, r.DataArquivo6()).Zeros(101, 116).Brancos(117, 391).Zeros(392, 394)
                     .N(395, 400, proxima(arq)));
}

void EscritorSantander400::Titulo(ArquivoRemessa &arq, const ValoresRemessa &r, const ValoresTitulo &t,
                                  unsigned registros) const
{
    // The carteira comes from the layout code and goes into the single position 108 of the detail
    // record.
    const QString carteira = LayoutsCobranca::CarteiraRemessa(r.codigo);
    // Detail record "1". Position 78 flags a multa with "4" only when the title has a positive
    // percentage, and the percentage goes into 79-82.
    if (registros & RegistroRemessa::Detalhe)
        arq.Escrever(Novo()
                         .N(1, 1, "1").N(2, 3, r.TipoBeneficiario2()).N(4, 17, r.cnpjBeneficiario, CnpjBeneficiario)
                         .N(18, 21, r.agencia, Agencia).N(22, 29, r.convenio, Convenio).N(30, 37, r.conta, Conta)
                         .AInteiro(38, 62, t.documento, Documento).Zeros(63, 70).Zeros(71, 76).Brancos(77, 77)
                         .N(78, 78, t.percentualMulta > 0 ? "4" : "0").N(79, 82, t.PercentualMulta(), PercMulta)
                         .Zeros(83, 97).Brancos(98, 101).N(102, 107, t.DataMulta6()).N(108, 108, carteira)
                         .N(109, 110, "01").AInteiro(111, 120, t.documento, Documento).N(121, 126, t.Vencimento6())
                         .N(127, 139, t.Valor(), Valor).N(140, 142, "033").Zeros(143, 147).N(148, 149, "01")
                         .A(150, 150, "N").N(151, 156, r.DataArquivo6()).Zeros(157, 160)
                         .N(161, 173, t.Juros(), Juros).Zeros(174, 179).N(180, 192, t.DescontoFixo(), Desconto)
                         .Zeros(193, 218).N(219, 220, t.TipoSacado2()).N(221, 234, t.DocumentoSacado(), DocSacado)
                         .A(235, 274, t.Nome()).A(275, 314, t.Endereco(40)).A(315, 326, t.Bairro())
                         .N(327, 331, t.CepPrefixo(), Cep).N(332, 334, t.CepSufixo(), Cep).A(335, 349, t.Cidade())
                         .A(350, 351, t.Estado()).Brancos(352, 382).A(383, 383, "I").N(384, 385, r.variacao, Variacao)
                         .Brancos(386, 391).Zeros(392, 393).Brancos(394, 394).N(395, 400, proxima(arq)));
    // Message records are written only when the layout asks for them, each after the detail so it
    // follows it in line order.
    if (!(registros & RegistroRemessa::Mensagem)) return;
    // Up to ten messages per title. Blank ones are skipped, but each keeps its slot number, so
    // with message 2 blank the third is still numbered "03".
    for (int i = 1; i <= 10; ++i) {
        const QString linha = t.Mensagem(i - 1);
        if (linha.trimmed().isEmpty()) continue;
        arq.Escrever(Novo()
                         .N(1, 1, "2").Brancos(2, 17).N(18, 21, r.agencia, Agencia).N(22, 29, r.convenio, Convenio)
                         .N(30, 37, r.conta, Conta).Brancos(38, 47).N(48, 49, doisDigitos(i)).A(50, 99, linha)
                         .Brancos(100, 382).A(383, 383, "I").N(384, 385, r.variacao, Variacao).Brancos(386, 394)
                         .N(395, 400, proxima(arq)));
    }
}

void EscritorSantander400::Trailer(ArquivoRemessa &arq, const ValoresRemessa &, Currency total, int) const
{
    const QString s = proxima(arq);
    arq.Escrever(Novo()
                     .N(1, 1, "9").N(2, 7, s, Quantidade).N(8, 20, ValoresTitulo::Centavos(total), Total)
                     .Zeros(21, 394).N(395, 400, s));
}

// ------------------------------------------------------------------ Itaú

void EscritorItau400::Cabecalho(ArquivoRemessa &arq, const ValoresRemessa &r) const
{
    // The Itaú header places a five-digit account with its check digit after the agency and two
    // zeros, and carries no convenio.
    arq.Escrever(Novo()
                     .N(1, 1, "0").N(2, 2, "1").A(3, 9, "REMESSA").N(10, 11, "01").A(12, 26, "COBRANCA")
                     .N(27, 30, r.agencia, Agencia).Zeros(31, 32).N(33, 37, r.conta, Conta)
                     .N(38, 38, r.contaDv, DigitoConta).Brancos(39, 46).A(47, 76, r.nomeBeneficiario)
                     .N(77, 79, "341").A(80, 94, "BANCO ITAU SA").N(95, 100, r.DataArquivo6()).Brancos(101, 394)
                     .N(395, 400, proxima(arq)));
}

void EscritorItau400::Titulo(ArquivoRemessa &arq, const ValoresRemessa &r, const ValoresTitulo &t,
                             unsigned registros) const
{
    // Only detail records are written, so a layout that asks for messages gets none from this
    // writer.
    if (!(registros & RegistroRemessa::Detalhe)) return;
    const QString carteira = LayoutsCobranca::CarteiraRemessa(r.codigo);
    // The document number fills three fields (38-62, 63-70 and 111-120), and the due date fills
    // three (121-126, 174-179 and 386-391).
    arq.Escrever(Novo()
                     .N(1, 1, "1").N(2, 3, r.TipoBeneficiario2()).N(4, 17, r.cnpjBeneficiario, CnpjBeneficiario)
                     .N(18, 21, r.agencia, Agencia).Zeros(22, 23).N(24, 28, r.conta, Conta)
                     .N(29, 29, r.contaDv, DigitoConta).Brancos(30, 33).Zeros(34, 37)
                     .AInteiro(38, 62, t.documento, Documento).N(63, 70, t.documento, Documento).Zeros(71, 83)
                     .N(84, 86, carteira).Brancos(87, 107).A(108, 108, "I").A(109, 110, "01")
                     .AInteiro(111, 120, t.documento, Documento).N(121, 126, t.Vencimento6())
                     .N(127, 139, t.Valor(), Valor).N(140, 142, "341").Zeros(143, 147).N(148, 149, "08")
                     .A(150, 150, "N").N(151, 156, r.DataArquivo6()).Zeros(157, 160).N(161, 173, t.Juros(), Juros)
                     .N(174, 179, t.Vencimento6()).N(180, 192, t.DescontoFixo(), Desconto).Zeros(193, 218)
                     .N(219, 220, t.TipoSacado2()).N(221, 234, t.DocumentoSacado(), DocSacado).A(235, 264, t.Nome())
                     .Brancos(265, 274).A(275, 312, t.Endereco(38)).Zeros(313, 314).A(315, 326, t.Bairro())
                     .N(327, 331, t.CepPrefixo(), Cep).N(332, 334, t.CepSufixo(), Cep).A(335, 349, t.Cidade())
                     .A(350, 351, t.Estado()).Brancos(352, 385).N(386, 391, t.Vencimento6()).Zeros(392, 393)
                     .Brancos(394, 394).N(395, 400, proxima(arq)));
}

void EscritorItau400::Trailer(ArquivoRemessa &arq, const ValoresRemessa &, Currency, int) const
{
    // A bare trailer with only the record type and line number; the total and count passed in are
    // ignored.
    arq.Escrever(Novo().N(1, 1, "9").Brancos(2, 394).N(395, 400, proxima(arq)));
}

// ------------------------------------------------------------------ Bradesco

const QString EscritorBradesco400::TextoCorte =
    QStringLiteral("O corte do sinal ocorrerá com 15 dias de atraso no pagamento");

void EscritorBradesco400::Cabecalho(ArquivoRemessa &arq, const ValoresRemessa &r) const
{
    // Bradesco identifies the beneficiary by the convenio in 27-46, and the remittance number
    // follows the "MX" marker in 111-117.
    arq.Escrever(Novo()
                     .N(1, 1, "0").N(2, 2, "1").A(3, 9, "REMESSA").N(10, 11, "01").A(12, 26, "COBRANCA")
                     .N(27, 46, r.convenio, Convenio).A(47, 76, r.nomeBeneficiario).N(77, 79, "237")
                     .A(80, 94, "BRADESCO").N(95, 100, r.DataArquivo6()).Brancos(101, 108).A(109, 110, "MX")
                     .N(111, 117, r.NumeroRemessa(), NumeroRemessa).Brancos(118, 394).N(395, 400, proxima(arq)));
}

void EscritorBradesco400::Titulo(ArquivoRemessa &arq, const ValoresRemessa &r, const ValoresTitulo &t,
                                 unsigned registros) const
{
    if (registros & RegistroRemessa::Detalhe) {
        // a carteira são os caracteres 5 e 6 do código ("237-06" -> "06")
        const QString carteira = r.codigo.mid(4, 2);
        // The carteira, agency, account and digit fill 22-37, the multa percentage goes into 67-70
        // behind flag "2", and TextoCorte fills the last text field, 335-394.
        arq.Escrever(Novo()
                         .N(1, 1, "1").Zeros(2, 6).A(7, 7, "0").Zeros(8, 19).A(20, 20, "0").A(21, 21, "0")
                         .N(22, 24, carteira).N(25, 29, r.agencia, Agencia).N(30, 36, r.conta, Conta)
                         .N(37, 37, r.contaDv, DigitoConta).AInteiro(38, 62, t.documento, Documento).Zeros(63, 65)
                         .N(66, 66, "2").N(67, 70, t.PercentualMulta(), PercMulta).Zeros(71, 81).A(82, 82, "0")
                         .Zeros(83, 92).N(93, 93, "1").A(94, 94, "N").Brancos(95, 105).N(106, 106, "2")
                         .Brancos(107, 108).N(109, 110, "01").AInteiro(111, 120, t.documento, Documento)
                         .N(121, 126, t.Vencimento6()).N(127, 139, t.Valor(), Valor).Zeros(140, 147)
                         .N(148, 149, "99").A(150, 150, "N").N(151, 156, r.DataArquivo6()).Zeros(157, 160)
                         .N(161, 173, t.Juros(), Juros).N(174, 179, t.LimiteDesconto6())
                         .N(180, 192, t.DescontoFixo(), Desconto).Zeros(193, 218).N(219, 220, t.TipoSacado2())
                         .N(221, 234, t.DocumentoSacado(), DocSacado).A(235, 274, t.Nome())
                         .A(275, 314, t.Endereco(40)).Brancos(315, 326).N(327, 331, t.CepPrefixo(), Cep)
                         .N(332, 334, t.CepSufixo(), Cep).A(335, 394, TextoCorte).N(395, 400, proxima(arq)));
    }
    // At most one message record per title, and only when the first message has text.
    if (!(registros & RegistroRemessa::Mensagem) || t.Mensagem(0).trimmed().isEmpty()) return;
    // Record "2" carries four 80-position messages, which are written even when the last three are
    // blank. It then repeats the account data and puts the document and its check digit in
    // 383-394.
    arq.Escrever(Novo()
                     .N(1, 1, "2").A(2, 81, t.Mensagem(0)).A(82, 161, t.Mensagem(1)).A(162, 241, t.Mensagem(2))
                     .A(242, 321, t.Mensagem(3)).Brancos(322, 366).N(367, 369, "009").N(370, 374, r.agencia, Agencia)
                     .N(375, 381, r.conta, Conta).N(382, 382, r.contaDv, DigitoConta)
                     .N(383, 393, t.documento, Documento).N(394, 394, t.DigitoDocumento())
                     .N(395, 400, proxima(arq)));
}

void EscritorBradesco400::Trailer(ArquivoRemessa &arq, const ValoresRemessa &, Currency, int) const
{
    // The same bare trailer as Itaú: the total and count are ignored.
    arq.Escrever(Novo().N(1, 1, "9").Brancos(2, 394).N(395, 400, proxima(arq)));
}

// ------------------------------------------------------------------ Banco do Brasil, CNAB 240

void EscritorBancoBrasil240::Cabecalho(ArquivoRemessa &arq, const ValoresRemessa &r) const
{
    // CNAB 240 records are 240 positions long and end with no line number. The file header (type
    // 0) and the lot header (type 1, lot 0001) take no sequence from proxima.
    const QString carteira = LayoutsCobranca::CarteiraRemessa(r.codigo);
    arq.Escrever(Novo()
                     .N(1, 3, "001").Zeros(4, 7).N(8, 8, "0").Brancos(9, 17).N(18, 18, r.tipoBeneficiario)
                     .N(19, 32, r.cnpjBeneficiario, CnpjBeneficiario).N(33, 41, r.convenio, Convenio)
                     .N(42, 45, "0014").N(46, 47, carteira).N(48, 50, r.VariacaoAparada(), Variacao)
                     .A(51, 52, "TS").N(53, 57, r.agencia, Agencia).A(58, 58, r.agenciaDv)
                     .N(59, 70, r.conta, Conta).A(71, 71, r.contaDv).Brancos(72, 72).A(73, 102, r.nomeBeneficiario)
                     .A(103, 132, "BANCO DO BRASIL S.A.").Brancos(133, 142).N(143, 143, "1")
                     .A(144, 151, r.DataArquivo8()).A(152, 157, r.HoraArquivo6())
                     .N(158, 163, r.NumeroRemessa(), NumeroRemessa).N(164, 166, "083").Zeros(167, 171)
                     .Brancos(172, 240));
    // The lot header repeats the beneficiary data one position further on, with a 15-position CNPJ
    // field against 14 in the file header.
    arq.Escrever(Novo()
                     .N(1, 3, "001").N(4, 7, "0001").N(8, 8, "1").A(9, 9, "R").N(10, 11, "01").Brancos(12, 13)
                     .A(14, 16, "042").Brancos(17, 17).N(18, 18, r.tipoBeneficiario)
                     .N(19, 33, r.cnpjBeneficiario, CnpjBeneficiario).N(34, 42, r.convenio, Convenio)
                     .N(43, 46, "0014").N(47, 48, carteira).N(49, 51, r.VariacaoAparada(), Variacao).Brancos(52, 53)
                     .N(54, 58, r.agencia, Agencia).A(59, 59, r.agenciaDv).N(60, 71, r.conta, Conta)
                     .A(72, 72, r.contaDv).Brancos(73, 73).A(74, 103, r.nomeBeneficiario).Brancos(104, 183)
                     .N(184, 191, r.NumeroRemessa(), NumeroRemessa).N(192, 199, r.DataArquivo8()).Zeros(200, 207)
                     .Brancos(208, 240));
    // o lote numera os seus registros: o primeiro segmento é o 1
    arq.sequencia = 0;
}

void EscritorBancoBrasil240::Titulo(ArquivoRemessa &arq, const ValoresRemessa &r, const ValoresTitulo &t,
                                    unsigned registros) const
{
    // Each title writes three segments, P, Q and R, in that order, each taking the next number in
    // 9-13. The first title gets 1, 2 and 3, and the second gets 4, 5 and 6.
    if (!(registros & RegistroRemessa::Detalhe)) return;
    // Segment P: account, document number, due date, value, interest, and the contract in 230-239.
    arq.Escrever(Novo()
                     .N(1, 3, "001").N(4, 7, "0001").N(8, 8, "3").N(9, 13, seq(++arq.sequencia)).N(14, 14, "P")
                     .Brancos(15, 15).A(16, 17, "01").N(18, 22, r.agencia, Agencia).A(23, 23, r.agenciaDv)
                     .N(24, 35, r.conta, Conta).A(36, 36, r.contaDv).Brancos(37, 37)
                     .N(38, 44, r.convenio, Convenio).N(45, 54, t.documento, Documento).Brancos(55, 57)
                     .N(58, 58, "1").N(59, 59, "1").N(60, 60, "2").N(61, 61, "2").N(62, 62, "2")
                     .AInteiro(63, 77, t.documento, Documento).A(78, 85, t.Vencimento8())
                     .N(86, 100, t.Valor(), Valor).N(101, 105, r.agencia, Agencia).Brancos(106, 106)
                     .N(107, 108, "02").A(109, 109, "N").A(110, 117, r.DataArquivo8()).A(118, 118, "1")
                     .Zeros(119, 126).N(127, 141, t.Juros(), Juros).N(142, 142, "0").Zeros(143, 195)
                     .AInteiro(196, 220, t.documento, Documento).N(221, 221, "3").Zeros(222, 223).N(224, 224, "0")
                     .Zeros(225, 227).N(228, 229, "09").N(230, 239, r.contrato, Contrato).Brancos(240, 240));
    // Segment Q: the payer's type, document, name and address with the CEP split in two.
    arq.Escrever(Novo()
                     .N(1, 3, "001").N(4, 7, "0001").N(8, 8, "3").N(9, 13, seq(++arq.sequencia)).N(14, 14, "Q")
                     .Brancos(15, 15).A(16, 17, "01").N(18, 18, t.TipoSacado1())
                     .N(19, 33, t.DocumentoSacado(), DocSacado).A(34, 73, t.Nome()).A(74, 113, t.Endereco(40))
                     .A(114, 128, t.Bairro()).N(129, 133, t.CepPrefixo(), Cep).N(134, 136, t.CepSufixo(), Cep)
                     .A(137, 151, t.Cidade()).A(152, 153, t.Estado()).N(154, 154, "0").Zeros(155, 169)
                     .Brancos(170, 209).Zeros(210, 212).Brancos(213, 240));
    // Segment R: the multa code in 66, the due date in 67-74 and the multa value in 75-89.
    arq.Escrever(Novo()
                     .N(1, 3, "001").N(4, 7, "0001").N(8, 8, "3").N(9, 13, seq(++arq.sequencia)).N(14, 14, "R")
                     .Brancos(15, 15).A(16, 17, "01").N(18, 18, "0").Zeros(19, 41).N(42, 42, "0").Zeros(43, 65)
                     .N(66, 66, "1").N(67, 74, t.Vencimento8()).N(75, 89, t.Multa(), Multa).Brancos(90, 199)
                     .Zeros(200, 215).N(216, 216, "0").Zeros(217, 228).N(229, 229, "0").N(230, 230, "0")
                     .N(231, 231, "0").Brancos(232, 240));
}

void EscritorBancoBrasil240::Trailer(ArquivoRemessa &arq, const ValoresRemessa &, Currency, int) const
{
    // After the titles, sequencia holds the number of segments written, since the header reset it
    // to 0.
    const int segmentos = arq.sequencia;
    // The lot trailer count adds the lot header and the lot trailer to the segments. For example,
    // 2 titles give 6 segments, so the count is 8.
    arq.Escrever(Novo()
                     .N(1, 3, "001").N(4, 7, "0001").N(8, 8, "5").Brancos(9, 17)
                     .N(18, 23, seq(segmentos + 2), Quantidade).Brancos(24, 240));
    // The file trailer reports one lot, and a record count that also adds the file header and file
    // trailer: 10 in the same example.
    arq.Escrever(Novo()
                     .N(1, 3, "001").A(4, 7, "9999").N(8, 8, "9").Brancos(9, 17).N(18, 23, "000001")
                     .N(24, 29, seq(segmentos + 4), Quantidade).Brancos(30, 240));
}

// ------------------------------------------------------------------ Banco do Brasil, CNAB 400

void EscritorBancoBrasil400::Cabecalho(ArquivoRemessa &arq, const ValoresRemessa &r) const
{
    // The Banco do Brasil 400 header gives the agency and the account each with its digit, the
    // remittance number in 101-107 and the convenio in 130-136.
    arq.Escrever(Novo()
                     .N(1, 1, "0").N(2, 2, "1").A(3, 9, "REMESSA").N(10, 11, "01").A(12, 26, "COBRANCA")
                     .N(27, 30, r.agencia, Agencia).N(31, 31, r.agenciaDv, DigitoAgencia).N(32, 39, r.conta, Conta)
                     .N(40, 40, r.contaDv, DigitoConta).Zeros(41, 46).A(47, 76, r.nomeBeneficiario)
                     .N(77, 79, "001").A(80, 94, "BANCODOBRASIL").N(95, 100, r.DataArquivo6())
                     .N(101, 107, r.NumeroRemessa(), NumeroRemessa).Brancos(108, 129)
                     .AInteiro(130, 136, r.convenio, Convenio).Brancos(137, 394).N(395, 400, proxima(arq)));
}

void EscritorBancoBrasil400::Titulo(ArquivoRemessa &arq, const ValoresRemessa &r, const ValoresTitulo &t,
                                    unsigned registros) const
{
    // Only detail records are written, with type "7" rather than "1"; message records never are.
    if (!(registros & RegistroRemessa::Detalhe)) return;
    const QString carteira = LayoutsCobranca::CarteiraRemessa(r.codigo);
    // Unlike the other CNAB 400 writers, the whole CEP goes into 327-334, and the name and address
    // are cut to 37 positions.
    arq.Escrever(Novo()
                     .N(1, 1, "7").N(2, 3, r.TipoBeneficiario2()).N(4, 17, r.cnpjBeneficiario, CnpjBeneficiario)
                     .N(18, 21, r.agencia, Agencia).N(22, 22, r.agenciaDv, DigitoAgencia)
                     .N(23, 30, r.conta, Conta).N(31, 31, r.contaDv, DigitoConta).N(32, 38, r.convenio, Convenio)
                     .AInteiro(39, 63, t.documento, Documento).AInteiro(64, 80, t.documento, Documento)
                     .Zeros(81, 84).Brancos(85, 91).N(92, 94, r.variacao, Variacao).N(95, 95, "0").Zeros(96, 101)
                     .Brancos(102, 106).N(107, 108, carteira).N(109, 110, "01")
                     .AInteiro(111, 120, t.documento, Documento).N(121, 126, t.Vencimento6())
                     .N(127, 139, t.Valor(), Valor).N(140, 142, "001").N(143, 147, r.agencia, Agencia)
                     .N(148, 149, "01").A(150, 150, "N").N(151, 156, r.DataArquivo6()).Zeros(157, 160)
                     .N(161, 173, t.Juros(), Juros).N(174, 179, t.Vencimento6())
                     .N(180, 192, t.DescontoFixo(), Desconto).Zeros(193, 218).N(219, 220, t.TipoSacado2())
                     .N(221, 234, t.DocumentoSacado(), DocSacado).A(235, 271, t.Nome()).Brancos(272, 274)
                     .A(275, 311, t.Endereco(37)).Brancos(312, 326).N(327, 334, t.Cep(), Cep)
                     .A(335, 349, t.Cidade()).A(350, 351, t.Estado()).Brancos(352, 391).Zeros(392, 393)
                     .Brancos(394, 394).N(395, 400, proxima(arq)));
}

void EscritorBancoBrasil400::Trailer(ArquivoRemessa &arq, const ValoresRemessa &, Currency, int) const
{
    arq.Escrever(Novo().N(1, 1, "9").Brancos(2, 394).N(395, 400, proxima(arq)));
}

// ------------------------------------------------------------------ escolha

std::unique_ptr<EscritorArquivoRemessa> EscritoresRemessa::Criar(const QString &codigo, const QString &tpRemessa)
{
    // The file format matters only for Banco do Brasil, which has both a 240 and a 400 writer; any
    // other format gives no writer.
    const int formato = LayoutsCobranca::FormatoRemessa(codigo, tpRemessa);
    switch (LayoutsCobranca::Escritor(codigo)) {
    case EscritorRemessa::Santander: return std::make_unique<EscritorSantander400>();
    case EscritorRemessa::Itau: return std::make_unique<EscritorItau400>();
    case EscritorRemessa::Bradesco: return std::make_unique<EscritorBradesco400>();
    case EscritorRemessa::BancoBrasil:
        if (formato == 240) return std::make_unique<EscritorBancoBrasil240>();
        if (formato == 400) return std::make_unique<EscritorBancoBrasil400>();
        return nullptr;
    case EscritorRemessa::BancoReal: return std::make_unique<EscritorBancoReal400>();
    case EscritorRemessa::Hsbc: return std::make_unique<EscritorHsbc400>();
    case EscritorRemessa::Unibanco: return std::make_unique<EscritorUnibanco400>();
    case EscritorRemessa::Banestes: return std::make_unique<EscritorBanestes400>();
    case EscritorRemessa::Mercantil: return std::make_unique<EscritorMercantil400>();
    // A null result means the code has no remittance writer, so callers must check it before use.
    case EscritorRemessa::Nenhum: return nullptr;
    }
    return nullptr; // a value outside the enumeration (a corrupt layout)
}
