/*
 * Tools for the shared client list dtmOrvanel->tblClientes: printing a client list, three kinds of
 * client sheet and mailing labels; turning a client into a prospect; and filling city codes from
 * CRM_CIDADES. Each printing method builds a Report from its Layout function. It then gathers the
 * system pipelines plus its own DataSetPipeline or TablePipeline, under the names the layout uses,
 * and hands them to exibir(). exibir() calls the hook set by DefinirExibicao, or else dtmSistema's
 * viewer. Methods that walk the client list turn its controls off and on again, and most put its
 * position, filter or detail tables back when they finish.
 */
#include "FerramentasClientes.h"
#include "Relogio.h"

#include "Direitos.h"
#include "Janelas.h"
#include "VisualizarRelatorio.h"
#include "db/Connection.h"
#include "db/MemTable.h"
#include "report/DataPipeline.h"
#include "report/DataSetPipeline.h"
#include "db/DataSet.h"
#include "dtmMirelda.h"
#include "dtmOrvanel.h"
#include "dtmPelmora.h"
#include "dtmSistema.h"
#include "ui/Cursor.h"
#include "ui/DBEdit.h"
#include "ui/Dialogs.h"

namespace {

// Decodes the literal as UTF-8, so accented captions such as "Relação" keep their letters; plain
// field names use QLatin1String instead.
QString S(const char *t) { return QString::fromUtf8(t); }

// Copies the named fields, each cut to the width of the destination.
void copiar(DataSet &origem, DataSet &destino, std::initializer_list<const char *> campos)
{
    for (const char *c : campos) {
        const QString nome = QLatin1String(c);
        const Field &de = origem.fieldByName(nome);
        Field &para = destino.fieldByName(nome);
        QVariant v = de.value();
        // Null and non-string values pass unchanged, and a destination size of 0 means no cut; a
        // 70-character name going into a field of size 60 keeps its first 60.
        if (!v.isNull() && v.typeId() == QMetaType::QString && para.size() > 0)
            v = v.toString().left(para.size());
        para.setValue(v);
    }
}

} // namespace

namespace {

// A function-local static, created on first use and kept for the whole program; it stays empty
// until DefinirExibicao sets it.
FerramentasClientes::Exibicao &exibicao()
{
    static FerramentasClientes::Exibicao e;
    return e;
}

// With a hook set, dtmSistema's viewer is not called; the report and pipelines are only used
// during the call, since every caller destroys them right after.
void exibir(Report &r, const QList<DataPipeline *> &pipelines)
{
    if (exibicao()) exibicao()(r, pipelines);
    else dtmSistema->VisualizarRelatorio(r, pipelines);
}

// Puts the client list's filter back as it was, on every way out.
struct FiltroGuardado {
    explicit FiltroGuardado(DataSet &d) : ds(d), texto(d.filterText()), ligado(d.isFiltered()) {}
    ~FiltroGuardado()
    {
        // Filtering is switched off before the saved text goes back, and is switched on again only
        // if it was on when the guard was made.
        ds.setFiltered(false);
        ds.setFilterText(texto);
        if (ligado) ds.setFiltered(true);
    }
    DataSet &ds;
    QString texto;
    bool ligado;
};

// The ten label-table columns that follow each label's five printed lines. Etiquetas builds both
// the pipeline's columns and each row's values from this array, so the two keep the same order.
const char *const CamposEtiqueta[] = {"CD_CLIENTE", "TX_NOME", "TX_SETOR", "TX_FANTASIA", "TX_ENDERECO",
                                       "TX_BAIRRO", "TX_CIDADE", "TX_ESTADO", "TX_CEP", "TX_CONTATO"};
// The number of labels across one sheet row; one Etiquetas pipeline row carries this many labels,
// and LayoutEtiquetas draws this many columns.
constexpr int EtiquetasPorLinha = 3;

} // namespace

// Replaces the hook for every later print; an empty Exibicao hands printing back to dtmSistema.
void FerramentasClientes::DefinirExibicao(Exibicao e) { exibicao() = std::move(e); }

// One label per row; TX_SETOR is filled only for labels made from a contact.
void FerramentasClientes::DefinirTabelaEtiquetas(MemTable &t)
{
    t.addText(QStringLiteral("CD_CLIENTE"), 10);
    for (const char *c : {"TX_NOME", "TX_SETOR", "TX_FANTASIA", "TX_ENDERECO", "TX_BAIRRO", "TX_CIDADE"})
        t.addText(QLatin1String(c), 60);
    t.addText(QStringLiteral("TX_ESTADO"), 2);
    t.addText(QStringLiteral("TX_CEP"), 9);
    t.addText(QStringLiteral("TX_CONTATO"), 60);
}

