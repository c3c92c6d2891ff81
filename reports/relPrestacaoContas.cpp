#include <algorithm>
#include "Direitos.h"
#include "relPrestacaoContas.h"
#include "FuncoesGerais.h"
#include "VisualizarRelatorio.h"
#include "dtmSistema.h"
#include "money/Currency.h"
#include "relPadrao.h"
#include "os/OutsideFile.h"
#include "settings/IniFile.h"
#include "ui/Dialogs.h"
#include <QRegularExpression>
#include <cmath>
#include <vector>

namespace {
const QString Dados = QStringLiteral("Dados");
}

TrelPrestacaoContas::TrelPrestacaoContas(QWidget *owner)
    : TmstMaster(QStringLiteral("relPrestacaoContas"), owner),
      tblPrestacaoContas(QStringLiteral("tblPrestacaoContas")),
      m_pplConfiguracao(std::make_unique<CallbackPipeline>(
          QStringLiteral("Configuracao"), [this](const QString &campo) { return pplConfiguracaoGetFieldValue(campo); },
          QStringList{QStringLiteral("TX_PERIODO")})),
      m_pplPrestacaoContas(std::make_unique<TablePipeline>(
          QStringLiteral("PrestacaoContas"),
          QStringList{QStringLiteral("ID"), QStringLiteral("TX_NOME"), QStringLiteral("TX_CNPJ"), QStringLiteral("VALOR")}))
{
    setWindowTitle(QStringLiteral("Prestação de Contas"));
    tblPrestacaoContas.addInteger(QStringLiteral("ID"));
    tblPrestacaoContas.addText(QStringLiteral("TX_NOME"), 60);
    tblPrestacaoContas.addText(QStringLiteral("TX_CNPJ"), 18);
    tblPrestacaoContas.addAmount(QStringLiteral("VALOR"));
}

TrelPrestacaoContas::~TrelPrestacaoContas() = default;

QVariant TrelPrestacaoContas::pplConfiguracaoGetFieldValue(const QString &campo) const
{
    if (campo.compare(QLatin1String("TX_PERIODO"), Qt::CaseInsensitive) == 0) return Periodo;
    return QVariant();
}

QString TrelPrestacaoContas::FormatarDocumento(const QString &documento)
{
    const QString digitos = SomenteNumeros(documento);
    if (digitos.size() == 11) return FormatarCPF(digitos);
    if (digitos.size() == 14) return FormatarCNPJ(digitos);
    // the tax authority's CNPJ with letters in its first twelve places
    const QString alfanumerico = FormatarCNPJ(documento.trimmed().toUpper());
    if (alfanumerico.size() == 18 && ValidarCNPJ(alfanumerico)) return alfanumerico;
    return digitos;
}

std::optional<Currency> TrelPrestacaoContas::LerValor(const QString &texto)
{
    // what a number read with the decimal comma may look like: sign, digits,
    // the comma with its decimals, an exponent; no thousands point
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+(,\\d*)?|,\\d+)([eE][+-]?\\d+)?$"));
    const QString t = texto.trimmed();
    if (!numero.match(t).hasMatch()) return std::nullopt;
    bool ok = false;
    const double v = QString(t).replace(u',', u'.').toDouble(&ok);
    if (!ok || !std::isfinite(v) || std::abs(v) > 1e14) return std::nullopt;
    return Currency::fromDouble(v);
}

bool TrelPrestacaoContas::Carregar(const QString &arquivo, QString *erro)
{
    tblPrestacaoContas.close();
    tblPrestacaoContas.open();
    // Only a regular file of a sane size is read: a pipe or a device is
    // refused before any byte is read, and so is a file far larger than any
    // list of companies.
    if (const QString recusa = outsideFileRefusal(arquivo, MaxArquivo); !recusa.isEmpty()) {
        Periodo.clear();
        if (erro) *erro = recusa;
        return false;
    }
    const IniFile ini(arquivo);
    Periodo = ini.readString(Dados, QStringLiteral("Periodo"));
    int n = ini.readInteger(Dados, QStringLiteral("Qtde_Empresas"), 0);
    // Only the company sections the file holds are visited, in number order:
    // a count written wrong (or huge) never makes the list run past them nor
    // fill it with empty rows.
    std::vector<int> numeros;
    for (const QString &secao : ini.readSections()) {
        if (!secao.startsWith(QLatin1String("Empresa_"), Qt::CaseInsensitive)) continue;
        const QString sufixo = secao.mid(8);
        bool ok = false;
        const int k = sufixo.toInt(&ok);
        // "Empresa_%d" spells the number one way only
        if (ok && k >= 1 && k <= n && QString::number(k) == sufixo) numeros.push_back(k);
    }
    std::sort(numeros.begin(), numeros.end());
    for (const int i : numeros) {
        const QString secao = QStringLiteral("Empresa_%1").arg(i);
        tblPrestacaoContas.append();
        tblPrestacaoContas.setValue(QStringLiteral("ID"), i);
        tblPrestacaoContas.setValue(QStringLiteral("TX_NOME"), ini.readString(secao, QStringLiteral("TX_FANTASIA")));
        tblPrestacaoContas.setValue(QStringLiteral("TX_CNPJ"), FormatarDocumento(ini.readString(secao, QStringLiteral("CNPJ"))));
        const std::optional<Currency> valor = LerValor(ini.readString(secao, QStringLiteral("Valor")));
        tblPrestacaoContas.setValue(QStringLiteral("VALOR"), valor ? valor->toDouble() : 0.0);
    }
    tblPrestacaoContas.first();
    return true;
}

