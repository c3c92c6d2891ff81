#include "ImpressaoFornecedores.h"

#include "VisualizarRelatorio.h"
#include "db/DataSet.h"
#include "dtmMirelda.h"
#include "dtmOrvanel.h"
#include "relPadrao.h"
#include "report/DataPipeline.h"
#include "report/DataSetPipeline.h"
#include "ui/Cursor.h"
#include "ui/DBEdit.h"
#include "ui/Dialogs.h"

namespace ImpressaoFornecedores {

namespace {

QString S(const char *texto) { return QString::fromUtf8(texto); }

Exibicao &exibicao()
{
    static Exibicao e;
    return e;
}

void Exibir(Report &r, const QList<DataPipeline *> &pipelines, QWidget *pai)
{
    if (exibicao()) exibicao()(r, pipelines, pai);
    else VisualizarRelatorio(r, pipelines, pai);
}

// Header texts of the common page header.
CallbackPipeline *Configuracao(const QString &titulo)
{
    return new CallbackPipeline(QStringLiteral("Configuracao"), [titulo](const QString &campo) -> QVariant {
        if (campo.compare(QLatin1String("TX_TITULO"), Qt::CaseInsensitive) == 0) return titulo;
        if (campo.compare(QLatin1String("TX_PERIODO"), Qt::CaseInsensitive) == 0) return QString();
        return {};
    }, {QStringLiteral("TX_TITULO"), QStringLiteral("TX_PERIODO")});
}

// The supplier list stays on its row and its controls quiet while a report walks it.
class Preservar {
public:
    explicit Preservar(DataSet &ds) : m_ds(ds)
    {
        if (ds.isActive() && !ds.isEmpty()) m_id = ds.fieldByName(QStringLiteral("ID_FORNECEDOR")).value();
        ds.disableControls();
    }
    ~Preservar()
    {
        if (m_id.isValid()) m_ds.locate(QStringLiteral("ID_FORNECEDOR"), m_id);
        m_ds.enableControls();
    }

private:
    DataSet &m_ds;
    QVariant m_id;
};

} // namespace

void DefinirExibicao(Exibicao exibir)
{
    exibicao() = std::move(exibir);
}

// ---------------------------------------------------------------- layouts

Report LayoutRelacao()
{
    Report r(S("Relação de Fornecedores"));
    r.paper = Paper::a4(Orientation::Landscape);
    r.main.pipeline = QStringLiteral("Fornecedores");
    struct Coluna { const char *titulo; const char *campo; double x, w; };
    const Coluna colunas[] = {
        {"Código", "CD_FORNECEDOR", 0, 15},   {"Nome", "TX_NOME", 16, 60},      {"Endereço", "TX_ENDERECO", 77, 50},
        {"Bairro", "TX_BAIRRO", 128, 28},     {"Cidade", "TX_CIDADE", 157, 28}, {"UF", "TX_ESTADO", 186, 7},
        {"Telefone", "TX_TELEFONE", 194, 22}, {"CNPJ", "TX_CNPJ", 217, 30},     {"Contato", "TX_CONTATO", 248, 29},
    };
    Band &cabecalho = CabecalhoPadrao(r, RotuloSistema::Sistema);
    const double y = AlturaCabecalhoPadrao;
    for (const Coluna &c : colunas)
        cabecalho.addLabel(S(c.titulo), {c.x, y, c.w, 5}).setBold().setFontSize(8);
    cabecalho.addLine({0, y + 5.5, 277, 0});
    cabecalho.height = y + 6.5;
    Band &detalhe = r.main.addBand(BandType::Detail, 4.5);
    for (const Coluna &c : colunas)
        detalhe.addField(QString::fromLatin1(c.campo), {c.x, 0, c.w, 4.5}).setFontSize(8);
    Band &total = r.main.addBand(BandType::Summary, 7);
    total.addLine({0, 0.5, 277, 0});
    total.addLabel(QStringLiteral("Total de Fornecedores:"), {0, 1.5, 40, 5}).setBold().setFontSize(8);
    total.addCount({41, 1.5, 20, 5}).setBold().setFontSize(8);
    RodapePadrao(r);
    return r;
}

Report LayoutFicha()
{
    Report r(QStringLiteral("Formulário de Fornecedores"));
    r.paper = Paper::a4();
    r.main.pipeline = QStringLiteral("Fornecedores");
    CabecalhoPadrao(r, RotuloSistema::Sistema);

    Band &dados = r.main.addBand(BandType::Detail, 62);
    struct Campo { const char *rotulo; const char *campo; double x, y, w; };
    const Campo campos[] = {
        {"Código", "CD_FORNECEDOR", 0, 0, 30},        {"Nome / Razão Social", "TX_NOME", 32, 0, 158},
        {"Nome Fantasia", "TX_FANTASIA", 0, 10, 95},  {"Contato", "TX_CONTATO", 97, 10, 93},
        {"Endereço", "TX_ENDERECO", 0, 20, 120},      {"Bairro", "TX_BAIRRO", 122, 20, 68},
        {"Cidade", "TX_CIDADE", 0, 30, 80},           {"UF", "TX_ESTADO", 82, 30, 10},
        {"CEP", "TX_CEP", 94, 30, 25},                {"País", "TX_PAIS", 121, 30, 69},
        {"Telefone", "TX_TELEFONE", 0, 40, 45},       {"Fax", "TX_FAX", 47, 40, 45},
        {"E-Mail", "TX_EMAIL", 94, 40, 96},           {"CNPJ", "TX_CNPJ", 0, 50, 45},
        {"Inscrição Estadual", "TX_IE", 47, 50, 45},  {"CPF", "TX_CPF", 94, 50, 45},
        {"Inscrição Municipal", "TX_IM", 141, 50, 49},
    };
    for (const Campo &c : campos) {
        dados.addLabel(S(c.rotulo), {c.x, c.y, c.w, 4}).setFontSize(7).setBold();
        dados.addField(QString::fromLatin1(c.campo), {c.x, c.y + 4, c.w, 5}).setFontSize(9);
    }

    auto lista = [&](const char *titulo, const QString &pipeline, const std::vector<std::pair<const char *, const char *>> &cols,
                     const std::vector<double> &larguras) {
        // the lists follow the supplier's band, in this order
        Section &s = dados.addSubReport(pipeline, {0, 60 + double(dados.items.size()) * 0.01, 190, 1});
        Band &t = s.addBand(BandType::Title, 11);
        t.addLabel(S(titulo), {0, 1, 190, 5}).setBold().setFontSize(9);
        double x = 0;
        for (size_t i = 0; i < cols.size(); ++i) {
            t.addLabel(S(cols[i].first), {x, 6, larguras[i], 4.5}).setBold().setFontSize(7);
            x += larguras[i] + 1;
        }
        Band &d = s.addBand(BandType::Detail, 4.5);
        x = 0;
        for (size_t i = 0; i < cols.size(); ++i) {
            Item &it = d.addField(QString::fromLatin1(cols[i].second), {x, 0, larguras[i], 4.5}).setFontSize(8);
            if (QByteArray(cols[i].second).startsWith("DT_")) it.setFormat(QStringLiteral("dd/mm/yyyy"));
            x += larguras[i] + 1;
        }
    };
    lista("Contatos", QStringLiteral("Contatos"),
          {{"Nome", "TX_NOME"}, {"Setor", "TX_SETOR"}, {"Telefone", "TX_COMERCIAL"}, {"Celular", "TX_CELULAR"},
           {"E-Mail", "TX_EMAIL"}},
          {55, 30, 30, 30, 41});
    lista("Referências Comerciais", QStringLiteral("Comerciais"),
          {{"Empresa", "TX_EMPRESA"}, {"Telefone", "TX_TELEFONE"}, {"Contato", "TX_CONTATO"}}, {80, 40, 68});
    lista("Referências Bancárias", QStringLiteral("Bancos"),
          {{"Banco", "TX_BANCO"}, {"Nº", "CD_BANCO"}, {"Agência", "CD_AGENCIA"}, {"Conta", "CD_CONTA"},
           {"Contato", "TX_CONTATO"}},
          {60, 12, 25, 30, 58});
    lista("Histórico", QStringLiteral("Historico"),
          {{"Data", "DT_HISTORICO"}, {"Hora", "HR_HISTORICO"}, {"Ação", "TX_ACAO"}, {"Atendente", "TX_ATENDENTE"},
           {"Contato", "TX_CONTATO"}},
          {20, 12, 55, 50, 50});
    RodapePadrao(r);
    return r;
}

const QStringList &CamposEtiqueta()
{
    static const QStringList campos = {QStringLiteral("CD_FORNECEDOR"), QStringLiteral("TX_NOME"),
                                       QStringLiteral("TX_FANTASIA"),   QStringLiteral("TX_ENDERECO"),
                                       QStringLiteral("TX_BAIRRO"),     QStringLiteral("TX_CIDADE"),
                                       QStringLiteral("TX_ESTADO"),     QStringLiteral("TX_CEP"),
                                       QStringLiteral("TX_CONTATO")};
    return campos;
}

Report LayoutEtiquetas()
{
    Report r(QStringLiteral("Etiquetas de Fornecedores"));
    r.paper = Paper::letter();
    r.paper.setMargins(5, 12.7, 5, 12.7);
    r.main.pipeline = QStringLiteral("Etiquetas");
    // 3 x 10 labels of 66.7 x 25.4 mm
    Band &d = r.main.addBand(BandType::Detail, 25.4);
    for (int coluna = 0; coluna < 3; ++coluna) {
        const double x = coluna * 69.8;
        const QString n = QStringLiteral("_%1").arg(coluna + 1);
        d.addField(QStringLiteral("TX_NOME") + n, {x, 1, 66, 4.5}).setFontSize(8).setBold();
        d.addField(QStringLiteral("TX_CONTATO") + n, {x, 5.5, 66, 4}).setFontSize(8);
        d.addField(QStringLiteral("TX_ENDERECO") + n, {x, 9.5, 66, 4}).setFontSize(8);
        d.addField(QStringLiteral("TX_BAIRRO") + n, {x, 13.5, 66, 4}).setFontSize(8);
        d.addField(QStringLiteral("TX_CIDADE") + n, {x, 17.5, 38, 4}).setFontSize(8);
        d.addField(QStringLiteral("TX_ESTADO") + n, {x + 39, 17.5, 7, 4}).setFontSize(8);
        d.addField(QStringLiteral("TX_CEP") + n, {x + 47, 17.5, 19, 4}).setFontSize(8);
    }
    return r;
}

// ---------------------------------------------------------------- printing

void ImprimirRelacao(QWidget *pai)
{
    DataSet &forn = dtmOrvanel->tblFornecedores;
    if (!forn.isActive()) return;
    Preservar guarda(forn);
    Report r = LayoutRelacao();
    DataSetPipeline ppl(QStringLiteral("Fornecedores"), &forn);
    std::unique_ptr<CallbackPipeline> cfg(Configuracao(S("Relação de Fornecedores")));
    Exibir(r, {&ppl, cfg.get()}, pai);
}

void ImprimirFicha(QWidget *pai)
{
    DataSet &forn = dtmOrvanel->tblFornecedores;
    if (!forn.isActive() || forn.isEmpty()) return;
    DataSet &hist = dtmMirelda->tblFornecedoresHistorico;
    const bool filtrado = hist.isFiltered();
    const QString filtro = hist.filterText();
    hist.setFilterText(QStringLiteral("TP_SELECIONADO = 'S'"));
    hist.setFiltered(true);
    TdtmOrvanel &o = *dtmOrvanel;
    for (DataSet *d : {&forn, &o.tblFornecedoresContatos, &o.tblFornecedoresComerciais, &o.tblFornecedoresBancos, &hist})
        d->disableControls();
    {
        Report r = LayoutFicha();
        DataSetPipeline fornecedor(QStringLiteral("Fornecedores"), &forn, DataSetPipeline::Mode::CurrentRow);
        DataSetPipeline contatos(QStringLiteral("Contatos"), &o.tblFornecedoresContatos);
        DataSetPipeline comerciais(QStringLiteral("Comerciais"), &o.tblFornecedoresComerciais);
        DataSetPipeline bancos(QStringLiteral("Bancos"), &o.tblFornecedoresBancos);
        DataSetPipeline historico(QStringLiteral("Historico"), &hist);
        std::unique_ptr<CallbackPipeline> cfg(Configuracao(QStringLiteral("Ficha do Fornecedor")));
        Exibir(r, {&fornecedor, &contatos, &comerciais, &bancos, &historico, cfg.get()}, pai);
    }
    for (DataSet *d : {&forn, &o.tblFornecedoresContatos, &o.tblFornecedoresComerciais, &o.tblFornecedoresBancos, &hist})
        d->enableControls();
    hist.setFilterText(filtro);
    hist.setFiltered(filtrado);
}

QList<QVariantList> MontarEtiquetas(bool contatos, int posicao)
{
    QList<QVariantList> etiquetas;
    const QStringList &campos = CamposEtiqueta();
    for (int i = 1; i < posicao; ++i) etiquetas << QVariantList(campos.size());

    DataSet &forn = dtmOrvanel->tblFornecedores;
    if (!forn.isActive()) return etiquetas;
    Preservar guarda(forn);
    const bool filtrado = forn.isFiltered();
    const QString filtro = forn.filterText();
    forn.setFilterText(QStringLiteral("TP_SELECIONADO = 'S'"));
    forn.setFiltered(true);
    DataSet ct(&dtmOrvanel->conexao());
    ct.setSql(QStringLiteral("SELECT TX_NOME FROM ORV_FORNECEDORES_CONTATOS WHERE ID_FORNECEDOR = :ID "
                             "AND TP_IMPRESSAO = 'S' ORDER BY ID_CONTATO"));
    for (forn.first(); !forn.eof(); forn.next()) {
        QVariantList e;
        for (const QString &c : campos) e << forn.fieldByName(c).value();
        if (!contatos) {
            etiquetas << e;
            continue;
        }
        ct.close();
        ct.setParam(QStringLiteral("ID"), forn.fieldByName(QStringLiteral("ID_FORNECEDOR")).value());
        if (!ct.open()) continue;
        for (ct.first(); !ct.eof(); ct.next()) {
            e[campos.indexOf(QStringLiteral("TX_CONTATO"))] = ct.fieldByName(QStringLiteral("TX_NOME")).value();
            etiquetas << e;
        }
    }
    forn.setFilterText(filtro);
    forn.setFiltered(filtrado);
    return etiquetas;
}

void ImprimirEtiquetas(bool contatos, QWidget *pai)
{
    const std::optional<qint64> lida =
        readWholeNumberPrompt(S("Impressão de Etiquetas"), S("Posição de Impressão"), QStringLiteral("1"), 1);
    if (!lida) return;
    const int posicao = int(std::min<qint64>(*lida, 100000));
    QList<QVariantList> etiquetas;
    {
        BusyCursor espera;
        etiquetas = MontarEtiquetas(contatos, posicao);
    }
    // three labels a row
    QStringList campos;
    for (int c = 1; c <= 3; ++c)
        for (const QString &f : CamposEtiqueta()) campos << f + QStringLiteral("_%1").arg(c);
    TablePipeline ppl(QStringLiteral("Etiquetas"), campos);
    const int largura = CamposEtiqueta().size();
    for (int i = 0; i < etiquetas.size(); i += 3) {
        QVariantList linha;
        for (int c = 0; c < 3; ++c)
            linha << (i + c < etiquetas.size() ? etiquetas[i + c] : QVariantList(largura));
        ppl.addRow(linha);
    }
    Report r = LayoutEtiquetas();
    Exibir(r, {&ppl}, pai);
}

}