Report FerramentasClientes::LayoutRelacaoClientes()
{
    Report r(S("Relação de Clientes"));
    r.paper = Paper::a4(Orientation::Landscape);
    r.main.pipeline = QStringLiteral("Clientes");
    // The printable width between margins; the header splits it 60/40 between the company name and
    // the date or page count.
    const double w = r.paper.width - r.paper.marginLeft - r.paper.marginRight;
    Band &cab = r.main.addBand(BandType::PageHeader, 24);
    cab.addField(QStringLiteral("TX_NOME"), {0, 0, w * 0.6, 6}, QStringLiteral("Empresa")).setBold().setFontSize(11);
    cab.addSystem(SystemValue::PrintDateTime, {w * 0.6, 0, w * 0.4, 5}).setAlign(Align::Right).setFontSize(8);
    cab.addLabel(r.name, {0, 7, w * 0.6, 6}).setBold().setFontSize(12);
    cab.addSystem(SystemValue::PageNofM, {w * 0.6, 7, w * 0.4, 5}).setAlign(Align::Right).setFontSize(8);
    struct Coluna { const char *titulo; const char *campo; double x, w; };
    // Column x and width are fixed numbers, not shares of w; the last column ends at 252 + 25 =
    // 277.
    const Coluna colunas[] = {{"Código", "CD_CLIENTE", 0, 16},   {"Nome", "TX_NOME", 17, 55},
                              {"Endereço", "TX_ENDERECO", 73, 45}, {"Bairro", "TX_BAIRRO", 119, 28},
                              {"Cidade", "TX_CIDADE", 148, 29},   {"Estado", "TX_ESTADO", 178, 11},
                              {"Telefone", "TX_TELEFONE", 190, 25}, {"E-Mail", "TX_EMAIL", 216, 35},
                              {"Contato", "TX_CONTATO", 252, 25}};
    for (const Coluna &c : colunas)
        cab.addLabel(S(c.titulo), {c.x, 16, c.w, 5}).setBold().setFontSize(8);
    cab.addLine({0, 22, w, 0});
    Band &det = r.main.addBand(BandType::Detail, 4.5);
    // Each detail field reuses its title's x and width, so title and value line up column by
    // column.
    for (const Coluna &c : colunas) det.addField(QLatin1String(c.campo), {c.x, 0, c.w, 4.5}).setFontSize(7);
    return r;
}

Report FerramentasClientes::LayoutEtiquetas()
{
    // Letter sheet of 3 x 10 labels of 66.7 x 25.4 mm
    Report r(QStringLiteral("Etiquetas de Clientes"));
    r.paper = Paper::letter();
    r.paper.setMargins(4.8, 12.7, 4.8, 12.7);
    r.main.pipeline = QStringLiteral("Etiquetas");
    // One detail record is one sheet row of three labels, so the band height equals one label's
    // height.
    Band &det = r.main.addBand(BandType::Detail, 25.4);
    for (int e = 0; e < EtiquetasPorLinha; ++e) {
        const double x = e * 69.6 + 2;
        // The names E1_LINHA1 to E3_LINHA5 must match the TablePipeline columns that Etiquetas
        // builds.
        const QString p = QStringLiteral("E%1_").arg(e + 1);
        det.addField(p + QStringLiteral("LINHA1"), {x, 1.5, 63, 4.2}).setBold().setFontSize(8);
        for (int l = 2; l <= 5; ++l)
            det.addField(p + QStringLiteral("LINHA%1").arg(l), {x, 1.5 + (l - 1) * 4.4, 63, 4.2}).setFontSize(8);
    }
    return r;
}

void FerramentasClientes::RelacaoClientes()
{
    DataSet &cli = dtmOrvanel->tblClientes;
    if (!cli.isActive()) return;
    // The row the user was on is remembered so it can be returned to after printing.
    const DataSet::Bookmark marca = cli.bookmark();
    cli.disableControls();
    {
        // The inner block destroys the pipelines and report before the bookmark is restored and
        // the controls come back.
        PipelinesSistema sistema(dtmOrvanel->conexao());
        DataSetPipeline ppl(QStringLiteral("Clientes"), &cli);
        Report r = LayoutRelacaoClientes();
        QList<DataPipeline *> pipelines = sistema.Lista();
        pipelines << &ppl;
        exibir(r, pipelines);
    }
    // A bookmark that is no longer valid is skipped, leaving cli wherever printing left it.
    if (cli.bookmarkValid(marca)) cli.gotoBookmark(marca);
    cli.enableControls();
}