void TrelPrestacaoContas::CarregarPrestacaoContas()
{
    if (!Direitos::PermitirJanela(QStringLiteral("TrelPrestacaoContas"))) return;
    FileDialogOptions opcoes;
    opcoes.filter = QStringLiteral("Arquivo INI|*ini");
    const QString arquivo = Dialogs::openFileName(opcoes);
    if (arquivo.isEmpty()) return;

    QString erro;
    if (!Carregar(arquivo, &erro)) {
        tblPrestacaoContas.close();
        Dialogs::error(erro);
        return;
    }
    m_pplPrestacaoContas->clear();
    for (bool tem = tblPrestacaoContas.first(); tem && !tblPrestacaoContas.eof(); tem = tblPrestacaoContas.next())
        m_pplPrestacaoContas->addRow({tblPrestacaoContas.value(QStringLiteral("ID")), tblPrestacaoContas.value(QStringLiteral("TX_NOME")),
                                      tblPrestacaoContas.value(QStringLiteral("TX_CNPJ")),
                                      tblPrestacaoContas.value(QStringLiteral("VALOR"))});
    Report layout = Layout();
    Exibir(layout, {m_pplPrestacaoContas.get(), m_pplConfiguracao.get()});
    tblPrestacaoContas.close();
}

void TrelPrestacaoContas::Exibir(Report &layout, const QList<DataPipeline *> &pipelines)
{
    VisualizarRelatorio(layout, pipelines, this);
}

Report TrelPrestacaoContas::Layout()
{
    Report r(QStringLiteral("Prestação de Contas"));
    r.main.pipeline = QStringLiteral("PrestacaoContas");
    const double w = LarguraUtil(r);
    // columns: number, company, document, amount
    const double xNum = 0, lNum = 12, xNome = 15, lNome = w - 15 - 45 - 40 - 4, xDoc = w - 85, lDoc = 45, xValor = w - 38,
                 lValor = 38;

    Band &c = r.main.addBand(BandType::PageHeader, 32);
    c.addField(QStringLiteral("TX_NOME"), {0, 0, w * 0.65, 6}, QStringLiteral("Empresa")).setName(QStringLiteral("txtEmpresa")).setBold();
    c.addExpression(QStringLiteral("\"Sistema \" + Sistema.TX_SISTEMA"), {w * 0.65, 1, w * 0.35, 5})
        .setName(QStringLiteral("lblSistema")).setAlign(Align::Right).setFontSize(8);
    c.addLabel(QStringLiteral("Prestação de Contas"), {0, 8, w * 0.6, 7}).setName(QStringLiteral("lblTitulo")).setBold().setFontSize(12);
    c.addField(QStringLiteral("TX_PERIODO"), {w * 0.4, 16, w * 0.6, 5}, QStringLiteral("Configuracao"))
        .setName(QStringLiteral("txtPeriodo")).setAlign(Align::Right).setFontSize(9);
    c.addLine({0, 23, w, 0});
    c.addLabel(QStringLiteral("#"), {xNum, 24.5, lNum, 5}).setAlign(Align::Right).setBold().setFontSize(9);
    c.addLabel(QStringLiteral("Empresa"), {xNome, 24.5, lNome, 5}).setBold().setFontSize(9);
    c.addLabel(QStringLiteral("CPF/CNPJ"), {xDoc, 24.5, lDoc, 5}).setBold().setFontSize(9);
    c.addLabel(QStringLiteral("Valor"), {xValor, 24.5, lValor, 5}).setAlign(Align::Right).setBold().setFontSize(9);
    c.addLine({0, 30.5, w, 0});

    Band &d = r.main.addBand(BandType::Detail, 5);
    d.addField(QStringLiteral("ID"), {xNum, 0, lNum, 5}).setAlign(Align::Right).setFontSize(9);
    d.addField(QStringLiteral("TX_NOME"), {xNome, 0, lNome, 5}).setFontSize(9);
    d.addField(QStringLiteral("TX_CNPJ"), {xDoc, 0, lDoc, 5}).setFontSize(9);
    d.addField(QStringLiteral("VALOR"), {xValor, 0, lValor, 5})
        .setFormat(QStringLiteral("#,0.00;(#,0.00)")).setAlign(Align::Right).setFontSize(9);

    Band &s = r.main.addBand(BandType::Summary, 8);
    s.addLine({xValor - 10, 1, lValor + 10, 0});
    s.addSum(QStringLiteral("VALOR"), {xValor - 20, 2, lValor + 20, 5})
        .setName(QStringLiteral("txtTotal")).setFormat(QStringLiteral("$#,0.00;($#,0.00)")).setAlign(Align::Right).setBold()
        .setFontSize(9);

    RodapePadrao(r);
    return r;
}
