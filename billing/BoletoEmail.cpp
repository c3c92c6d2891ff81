/*
 * Builds the printable fields of an e-mailed boleto and renders it to PDF bytes. ComporBoletoEmail
 * picks the model from the account's collection code. Two models build their free field, nosso
 * número and agency/code here from digit-checked inputs and end in Montar; the rest go to
 * CalcularCamposBoleto. PdfBoleto fills a fixed A4 layout from a table of named values and reads
 * the rendered PDF back.
 */
#include "BoletoEmail.h"
#include "BeneficiarioBoleto.h"
#include "Relogio.h"
#include "FuncoesBoleto.h"
#include "FuncoesGerais.h"
#include "report/DataPipeline.h"
#include "report/ReportEngine.h"
#include "report/ReportModel.h"
#include "report/ReportRenderer.h"
#include <QFile>
#include <QTemporaryDir>

namespace {

bool SoDigitos(const QString &t)
{
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Um valor só de dígitos que cabe na largura; vazio quando não serve.
QString Ajustar(const QString &valor, int largura, QString &erro, const QString &nome)
{
    const QString v = valor.trimmed();
    // After an earlier field has failed, later fields skip their checks and return zeros, so erro
    // keeps only the first message: a bad agência leaves the nosso número and contrato unreported.
    if (!erro.isEmpty()) return QString(largura, u'0');
    if (!SoDigitos(v)) erro = QStringLiteral("%1 \"%2\" inválido").arg(nome, v);
    else if (v.size() > largura) erro = QStringLiteral("%1 \"%2\" com mais de %3 dígitos").arg(nome, v).arg(largura);
    return erro.isEmpty() ? CompletarZeros(v, largura) : QString(largura, u'0');
}

// Weights run from the rightmost digit, starting at 2 and rising by one up to pesoMaximo, then
// back to 2. For "123" with maximum 9: 3x2 + 2x3 + 1x4 = 16.
int SomaPesos(const QString &digitos, int pesoMaximo)
{
    int soma = 0, peso = 2;
    for (int i = digitos.size() - 1; i >= 0; --i) {
        soma += digitos.at(i).digitValue() * peso;
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    return soma;
}

void Montar(CamposBoleto &r, const QString &banco, const QString &livre, const ContaBoleto &conta, const TituloBoleto &t)
{
    // The charged amount is the title's value plus the account's fee, rounded to cents. Below
    // zero, or at or above Currency(100000000), it is rejected: r gets only Erro and no bar code.
    const Currency valor = (t.Valor + conta.Taxa).roundedToCents();
    if (valor < Currency() || valor >= Currency(100000000)) {
        r.Erro = QStringLiteral("O boleto do título %1 não pode ser gerado: valor %2 fora do código de barras.")
                     .arg(t.Identificacao, valor.toString());
        return;
    }
    const QString fator = FatorVencimento(t.Vencimento);
    const QString valorDigitos = FormatarValor(10, valor);
    r.CampoLivre = livre;
    // The bar code and the typed line take the same parts in different orders. The typed line
    // reuses the fifth character of the finished bar code, so CodigoBarras must run first.
    r.CodigoBarras = CodigoBarras(banco + u'9' + fator + valorDigitos + livre);
    r.LinhaDigitavel = LinhaDigitavel(banco + u'9' + livre + r.CodigoBarras.mid(4, 1) + fator + valorDigitos);
}

CamposBoleto Banestes(const ContaBoletoEmail &c, const TituloBoleto &t)
{
    CamposBoleto r;
    r.Banco = QStringLiteral("021-3");
    r.Carteira = LayoutsCobranca::CarteiraRemessa(c.conta.CdCobranca);
    QString erro;
    const QString nn = Ajustar(t.NossoNumero, 8, erro, QStringLiteral("nosso número"));
    // a conta com o seu dígito
    const QString cc = Ajustar(c.conta.Conta.trimmed() + c.conta.ContaDv.trimmed(), 11, erro, QStringLiteral("conta"));
    // tipo de cobrança: 2 sem registro, 3 caucionada, 4 a 7 com registro
    const QString digito = r.Carteira.right(1);
    // Only the carteira's last character is compared; anything outside 2 to 7, an empty carteira
    // included, falls back to 2.
    const QString tipo = digito >= QLatin1String("2") && digito <= QLatin1String("7") ? digito : QStringLiteral("2");
    if (!erro.isEmpty()) {
        r.Erro = QStringLiteral("O boleto do título %1 não pode ser gerado: %2.").arg(t.Identificacao, erro);
        return r;
    }
    // The key is 8 + 11 + 1 + 3 = 23 digits, the length DigitosChaveBanestes takes; its two digits
    // complete a 25-character free field.
    const QString chave = nn + cc + tipo + QStringLiteral("021");
    const QString d1 = Modulo11Zero(nn);
    // Each printed digit comes from Modulo11Zero, the second computed over the number with the
    // first appended, giving the form nnnnnnnn.dd.
    r.NossoNumero = nn + u'.' + d1 + Modulo11Zero(nn + d1);
    r.AgenciaCodigo = c.conta.Agencia.trimmed() + u'/' + c.conta.Conta.trimmed();
    Montar(r, QStringLiteral("021"), chave + DigitosChaveBanestes(chave), c.conta, t);
    return r;
}

CamposBoleto Mercantil(const ContaBoletoEmail &c, const TituloBoleto &t)
{
    CamposBoleto r;
    r.Banco = QStringLiteral("389-1");
    r.Carteira = QStringLiteral("03");
    QString erro;
    const QString ag = Ajustar(c.conta.Agencia, 4, erro, QStringLiteral("agência"));
    const QString nn = Ajustar(t.NossoNumero, 10, erro, QStringLiteral("nosso número"));
    const QString contrato = Ajustar(c.Contrato, 9, erro, QStringLiteral("contrato"));
    if (!erro.isEmpty()) {
        r.Erro = QStringLiteral("O boleto do título %1 não pode ser gerado: %2.").arg(t.Identificacao, erro);
        return r;
    }
    // The check digit covers the agency and nosso número together, with weights 2 to 9. A
    // remainder of 0 or 1 gives 0, and any other gives 11 minus it: a sum of 16 leaves 5 and gives
    // 6.
    const int resto = SomaPesos(ag + nn, 9) % 11;
    const QString dv = QString::number(resto <= 1 ? 0 : 11 - resto);
    r.NossoNumero = nn + u'-' + dv;
    r.AgenciaCodigo = ag + u'/' + contrato;
    Montar(r, QStringLiteral("389"), ag + nn + dv + contrato + u'2', c.conta, t);
    return r;
}

}  // namespace

QString DigitosChaveBanestes(const QString &chave23)
{
    // The first digit starts as Modulo10 of the key. The second is a mod-11 digit over the key
    // plus the first, with weights 2 to 7. Remainder 1 is not accepted: the first digit rises by
    // one, 9 wrapping to 0, and the sum is redone. Remainder 0 gives 0, and any other remainder r
    // gives 11 minus r, so 4 gives 7.
    int d1 = Modulo10(chave23).toInt();
    for (;;) {
        const int resto = SomaPesos(chave23 + QString::number(d1), 7) % 11;
        if (resto == 0) return QString::number(d1) + u'0';
        if (resto == 1) {
            d1 = (d1 + 1) % 10;
            continue;
        }
        return QString::number(d1) + QString::number(11 - resto);
    }
}

BoletoEmail ComporBoletoEmail(const ContaBoletoEmail &conta, const TituloBoletoEmail &titulo)
{
    BoletoEmail b;
    b.conta = conta;
    b.titulo = titulo;
    const QString &cd = conta.conta.CdCobranca;
    b.modelo = LayoutsCobranca::ModeloBoletoEmail(cd);
    if (b.modelo == ModeloEmail::Nenhum) {
        b.campos.Erro = QStringLiteral("O código de cobrança \"%1\" não tem boleto por e-mail.").arg(cd);
        return b;
    }
    if (b.modelo == ModeloEmail::Banestes)
        b.campos = Banestes(conta, titulo.titulo);
    else if (b.modelo == ModeloEmail::Mercantil)
        b.campos = Mercantil(conta, titulo.titulo);
    else
        b.campos = CalcularCamposBoleto(conta.conta, titulo.titulo);
    // From here on, a result with an empty Erro always has a bar code; a model that produced
    // neither gets this generic message.
    if (b.campos.Erro.isEmpty() && b.campos.CodigoBarras.isEmpty())
        b.campos.Erro = QStringLiteral("O boleto do título %1 não pode ser gerado.").arg(titulo.titulo.Identificacao);
    return b;
}

// ---- PDF --------------------------------------------------------------------------

namespace {
Report LayoutBoleto()
{
    // One detail band, 250 high, holds both halves: the payer's receipt above the line at y 45 and
    // the compensation slip from y 50. caixa draws a bordered box with a size-6 caption over a
    // size-9 value, 9 high unless given.
    Report r(QStringLiteral("Boleto por E-mail"));
    r.paper = Paper::a4().setMargins(10, 10, 10, 10);
    r.main.pipeline = QStringLiteral("Boleto");
    Band &d = r.main.addBand(BandType::Detail, 250);
    auto caixa = [&](const QString &rotulo, const QString &campo, double x, double y, double w, double h = 9) {
        d.addShape(ShapeKind::Rectangle, {x, y, w, h});
        d.addLabel(rotulo, {x + 1, y + 0.5, w - 2, 3}).setFontSize(6);
        d.addField(campo, {x + 1, y + 3.5, w - 2, h - 4}).setFontSize(9);
    };
    // recibo do pagador
    d.addImageField(QStringLiteral("BL_LOGO"), {0, 0, 40, 10});
    d.addField(QStringLiteral("CD_BANCO"), {42, 2, 20, 8}).setBold().setFontSize(14);
    d.addLabel(QStringLiteral("RECIBO DO PAGADOR"), {110, 3, 80, 6}).setBold().setAlign(Align::Right);
    caixa(QStringLiteral("Beneficiário"), QStringLiteral("TX_BENEFICIARIO_CNPJ"), 0, 12, 120);
    caixa(QStringLiteral("Agência/Código Beneficiário"), QStringLiteral("TX_AGENCIA_CODIGO"), 120, 12, 70);
    caixa(QStringLiteral("Pagador"), QStringLiteral("TX_PAGADOR"), 0, 21, 120);
    caixa(QStringLiteral("Nosso Número"), QStringLiteral("TX_NOSSO_NUMERO"), 120, 21, 70);
    caixa(QStringLiteral("Num. do Documento"), QStringLiteral("CD_CREDITO"), 0, 30, 60);
    caixa(QStringLiteral("Vencimento"), QStringLiteral("DT_VENCIMENTO"), 60, 30, 60);
    caixa(QStringLiteral("(=) Valor do Documento"), QStringLiteral("VL_DOCUMENTO"), 120, 30, 70);
    d.addLine({0, 45, 190, 0});
    // ficha de compensação
    d.addImageField(QStringLiteral("BL_LOGO"), {0, 50, 40, 10});
    d.addField(QStringLiteral("CD_BANCO"), {42, 52, 20, 8}).setBold().setFontSize(14);
    d.addField(QStringLiteral("TX_REPRESENTACAO"), {64, 53, 126, 7}).setBold().setFontSize(11).setAlign(Align::Right);
    caixa(QStringLiteral("Local de Pagamento"), QStringLiteral("TX_LOCAL_PAGAMENTO"), 0, 62, 140);
    caixa(QStringLiteral("Vencimento"), QStringLiteral("DT_VENCIMENTO"), 140, 62, 50);
    caixa(QStringLiteral("Beneficiário"), QStringLiteral("TX_BENEFICIARIO_CNPJ"), 0, 71, 140);
    caixa(QStringLiteral("Agência/Código Beneficiário"), QStringLiteral("TX_AGENCIA_CODIGO"), 140, 71, 50);
    caixa(QStringLiteral("Data do Documento"), QStringLiteral("DT_EMISSAO"), 0, 80, 30);
    caixa(QStringLiteral("Num. do Documento"), QStringLiteral("CD_CREDITO"), 30, 80, 40);
    caixa(QStringLiteral("Espécie Doc."), QStringLiteral("TX_ESPECIE"), 70, 80, 20);
    caixa(QStringLiteral("Aceite"), QStringLiteral("TX_ACEITE"), 90, 80, 15);
    caixa(QStringLiteral("Data do Processamento"), QStringLiteral("DT_PROCESSAMENTO"), 105, 80, 35);
    caixa(QStringLiteral("Nosso Número"), QStringLiteral("TX_NOSSO_NUMERO"), 140, 80, 50);
    caixa(QStringLiteral("Carteira"), QStringLiteral("TX_CARTEIRA"), 0, 89, 30);
    caixa(QStringLiteral("Espécie"), QStringLiteral("TX_MOEDA"), 30, 89, 20);
    caixa(QStringLiteral("(=) Valor do Documento"), QStringLiteral("VL_DOCUMENTO"), 140, 89, 50);
    d.addShape(ShapeKind::Rectangle, {0, 98, 140, 36});
    d.addLabel(QStringLiteral("Instruções (Todas as informações deste boleto são de exclusiva responsabilidade do beneficiário)"),
               {1, 98.5, 138, 3})
        .setFontSize(6);
    d.addField(QStringLiteral("TL_INSTRUCOES"), {1, 102, 138, 31}).setFontSize(8).setWordWrap();
    caixa(QStringLiteral("(-) Desconto/Abatimento"), QStringLiteral("TX_VAZIO"), 140, 98, 50);
    caixa(QStringLiteral("(+) Mora/Multa"), QStringLiteral("TX_VAZIO"), 140, 107, 50);
    caixa(QStringLiteral("(=) Valor Cobrado"), QStringLiteral("TX_VAZIO"), 140, 116, 50, 18);
    d.addShape(ShapeKind::Rectangle, {0, 134, 190, 18});
    d.addLabel(QStringLiteral("Pagador"), {1, 134.5, 40, 3}).setFontSize(6);
    d.addField(QStringLiteral("TX_PAGADOR_COMPLETO"), {1, 138, 188, 13}).setFontSize(8).setWordWrap();
    d.addBarcode(QStringLiteral("TX_CODIGO_BARRAS"), {0, 155, 103, 13});
    d.addLabel(QStringLiteral("Autenticação mecânica - Ficha de Compensação"), {110, 155, 80, 4}).setFontSize(6).setAlign(Align::Right);
    return r;
}
}  // namespace

QByteArray PdfBoleto(const BoletoEmail &b, QString *erro)
{
    const ContaBoletoEmail &c = b.conta;
    const TituloBoletoEmail &t = b.titulo;
    QStringList instrucoes = t.Instrucoes;
    instrucoes += t.Mensagens;
    const QString pagadorCompleto = t.Pagador + QStringLiteral(" - ") + t.DocumentoPagador + u'\n' + t.Endereco
                                    + QStringLiteral(", ") + t.Numero + QStringLiteral(" - ") + t.Bairro + u'\n' + t.Cep
                                    + QStringLiteral(" - ") + t.Cidade + u'/' + t.Estado;
    // Keys are the upper-case names the layout binds, and the pipeline upper-cases each requested
    // name before lookup. The beneficiary box passes empty firm values, so without an account
    // document it shows the holder's name alone.
    const QHash<QString, QVariant> valores{
        {QStringLiteral("BL_LOGO"), c.Logo},
        {QStringLiteral("CD_BANCO"), b.campos.Banco},
        {QStringLiteral("TX_REPRESENTACAO"), b.campos.LinhaDigitavel},
        {QStringLiteral("TX_CODIGO_BARRAS"), b.campos.CodigoBarras},
        {QStringLiteral("TX_NOSSO_NUMERO"), b.campos.NossoNumero},
        {QStringLiteral("TX_AGENCIA_CODIGO"), b.campos.AgenciaCodigo},
        {QStringLiteral("TX_CARTEIRA"), b.campos.Carteira},
        {QStringLiteral("TX_BENEFICIARIO"), c.Beneficiario},
        {QStringLiteral("TX_BENEFICIARIO_CNPJ"), Beneficiario(c.Beneficiario, c.Cnpj, QString(), QString()).Identificacao()},
        {QStringLiteral("TX_LOCAL_PAGAMENTO"),
         QStringLiteral("Pagar preferêncialmente nas agências do %1").arg(c.Descricao)},
        {QStringLiteral("TX_PAGADOR"), t.Pagador},
        {QStringLiteral("TX_PAGADOR_COMPLETO"), pagadorCompleto},
        {QStringLiteral("CD_CREDITO"), t.Documento},
        {QStringLiteral("DT_VENCIMENTO"), t.titulo.Vencimento.toString(QStringLiteral("dd/MM/yyyy"))},
        {QStringLiteral("DT_EMISSAO"), t.Emissao.toString(QStringLiteral("dd/MM/yyyy"))},
        {QStringLiteral("DT_PROCESSAMENTO"), Relogio::Hoje().toString(QStringLiteral("dd/MM/yyyy"))},
        {QStringLiteral("VL_DOCUMENTO"), t.titulo.Valor.toString(2, true)},
        {QStringLiteral("TX_ESPECIE"), QStringLiteral("DM")},
        {QStringLiteral("TX_ACEITE"), QStringLiteral("N")},
        {QStringLiteral("TX_MOEDA"), QStringLiteral("R$")},
        {QStringLiteral("TL_INSTRUCOES"), instrucoes.join(u'\n')},
        {QStringLiteral("TX_VAZIO"), QString()},
    };
    CallbackPipeline ppl(QStringLiteral("Boleto"), [&](const QString &f) { return valores.value(f.toUpper()); },
                         valores.keys());
    ReportEngine engine;
    engine.addPipeline(&ppl);
    const GeneratedReport paginas = engine.generate(LayoutBoleto());
    // The PDF goes to a file in a temporary folder and is read back; the folder is removed when
    // dir leaves scope, after readAll has the bytes. An empty array means no PDF.
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("boleto.pdf"));
    if (!ReportRenderer::writePdf(paginas, arquivo, erro)) return {};
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}