Report FerramentasClientes::LayoutFicha(Ficha ficha)
{
    Report r(ficha == Ficha::Cliente     ? QStringLiteral("Ficha de Cliente")
             : ficha == Ficha::Cadastral ? QStringLiteral("Ficha Cadastral de Cliente")
                                         : QStringLiteral("Ficha Financeira de Cliente"));
    r.paper = Paper::a4();
    r.main.pipeline = QStringLiteral("Cliente");
    const double w = r.paper.width - r.paper.marginLeft - r.paper.marginRight;
    Band &cab = r.main.addBand(BandType::PageHeader, 16);
    cab.addField(QStringLiteral("TX_NOME"), {0, 0, w * 0.6, 6}, QStringLiteral("Empresa")).setBold().setFontSize(11);
    cab.addSystem(SystemValue::PrintDateTime, {w * 0.6, 0, w * 0.4, 5}).setAlign(Align::Right).setFontSize(8);
    cab.addLabel(ficha == Ficha::Cliente ? QStringLiteral("Ficha do Cliente")
                 : ficha == Ficha::Cadastral ? QStringLiteral("Ficha Cadastral")
                                             : QStringLiteral("Ficha Financeira"),
                 {0, 7, w * 0.6, 6}).setBold().setFontSize(12);
    cab.addSystem(SystemValue::PageNofM, {w * 0.6, 7, w * 0.4, 5}).setAlign(Align::Right).setFontSize(8);
    cab.addLine({0, 14, w, 0});

    struct Campo { const char *rotulo; const char *campo; double x, y, w; };
    const Campo campos[] = {
        {"Código", "CD_CLIENTE", 0, 0, 30},      {"Nome", "TX_NOME", 32, 0, 100},
        {"Fantasia", "TX_FANTASIA", 134, 0, 56}, {"Endereço", "TX_ENDERECO", 0, 9, 100},
        {"Número", "NR_NUMERO", 102, 9, 20},     {"Complemento", "TX_COMPLEMENTO", 124, 9, 66},
        {"Bairro", "TX_BAIRRO", 0, 18, 60},      {"Cidade", "TX_CIDADE", 62, 18, 60},
        {"Estado", "TX_ESTADO", 124, 18, 15},    {"CEP", "TX_CEP", 141, 18, 49},
        {"Telefone", "TX_TELEFONE", 0, 27, 45},  {"Celular", "TX_CELULAR", 47, 27, 45},
        {"E-Mail", "TX_EMAIL", 94, 27, 96},      {"CNPJ", "TX_CNPJ", 0, 36, 45},
        {"Inscrição Estadual", "TX_IE", 47, 36, 45}, {"CPF", "TX_CPF", 94, 36, 45},
        {"Contato", "TX_CONTATO", 141, 36, 49}};
    Band &det = r.main.addBand(BandType::Detail, 46);
    for (const Campo &c : campos) {
        det.addLabel(S(c.rotulo), {c.x, c.y, c.w, 4}).setFontSize(7);
        det.addField(QLatin1String(c.campo), {c.x, c.y + 4, c.w, 4.5}).setBold().setFontSize(9);
    }
    // y starts under the 46-high block of labelled fields. Each lista call places its sub-report
    // at y and then moves y down by 1, so the first sits at 46 and the second at 47.
    double y = 46;
    struct Coluna { const char *titulo; const char *campo; double x, w; const char *formato; };
    auto lista = [&](const char *pipeline, const char *titulo, std::initializer_list<Coluna> colunas) {
        // This pipeline name must match one that FichaCliente adds.
        Section &s = det.addSubReport(QLatin1String(pipeline), {0, y, w, 5});
        y += 1;
        Band &t = s.addBand(BandType::Title, 11);
        t.addLabel(S(titulo), {0, 1, w, 5}).setBold().setFontSize(10);
        for (const Coluna &c : colunas) t.addLabel(S(c.titulo), {c.x, 6, c.w, 4.5}).setBold().setFontSize(8);
        Band &d = s.addBand(BandType::Detail, 4.5);
        for (const Coluna &c : colunas) {
            Item &it = d.addField(QLatin1String(c.campo), {c.x, 0, c.w, 4.5}).setFontSize(8);
            if (c.formato) it.setFormat(QLatin1String(c.formato));
        }
    };
    // The financial sheet shows only receivables. The other two sheets show contacts and history,
    // and only the Cliente sheet adds banks, commercial references and sales.
    if (ficha == Ficha::Financeira) {
        lista("Recebimentos", "Recebimentos",
              {{"Documento", "CD_DEBITO", 0, 25, nullptr}, {"Emissão", "DT_EMISSAO", 26, 20, "dd/mm/yyyy"},
               {"Valor", "VL_DOCUMENTO", 47, 25, "#,0.00;-#,0.00"}, {"Vencimento", "DT_VENCIMENTO", 74, 20, "dd/mm/yyyy"},
               {"Pagamento", "DT_RECEBIMENTO", 96, 20, "dd/mm/yyyy"}, {"Atraso", "NR_ATRASO", 118, 14, nullptr},
               {"Descrição", "TX_DESCRICAO", 134, 56, nullptr}});
        return r;
    }
    lista("Contatos", "Contatos",
          {{"Nome", "TX_NOME", 0, 55, nullptr}, {"Setor", "TX_SETOR", 56, 35, nullptr},
           {"Telefone", "TX_COMERCIAL", 92, 30, nullptr}, {"Celular", "TX_CELULAR", 123, 25, nullptr},
           {"E-Mail", "TX_EMAIL", 149, 41, nullptr}});
    lista("Historico", "Histórico",
          {{"Data", "DT_HISTORICO", 0, 20, "dd/mm/yyyy"}, {"Hora", "HR_HISTORICO", 21, 12, nullptr},
           {"Contato", "TX_CONTATO", 34, 30, nullptr}, {"Observações", "TL_OBSERVACOES", 65, 125, nullptr}});
    if (ficha == Ficha::Cliente) {
        lista("Bancos", "Referências Bancárias",
              {{"Banco", "TX_BANCO", 0, 60, nullptr}, {"Contato", "TX_CONTATO", 61, 50, nullptr},
               {"Desde", "TX_DESDE", 112, 20, nullptr}});
        lista("Comerciais", "Referências Comerciais",
              {{"Empresa", "TX_EMPRESA", 0, 60, nullptr}, {"Contato", "TX_CONTATO", 61, 50, nullptr},
               {"Telefone", "TX_TELEFONE", 112, 30, nullptr}, {"Desde", "TX_DESDE", 143, 20, nullptr}});
        lista("Movimento", "Movimento",
              {{"Data", "DT_VENDA", 0, 20, "dd/mm/yyyy"}, {"Valor", "VL_VENDA", 21, 25, "#,0.00;-#,0.00"},
               {"Vendedor", "TX_VENDEDOR", 47, 45, nullptr}, {"Forma", "TX_FORMA", 93, 45, nullptr},
               {"Loja", "TX_PONTOVENDA", 139, 51, nullptr}});
    }
    return r;
}

void FerramentasClientes::FichaCliente(Ficha ficha)
{
    DataSet &cli = dtmOrvanel->tblClientes;
    // An empty list has no current row to print, so nothing happens.
    if (!cli.isActive() || cli.isEmpty()) return;
    TdtmOrvanel &o = *dtmOrvanel;
    DataSet &hist = dtmMirelda->tblClientesHistorico;
    const QList<DataSet *> detalhes{&o.tblClientesContatos, &hist, &o.tblClientesBancos, &o.tblClientesComerciais,
                                    &dtmPelmora->tblClientesMovimento, &o.tblClientesRecebimentos};
    for (DataSet *d : detalhes)
        if (!d->isActive()) d->open();
    // the controls off while printing; the history unfiltered at the end, on every way out
    struct Fim {
        QList<DataSet *> ds;
        DataSet &cli, &hist;
        // Runs on every exit from FichaCliente, even when the viewer throws. It clears the history
        // filter, moves each detail table to its first row and re-enables it, then re-enables cli.
        ~Fim()
        {
            hist.setFiltered(false);
            for (DataSet *d : ds) {
                d->first();
                d->enableControls();
            }
            cli.enableControls();
        }
    } fim{detalhes, cli, hist};
    // Controls are disabled only after fim exists, so any later exit re-enables them.
    cli.disableControls();
    for (DataSet *d : detalhes) d->disableControls();
    if (ficha == Ficha::Cadastral) {
        hist.setFilterText(QStringLiteral("TP_SELECIONADO = 'S'"));
        hist.setFiltered(true);
    }

    // the receivables with their days late (to the payment, or to today while open)
    TablePipeline recebimentos(QStringLiteral("Recebimentos"),
                               {QStringLiteral("CD_DEBITO"), QStringLiteral("DT_EMISSAO"), QStringLiteral("VL_DOCUMENTO"),
                                QStringLiteral("DT_VENCIMENTO"), QStringLiteral("DT_RECEBIMENTO"),
                                QStringLiteral("NR_ATRASO"), QStringLiteral("TX_DESCRICAO")});
    // Rows are filled only for Financeira; the other sheets get an empty Recebimentos pipeline
    // that their layouts never use.
    if (ficha == Ficha::Financeira) {
        DataSet &rec = o.tblClientesRecebimentos;
        const QDate hoje = Relogio::Hoje();
        for (rec.first(); !rec.eof(); rec.next()) {
            auto v = [&](const char *c) { return rec.fieldByName(QLatin1String(c)).value(); };
            const QDate venc = rec.fieldByName(QStringLiteral("DT_VENCIMENTO")).asDate();
            const QDate pag = rec.fieldByName(QStringLiteral("DT_RECEBIMENTO")).asDate();
            // Days from the due date to payment, or to today while unpaid: due 10 March and paid
            // 15 March gives 5; a row with no due date gives 0.
            const qint64 atraso = venc.isValid() ? venc.daysTo(pag.isValid() ? pag : hoje) : 0;
            // A negative delay (paid early, or open and not yet due) prints as 0.
            recebimentos.addRow({v("CD_DEBITO"), v("DT_EMISSAO"), v("VL_DOCUMENTO"), v("DT_VENCIMENTO"),
                                 v("DT_RECEBIMENTO"), atraso > 0 ? QVariant(atraso) : QVariant(0),
                                 v("TX_DESCRICAO")});
        }
    }
    PipelinesSistema sistema(o.conexao());
    // CurrentRow: the Cliente pipeline yields only the client under the cursor, so one call prints
    // one sheet.
    DataSetPipeline pCli(QStringLiteral("Cliente"), &cli, DataSetPipeline::Mode::CurrentRow);
    DataSetPipeline pCont(QStringLiteral("Contatos"), &o.tblClientesContatos);
    DataSetPipeline pHist(QStringLiteral("Historico"), &hist);
    DataSetPipeline pBancos(QStringLiteral("Bancos"), &o.tblClientesBancos);
    DataSetPipeline pComerciais(QStringLiteral("Comerciais"), &o.tblClientesComerciais);
    DataSetPipeline pMov(QStringLiteral("Movimento"), &dtmPelmora->tblClientesMovimento);
    Report r = LayoutFicha(ficha);
    QList<DataPipeline *> pipelines = sistema.Lista();
    // Recebimentos comes from the TablePipeline built above, not from the receivables dataset
    // itself.
    pipelines << &pCli << &pCont << &pHist << &pBancos << &pComerciais << &pMov << &recebimentos;
    exibir(r, pipelines);
}

void FerramentasClientes::Etiquetas(bool porContatos, QWidget *pai)
{
    // If the prompt is cancelled it returns nothing, and the method leaves without printing.
    const std::optional<qint64> lida =
        readWholeNumberPrompt(S("Impressão de Etiquetas"), S("Posição de Impressão"), QStringLiteral("1"), 1);
    if (!lida) return;
    // Capped at 100000 so that the blank-label loop below stays bounded.
    const int posicao = int(std::min<qint64>(*lida, 100000));
    DataSet &cli = dtmOrvanel->tblClientes;
    if (!cli.isActive()) return;
    // From here on, cli's filter goes back to its saved state whenever the method returns.
    FiltroGuardado guardado(cli);

    MemTable tblEtiquetas(QStringLiteral("tblEtiquetas"));
    DefinirTabelaEtiquetas(tblEtiquetas);
    tblEtiquetas.open();
    {
        BusyCursor ampulheta;
        cli.disableControls();
        cli.setFiltered(false);
        cli.refresh();   // the marks are shared: as the table holds them now
        // Only clients with TP_SELECIONADO = 'S' get labels.
        cli.setFilterText(QStringLiteral("TP_SELECIONADO = 'S'"));
        cli.setFiltered(true);
        tblEtiquetas.emptyTable();
        // Blank rows fill positions already used on the sheet: position 4 appends 3 empty labels,
        // so the first client prints on the second sheet row, first column.
        for (int i = 1; i < posicao; ++i) tblEtiquetas.append();
        DataSet contatos(&dtmOrvanel->conexao());
        contatos.setSql(QStringLiteral("SELECT TX_NOME, TX_SETOR FROM ORV_CLIENTES_CONTATOS "
                                       "WHERE ID_CLIENTE = :ID AND TP_IMPRESSAO = 'S' ORDER BY ID_CONTATO"));
        // Appends one label with the current client's address and the given contact and sector.
        // The address joins street, number and complement, for example "Rua A, 12 sala 3".
        auto etiqueta = [&](const QString &contato, const QString &setor) {
            tblEtiquetas.append();
            auto campo = [&](const char *n) { return cli.fieldByName(QLatin1String(n)).asString(); };
            tblEtiquetas.setValue(QStringLiteral("CD_CLIENTE"), campo("CD_CLIENTE"));
            tblEtiquetas.setValue(QStringLiteral("TX_NOME"), campo("TX_NOME"));
            tblEtiquetas.setValue(QStringLiteral("TX_FANTASIA"), campo("TX_FANTASIA"));
            tblEtiquetas.setValue(QStringLiteral("TX_ENDERECO"),
                                  campo("TX_ENDERECO") + QStringLiteral(", ") + campo("NR_NUMERO") + u' ' +
                                      campo("TX_COMPLEMENTO"));
            for (const char *n : {"TX_BAIRRO", "TX_CIDADE", "TX_ESTADO", "TX_CEP"})
                tblEtiquetas.setValue(QLatin1String(n), campo(n));
            tblEtiquetas.setValue(QStringLiteral("TX_CONTATO"), contato);
            tblEtiquetas.setValue(QStringLiteral("TX_SETOR"), setor);
        };
        for (cli.first(); !cli.eof(); cli.next()) {
            if (!porContatos) {
                // Without porContatos, each client yields one label addressed to its own
                // TX_CONTATO, with no sector.
                etiqueta(cli.fieldByName(QStringLiteral("TX_CONTATO")).asString(), QString());
                continue;
            }
            // One query is reused for every client: it is closed, given the new ID_CLIENTE and
            // opened again.
            contatos.close();
            contatos.setParam(QStringLiteral("ID"), cli.fieldByName(QStringLiteral("ID_CLIENTE")).value());
            // A failed contacts query stops the walk; the labels gathered so far are still
            // printed.
            if (!contatos.open()) break;
            // A client with no contact marked TP_IMPRESSAO = 'S' gets no label.
            for (contatos.first(); !contatos.eof(); contatos.next())
                etiqueta(contatos.fieldByName(QStringLiteral("TX_NOME")).asString(),
                         contatos.fieldByName(QStringLiteral("TX_SETOR")).asString());
        }
        cli.first();
        cli.enableControls();
    }

    // the sheet, three labels a line, from the label table
    QStringList campos;
    // Each label has five printed lines followed by the ten CamposEtiqueta fields, 15 columns in
    // all, so three labels make 45.
    for (int e = 1; e <= EtiquetasPorLinha; ++e) {
        for (int l = 1; l <= 5; ++l) campos << QStringLiteral("E%1_LINHA%2").arg(e).arg(l);
        for (const char *c : CamposEtiqueta) campos << QStringLiteral("E%1_").arg(e) + QLatin1String(c);
    }
    TablePipeline ppl(QStringLiteral("Etiquetas"), campos);
    QVariantList linha;
    int n = 0;
    for (tblEtiquetas.first(); !tblEtiquetas.eof(); tblEtiquetas.next()) {
        auto v = [&](const char *c) { return tblEtiquetas.asString(QLatin1String(c)); };
        QString local = v("TX_CIDADE");
        if (!v("TX_ESTADO").isEmpty()) local += QStringLiteral(" - ") + v("TX_ESTADO");
        const QString contato = v("TX_SETOR").isEmpty() ? v("TX_CONTATO")
                                                         : v("TX_CONTATO") + QStringLiteral(" - ") + v("TX_SETOR");
        // Blank position rows have neither name nor code; every printed line of theirs stays
        // empty.
        const bool vazia = v("TX_NOME").isEmpty() && v("CD_CLIENTE").isEmpty();
        // The printed lines are: name; contact, with " - " and the sector when there is one;
        // address; district; and "city - state" with the CEP, trimmed.
        linha << v("TX_NOME") << (vazia ? QString() : contato) << (vazia ? QString() : v("TX_ENDERECO"))
              << v("TX_BAIRRO") << (vazia ? QString() : (local + QStringLiteral("  ") + v("TX_CEP")).trimmed());
        for (const char *c : CamposEtiqueta) linha << v(c);
        if (++n % EtiquetasPorLinha == 0) {
            ppl.addRow(linha);
            linha.clear();
        }
    }
    // A last partial row is padded with nulls: 7 labels give two full rows and a third row of 15
    // values padded to 45.
    if (!linha.isEmpty()) {
        while (linha.size() < campos.size()) linha << QVariant();
        ppl.addRow(linha);
    }
    {
        PipelinesSistema sistema(dtmOrvanel->conexao());
        Report r = LayoutEtiquetas();
        QList<DataPipeline *> pipelines = sistema.Lista();
        pipelines << &ppl;
        exibir(r, pipelines);
    }
    // In the MIRELDA module only, after printing, cli is filtered to the marked clients and
    // TcadClientesRegistro opens modally over pai. guardado restores the filter once the window
    // closes.
    if (dtmSistema->Modulo == u"MIRELDA") {
        // the history of the labelled clients, while the list holds only them
        cli.setFiltered(false);
        cli.setFilterText(QStringLiteral("TP_SELECIONADO = 'S'"));
        cli.setFiltered(true);
        // Criar may return null; the window is deleted as soon as exec returns.
        if (QDialog *j = Janelas::Criar(QStringLiteral("TcadClientesRegistro"), pai)) {
            j->exec();
            delete j;
        }
    }
}

bool FerramentasClientes::ConverterParaPotencial()
{
    DataSet &cli = dtmOrvanel->tblClientes;
    if (!cli.isActive() || cli.isEmpty()) return false;
    // the client is changed (made inactive): asked before the prospect is made
    if (!Direitos::PermitirCadastro(QStringLiteral("ORV_CLIENTES"), Direitos::Operacao::Alterar)) return false;
    BusyCursor ampulheta;
    TdtmMirelda &m = *dtmMirelda;
    DataSet &pot = m.tblPotenciais, &potCont = m.tblPotenciaisContatos, &potHist = m.tblPotenciaisHistorico;
    Connection &c = dtmOrvanel->conexao();
    const QVariant idCliente = cli.fieldByName(QStringLiteral("ID_CLIENTE")).value();

    // the client's contacts and history read from the table, not from
    // whatever the detail datasets hold
    DataSet contatos(&c), historico(&c);
    contatos.setSql(QStringLiteral("SELECT * FROM ORV_CLIENTES_CONTATOS WHERE ID_CLIENTE = :ID ORDER BY ID_CONTATO"));
    contatos.setParam(QStringLiteral("ID"), idCliente);
    historico.setSql(QStringLiteral("SELECT * FROM CRM_CLIENTES_HISTORICO WHERE ID_CLIENTE = :ID ORDER BY ID_HISTORICO"));
    historico.setParam(QStringLiteral("ID"), idCliente);
    // Both queries are opened before the transaction, so a read failure leaves nothing to undo.
    if (!contatos.open() || !historico.open()) return false;

    if (!c.beginTransaction()) return false;
    // The failure path cancels any pending edit on the prospect tables, rolls back the
    // transaction, and refreshes the open prospect tables so they reread after the rollback. It
    // returns false, so every failure can simply return desfazer().
    auto desfazer = [&] {
        for (DataSet *d : {&potHist, &potCont, &pot})
            if (d->isEditing()) d->cancel();
        c.rollback();
        for (DataSet *d : {&pot, &potCont, &potHist})
            if (d->isActive()) d->refresh();
        return false;
    };
    for (DataSet *d : {&pot, &potCont, &potHist})
        if (!d->isActive() && !d->open()) return desfazer();
    // Client fields are copied to the new prospect, with strings cut to the prospect's widths;
    // TP_CLIENTE becomes TP_POTENCIAL.
    if (!pot.append()) return desfazer();
    copiar(cli, pot, {"TX_NOME", "TX_FANTASIA", "TX_ENDERECO", "TX_BAIRRO", "TX_CIDADE", "TX_ESTADO", "TX_PAIS",
                      "TX_CEP", "TX_CONTATO", "TX_TELEFONE", "TX_CELULAR", "TX_FAX", "TX_EMAIL", "TX_WEBSITE",
                      "TX_CNPJ", "TX_IE", "TX_CPF", "TX_CI", "ID_ATIVIDADE", "ID_SEGMENTO"});
    pot.fieldByName(QStringLiteral("TP_POTENCIAL")).setValue(cli.fieldByName(QStringLiteral("TP_CLIENTE")).value());
    if (!pot.post()) return desfazer();
    // The prospect's ID is read after post, and each copied contact and history row is linked to
    // it.
    const QVariant idPotencial = pot.fieldByName(QStringLiteral("ID_POTENCIAL")).value();

    for (contatos.first(); !contatos.eof(); contatos.next()) {
        if (!potCont.append()) return desfazer();
        potCont.fieldByName(QStringLiteral("ID_POTENCIAL")).setValue(idPotencial);
        copiar(contatos, potCont, {"TX_NOME", "TX_SETOR", "TX_COMERCIAL", "TX_CELULAR", "TX_EMAIL", "DT_NASCIMENTO",
                                   "TP_IMPRESSAO", "TP_PRINCIPAL"});
        if (!potCont.post()) return desfazer();
    }
    for (historico.first(); !historico.eof(); historico.next()) {
        if (!potHist.append()) return desfazer();
        potHist.fieldByName(QStringLiteral("ID_POTENCIAL")).setValue(idPotencial);
        copiar(historico, potHist, {"DT_HISTORICO", "HR_HISTORICO", "ID_ACAO", "ID_FUNCIONARIO", "TX_CONTATO",
                                    "ID_SITUACAO", "TL_OBSERVACOES"});
        if (!potHist.post()) return desfazer();
    }
    // The client is marked inactive ("I") last, inside the same transaction as the new prospect
    // rows.
    if (!cli.edit()) return desfazer();
    cli.fieldByName(QStringLiteral("TP_SITUACAO")).setValue(QStringLiteral("I"));
    // A failed post leaves cli in edit mode, so it is cancelled here, because desfazer does not
    // touch cli.
    if (!cli.post()) {
        cli.cancel();
        return desfazer();
    }
    if (!c.commit()) return desfazer();
    return true;
}

int FerramentasClientes::VerificarCodigosIbge()
{
    DataSet &cli = dtmOrvanel->tblClientes;
    if (!cli.isActive()) return 0;
    // every client it finds a code for is changed: asked once, before the walk
    if (!Direitos::PermitirCadastro(QStringLiteral("ORV_CLIENTES"), Direitos::Operacao::Alterar)) return 0;
    BusyCursor ampulheta;
    DataSet cidades(&dtmOrvanel->conexao());
    // The COLLATE clause makes the city-name match ignore case and accents.
    cidades.setSql(QStringLiteral("SELECT CD_IBGE FROM CRM_CIDADES WHERE TX_NOME COLLATE UNICODE_CI_AI = :NOME"));
    int dados = 0;
    cli.disableControls();
    for (cli.first(); !cli.eof(); cli.next()) {
        const QString cidade = cli.fieldByName(QStringLiteral("TX_CIDADE")).asString().trimmed();
        if (cidade.isEmpty()) continue;
        cidades.close();
        cidades.setParam(QStringLiteral("NOME"), cidade);
        // A name that matches no city, or more than one, is skipped and keeps its CD_CIDADE.
        if (!cidades.open() || cidades.recordCount() != 1) continue;
        // A failed edit or post ends the walk; the returned count covers only the clients already
        // saved.
        if (!cli.edit()) break;
        cli.fieldByName(QStringLiteral("CD_CIDADE")).setValue(cidades.fieldByName(QStringLiteral("CD_IBGE")).value());
        if (!cli.post()) {
            cli.cancel();
            break;
        }
        ++dados;
    }
    cli.first();
    cli.enableControls();
    return dados;
}

void FerramentasClientes::ClientesSemCodigoIbge()
{
    DataSet &cli = dtmOrvanel->tblClientes;
    cli.setFiltered(false);
    cli.disableControls();
    cli.close();
    cli.clearParams();
    // This replaces cli's own query: with its filter off and params cleared, the shared client
    // list holds only clients with no CD_CIDADE until something sets its SQL again.
    cli.setSql(QStringLiteral("SELECT * FROM ORV_CLIENTES WHERE CD_CIDADE IS NULL"));
    cli.open();
    cli.enableControls();
}
