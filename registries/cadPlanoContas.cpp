#include "cadPlanoContas.h"
#include "db/Atalhos.h"
#include "cadPlanoContasEditar.h"
#include "VisualizarRelatorio.h"
#include "Referencias.h"
#include "db/Abort.h"
#include "db/Connection.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "frmGauge.h"
#include "report/DataSetPipeline.h"
#include "ui/Cursor.h"
#include "ui/DBGrid.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"
#include "ui/IncrementalSearch.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QVBoxLayout>

namespace {
DataSet &plano() { return dtmOrvanel->tblPlanoContas; }

const QString SqlAtivos = QStringLiteral("SELECT * FROM ORV_PLANOCONTAS WHERE TP_SITUACAO='A' ORDER BY CD_CLASSIFICACAO");
const QString SqlInativos = QStringLiteral("SELECT * FROM ORV_PLANOCONTAS WHERE TP_SITUACAO='I' ORDER BY CD_CLASSIFICACAO");
QString SqlContabeis(const char *flag)
{
    return QStringLiteral("SELECT * FROM ORV_PLANOCONTAS WHERE TP_CONTABILIZAR='%1' ORDER BY CD_CLASSIFICACAO, TX_TITULO")
        .arg(QLatin1String(flag));
}
const QString SqlSemCodigo = QStringLiteral("SELECT * FROM ORV_PLANOCONTAS WHERE CD_PLANOCONTA = '' OR CD_PLANOCONTA IS "
                                            "NULL ORDER BY CD_CLASSIFICACAO, TX_TITULO");
QString SqlGrupo(const char *grupo)
{
    return QStringLiteral("SELECT * FROM ORV_PLANOCONTAS WHERE TP_SITUACAO='A' AND TP_GRUPO = '%1' ORDER BY "
                          "CD_CLASSIFICACAO, TX_TITULO")
        .arg(QLatin1String(grupo));
}

const QString FiltroTexto = QStringLiteral("Arquivo Texto (*.txt)|*.txt");

using Atalhos::abrir;

// The list of the chart as printed: classification and title of the listed
// accounts, the company's name in the header.
Report LayoutPlanoContas()
{
    Report r(QStringLiteral("Relação de Plano de Contas"));
    r.paper = Paper::a4();
    r.main.pipeline = QStringLiteral("PlanoContas");
    Band &cab = r.main.addBand(BandType::PageHeader, 24);
    cab.addLabel(QStringLiteral("Relação de Plano de Contas"), {0, 0, 120, 6}).setBold().setFontSize(12);
    cab.addField(QStringLiteral("TX_NOME"), {0, 7, 190, 5}, QStringLiteral("Empresa")).setBold();
    cab.addLabel(QStringLiteral("Classificação"), {0, 16, 40, 5}).setBold().setFontSize(8);
    cab.addLabel(QStringLiteral("Título da Conta"), {42, 16, 148, 5}).setBold().setFontSize(8);
    cab.addLine({0, 22, 190, 0});
    Band &det = r.main.addBand(BandType::Detail, 4.5);
    det.addField(QStringLiteral("CD_CLASSIFICACAO"), {0, 0, 40, 4.5}).setFontSize(8);
    det.addField(QStringLiteral("TX_TITULO"), {42, 0, 148, 4.5}).setFontSize(8);
    Band &rod = r.main.addBand(BandType::PageFooter, 8);
    rod.addLine({0, 1, 190, 0});
    rod.addSystem(SystemValue::PrintDateTime, {0, 2, 60, 5}).setFontSize(7);
    rod.addSystem(SystemValue::PageNofM, {130, 2, 60, 5}).setFontSize(7).setAlign(Align::Right);
    return r;
}
}

TcadPlanoContas::TcadPlanoContas(QWidget *parent) : TmstLista(QStringLiteral("cadPlanoContas"), parent)
{
    setWindowTitle(QStringLiteral("Plano de Contas"));
    resize(760, 520);

    txtPlanoContas = MemTable(QStringLiteral("txtPlanoContas"));
    txtPlanoContas.addText(QStringLiteral("CD_CLASSIFICACAO"), 20)
        .addText(QStringLiteral("TP_CONTA"), 1)
        .addText(QStringLiteral("TX_TITULO"), 60)
        .addText(QStringLiteral("CD_PLANOCONTA"), 20)
        .addText(QStringLiteral("TP_SITUACAO"), 1);

    // ---- menu ----
    mnuPrincipal = new QMenuBar(this);
    mnuPrincipal->setObjectName(QStringLiteral("mnuPrincipal"));
    mnuPrincipal->setNativeMenuBar(false);
    layoutPrincipal->insertWidget(0, mnuPrincipal);
    auto acao = [this](QMenu *m, const char *nome, const QString &titulo, void (TcadPlanoContas::*h)()) {
        QAction *a = m->addAction(titulo);
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, [this, h] { runGuarded([this, h] { (this->*h)(); }); });
        return a;
    };
    QMenu *sel = mnuPrincipal->addMenu(QStringLiteral("Selecionar"));
    mnuSelecionarAtivos = acao(sel, "mnuSelecionarAtivos", QStringLiteral("Ativos"), &TcadPlanoContas::mnuSelecionarAtivosClick);
    mnuSelecionarInativos =
        acao(sel, "mnuSelecionarInativos", QStringLiteral("Inativos"), &TcadPlanoContas::mnuSelecionarInativosClick);
    mnuSelecionarContabeis =
        acao(sel, "mnuSelecionarContabeis", QStringLiteral("Contábeis"), &TcadPlanoContas::mnuSelecionarContabeisClick);
    mnuSelecionarNaoContabeis = acao(sel, "mnuSelecionarNaoContabeis", QStringLiteral("Não Contábeis"),
                                     &TcadPlanoContas::mnuSelecionarNaoContabeisClick);
    mnuSelecionarSemCodigo = acao(sel, "mnuSelecionarSemCodigo", QStringLiteral("Sem Código Reduzido"),
                                  &TcadPlanoContas::mnuSelecionarSemCodigoClick);
    QMenu *grupos = mnuPrincipal->addMenu(QStringLiteral("Selecionar Grupos"));
    mnuSelecionarGrupoAtivo =
        acao(grupos, "mnuSelecionarGrupoAtivo", QStringLiteral("Ativo"), &TcadPlanoContas::mnuSelecionarGrupoAtivoClick);
    mnuSelecionarGrupoPassivo = acao(grupos, "mnuSelecionarGrupoPassivo", QStringLiteral("Passivo"),
                                     &TcadPlanoContas::mnuSelecionarGrupoPassivoClick);
    mnuSelecionarGrupoReceitas = acao(grupos, "mnuSelecionarGrupoReceitas", QStringLiteral("Receitas"),
                                      &TcadPlanoContas::mnuSelecionarGrupoReceitasClick);
    mnuSelecionarGrupoDespesas = acao(grupos, "mnuSelecionarGrupoDespesas", QStringLiteral("Despesas"),
                                      &TcadPlanoContas::mnuSelecionarGrupoDespesasClick);
    mnuSelecionarGrupoTodos =
        acao(grupos, "mnuSelecionarGrupoTodos", QStringLiteral("Todos"), &TcadPlanoContas::mnuSelecionarGrupoTodosClick);
    m_selecoes = {mnuSelecionarAtivos,     mnuSelecionarInativos,     mnuSelecionarContabeis,
                  mnuSelecionarNaoContabeis, mnuSelecionarSemCodigo,  mnuSelecionarGrupoAtivo,
                  mnuSelecionarGrupoPassivo, mnuSelecionarGrupoReceitas, mnuSelecionarGrupoDespesas,
                  mnuSelecionarGrupoTodos};
    for (QAction *a : m_selecoes) a->setCheckable(true);
    QMenu *imp = mnuPrincipal->addMenu(QStringLiteral("Impressão"));
    PlanodeContas1 = acao(imp, "PlanodeContas1", QStringLiteral("Relação de Plano de Contas"),
                          &TcadPlanoContas::PlanodeContas1Click);
    QMenu *fer = mnuPrincipal->addMenu(QStringLiteral("Ferramentas"));
    VerificarFornecedores1 = acao(fer, "VerificarFornecedores1", QStringLiteral("Verificar Contas de Cadastros"),
                                  &TcadPlanoContas::VerificarFornecedores1Click);
    fer->addSeparator();
    CarregarPlanodeContas1 = acao(fer, "CarregarPlanodeContas1", QStringLiteral("Importar Plano de Contas"),
                                  &TcadPlanoContas::CarregarPlanodeContas1Click);
    ExportarPlanodeContas1 = acao(fer, "ExportarPlanodeContas1", QStringLiteral("Exportar Plano de Contas"),
                                  &TcadPlanoContas::ExportarPlanodeContas1Click);
    fer->addSeparator();
    LimparPlanodeContas1 = acao(fer, "LimparPlanodeContas1", QStringLiteral("Apagar Plano de Contas"),
                                &TcadPlanoContas::LimparPlanodeContas1Click);
    ReeditarPlanodeContas1 = acao(fer, "ReeditarPlanodeContas1", QStringLiteral("Reeditar Plano de Contas"),
                                  &TcadPlanoContas::ReeditarPlanodeContas1Click);

    // ---- procura ----
    auto *grpProcurar = new QGroupBox(QStringLiteral(" Procurar "), this);
    grpProcurar->setObjectName(QStringLiteral("grpProcurar"));
    auto *lp = new QHBoxLayout(grpProcurar);
    auto procura = [&](const char *nome, const QString &rotulo, const char *campo) {
        lp->addWidget(new QLabel(rotulo, grpProcurar));
        auto *e = new IncrementalSearch(grpProcurar);
        e->setObjectName(QString::fromLatin1(nome));
        e->setDataSource(&plano(), QString::fromLatin1(campo));
        lp->addWidget(e, 1);
        return e;
    };
    edtProcurarCodigo = procura("edtProcurarCodigo", QStringLiteral("Código"), "CD_PLANOCONTA");
    edtProcurarClassificacao = procura("edtProcurarClassificacao", QStringLiteral("Classificação"), "CD_CLASSIFICACAO");
    edtProcurarTitulo = procura("edtProcurarTitulo", QStringLiteral("Título"), "TX_TITULO");
    layoutPrincipal->insertWidget(2, grpProcurar);

    // ---- grade ----
    grdLista->setReadOnly(true);
    grdLista->setRowSelect(true);
    grdLista->setColumns({QStringLiteral("CD_CLASSIFICACAO"), QStringLiteral("TX_TITULO"),
                          QStringLiteral("CD_PLANOCONTA"), QStringLiteral("TP_SITUACAO")},
                         {QStringLiteral("Classificação"), QStringLiteral("Título"), QStringLiteral("Código Reduzido"),
                          QStringLiteral("Situação")});
    grdLista->setColumnWidths({140, 360, 110, 60});
    // grdListaDrawDataCell: the synthetic accounts in bold
    grdLista->setBoldRows([](DataSet &ds, int linha) {
        const Field *f = ds.findField(QStringLiteral("TP_CONTA"));
        return f && ds.valueAt(linha, f->index()).toString() == QLatin1String("S");
    });
    connect(grdLista, &QAbstractItemView::doubleClicked, this, [this] {
        runGuarded([this] {
            btnModificarClick();
        });
    });

    // ---- FormCreate ----
    dtmOrvanel->ContextoEdicao = QStringLiteral("P");
    if (dtmSistema) {
        abrir(dtmSistema->tblEmpresa);
        abrir(dtmSistema->tblRelatorios);
        abrir(dtmSistema->tblUsuarios);
    }
    abrir(dtmOrvanel->tblConfiguracao);
    abrir(dtmOrvanel->tblContasBancarias);
    abrir(dtmOrvanel->tblContasCaixa);

    DataSet &pc = plano();
    m_sqlOriginal = pc.sql();
    m_filtroOriginal = pc.filterText();
    m_filtradoOriginal = pc.isFiltered();
    abrir(pc);
    mnuSelecionarAtivos->setChecked(true);
    setDataSource(&pc);
}

TcadPlanoContas::~TcadPlanoContas() = default;

// ---- close -----------------------------------------------------------------------------

bool TcadPlanoContas::FormCloseQuery()
{
    return true;
}

void TcadPlanoContas::FormClose()
{
    DataSet &pc = plano();
    if (pc.isEditing()) pc.cancel();
    pc.setFiltered(false);
    pc.setFilterFunction({});
    const bool ativo = pc.isActive();
    if (pc.sql() != m_sqlOriginal) {
        pc.setSql(m_sqlOriginal);
        if (ativo) pc.open();
    }
    if (!m_filtroOriginal.isEmpty()) pc.setFilterText(m_filtroOriginal);
    pc.setFiltered(m_filtradoOriginal);
    if (dtmOrvanel->ContextoEdicao == QLatin1String("P")) dtmOrvanel->ContextoEdicao.clear();
}

// ---- selections ------------------------------------------------------------------------

void TcadPlanoContas::Selecionar(QAction *item, const QString &sql)
{
    DataSet &pc = plano();
    if (pc.isEditing()) pc.cancel();
    pc.close();
    pc.setSql(sql);
    pc.open();
    for (QAction *a : m_selecoes) a->setChecked(a == item);
}

void TcadPlanoContas::mnuSelecionarAtivosClick() { Selecionar(mnuSelecionarAtivos, SqlAtivos); }
void TcadPlanoContas::mnuSelecionarInativosClick() { Selecionar(mnuSelecionarInativos, SqlInativos); }
void TcadPlanoContas::mnuSelecionarContabeisClick() { Selecionar(mnuSelecionarContabeis, SqlContabeis("S")); }
void TcadPlanoContas::mnuSelecionarNaoContabeisClick() { Selecionar(mnuSelecionarNaoContabeis, SqlContabeis("N")); }
void TcadPlanoContas::mnuSelecionarSemCodigoClick() { Selecionar(mnuSelecionarSemCodigo, SqlSemCodigo); }
void TcadPlanoContas::mnuSelecionarGrupoAtivoClick() { Selecionar(mnuSelecionarGrupoAtivo, SqlGrupo("A")); }
void TcadPlanoContas::mnuSelecionarGrupoPassivoClick() { Selecionar(mnuSelecionarGrupoPassivo, SqlGrupo("P")); }
void TcadPlanoContas::mnuSelecionarGrupoReceitasClick() { Selecionar(mnuSelecionarGrupoReceitas, SqlGrupo("R")); }
void TcadPlanoContas::mnuSelecionarGrupoDespesasClick() { Selecionar(mnuSelecionarGrupoDespesas, SqlGrupo("D")); }

void TcadPlanoContas::mnuSelecionarGrupoTodosClick()
{
    DataSet &pc = plano();
    pc.setFiltered(false);
    pc.setFilterFunction({});
    for (QAction *a : m_selecoes) a->setChecked(a == mnuSelecionarGrupoTodos);
}

// ---- add, modify, delete -------------------------------------------------------------------

void TcadPlanoContas::AbrirEditor()
{
    QPointer<TcadPlanoContasEditar> editor = new TcadPlanoContasEditar(this);
    editor->exec();
    delete editor.data();
}

void TcadPlanoContas::btnNovoClick()
{
    DataSet &pc = plano();
    const QString classificacao = pc.isEmpty() ? QString() : pc[QStringLiteral("CD_CLASSIFICACAO")].asString();
    const QString tipo = pc.isEmpty() ? QString() : pc[QStringLiteral("TP_CONTA")].asString();
    const QString origem = pc.isEmpty() ? QString() : pc[QStringLiteral("TP_ORIGEM")].asString();
    if (!pc.insert()) Abort();
    pc[QStringLiteral("CD_PLANOCONTA")].setAsString(QString());
    pc[QStringLiteral("CD_CLASSIFICACAO")].setAsString(classificacao);
    pc[QStringLiteral("TP_CONTA")].setAsString(tipo);
    pc[QStringLiteral("TP_ORIGEM")].setAsString(origem);
    AbrirEditor();
    Abort();
}

void TcadPlanoContas::btnModificarClick()
{
    DataSet &pc = plano();
    if (pc.isEmpty()) Abort();
    if (!pc.edit()) Abort();
    AbrirEditor();
    Abort();
}

void TcadPlanoContas::btnApagarClick()
{
    DataSet &pc = plano();
    if (pc.isActive() && !pc.isEmpty() && pc[QStringLiteral("TP_ACESSO")].asString() == QLatin1String("S")) {
        Dialogs::warning(QStringLiteral("Esta conta é de uso do sistema e não pode ser apagada."));
        Abort();
    }
    TmstLista::btnApagarClick();
}

// ---- bulk tools ----------------------------------------------------------------------------------

bool TcadPlanoContas::EmTransacao(const std::function<bool()> &passo)
{
    Connection *c = plano().connection();
    if (!c || !c->beginTransaction()) return false;
    bool ok = false;
    try {
        ok = passo();
    } catch (...) {
        ok = false;
    }
    DataSet &pc = plano();
    if (ok) {
        ok = c->commit();
        if (!ok) pc.refresh();
        return ok;
    }
    if (pc.isEditing()) pc.cancel();
    c->rollback();
    pc.refresh();
    return false;
}

QList<QVariant> TcadPlanoContas::LinhasListadas(const std::function<bool(int linha)> &incluir)
{
    DataSet &pc = plano();
    QList<QVariant> chaves;
    if (!pc.isActive()) return chaves;
    const int linhas = pc.recordCount();
    const int id = pc[QStringLiteral("ID_PLANOCONTA")].index();
    for (int i = 0; i < linhas; ++i)
        if (incluir(i)) chaves << pc.valueAt(i, id);
    return chaves;
}

void TcadPlanoContas::VerificarFornecedores1Click()
{
    DataSet &pc = plano();
    DataSet &cfg = dtmOrvanel->tblConfiguracao;
    abrir(cfg);
    if (pc.isEditing()) pc.cancel();
    pc.setFiltered(false);
    pc.setFilterFunction({});
    Connection &c = *pc.connection();

    struct Raiz { const char *coluna; const char *tabela; };
    const Raiz raizes[] = {{"CD_CONTA_FORNECEDORES", "ORV_FORNECEDORES"}, {"CD_CONTA_CLIENTES", "ORV_CLIENTES"}};
    const int classificacao = pc[QStringLiteral("CD_CLASSIFICACAO")].index();
    QList<QVariant> orfas;
    for (const Raiz &r : raizes) {
        const QString raiz = cfg.isActive() ? cfg[QString::fromLatin1(r.coluna)].asString() : QString();
        if (raiz.isEmpty()) continue;
        const QList<QVariant> linhas =
            LinhasListadas([&](int i) { return pc.valueAt(i, classificacao).toString() == raiz; });
        for (const QVariant &conta : linhas) {
            const QVariant dono = c.scalar(
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID_PLANOCONTA = ?").arg(QLatin1String(r.tabela)), {conta});
            if (dono.isValid() && dono.toInt() == 0) orfas << conta;
        }
    }

    if (!orfas.isEmpty()) {
        const QString pergunta =
            orfas.size() == 1
                ? QStringLiteral("Foi encontrada 1 conta de cadastro sem cliente ou fornecedor. Confirma a exclusão?")
                : QStringLiteral("Foram encontradas %1 contas de cadastros sem cliente ou fornecedor. Confirma a exclusão?")
                      .arg(orfas.size());
        if (!Dialogs::confirm(pergunta)) return;
        const bool ok = EmTransacao([&] {
            for (const QVariant &conta : orfas) {
                if (!pc.locate(QStringLiteral("ID_PLANOCONTA"), conta)) continue;
                if (Referencias::recusarSeReferenciado(pc) || !pc.deleteRecord()) return false;
            }
            return true;
        });
        if (!ok) return;
    }

    // the chart stays on the client accounts until "Todos" or closing
    const QString clientes = cfg.isActive() ? cfg[QStringLiteral("CD_CONTA_CLIENTES")].asString() : QString();
    pc.setFilterFunction([clientes](DataSet &d) { return d[QStringLiteral("CD_CLASSIFICACAO")].asString() == clientes; });
    pc.setFiltered(true);
    pc.first();
}

void TcadPlanoContas::LimparPlanodeContas1Click()
{
    if (!Dialogs::confirm(QStringLiteral("Todas as contas selecionadas serão apagadas. Confirma?"))) return;
    DataSet &pc = plano();
    if (pc.isEditing()) pc.cancel();
    const int acesso = pc[QStringLiteral("TP_ACESSO")].index();
    // system rows stay, as the single delete keeps them
    const QList<QVariant> contas = LinhasListadas([&](int i) { return pc.valueAt(i, acesso).toString() != QLatin1String("S"); });
    Cursor::setBusy();
    EmTransacao([&] {
        for (const QVariant &conta : contas) {
            if (!pc.locate(QStringLiteral("ID_PLANOCONTA"), conta)) continue;
            // a row that titles point at stops the run, as the database refuses it
            if (Referencias::recusarSeReferenciado(pc) || !pc.deleteRecord()) return false;
        }
        return true;
    });
    Cursor::setNormal();
    pc.first();
}

void TcadPlanoContas::ReeditarPlanodeContas1Click()
{
    DataSet &pc = plano();
    if (pc.isEditing()) pc.cancel();
    const QList<QVariant> contas = LinhasListadas([](int) { return true; });
    Cursor::setBusy();
    EmTransacao([&] {
        for (const QVariant &conta : contas) {
            if (!pc.locate(QStringLiteral("ID_PLANOCONTA"), conta)) continue;
            if (!pc.edit()) return false;
            if (!pc.post()) return false;
        }
        return true;
    });
    Cursor::setNormal();
    pc.first();
}

// ---- import and export -----------------------------------------------------------------------------

void TcadPlanoContas::CarregarPlanodeContas1Click()
{
    FileDialogOptions o;
    o.title = QStringLiteral("Importar Plano de Contas");
    o.filter = FiltroTexto;
    o.defaultSuffix = QStringLiteral("txt");
    const QString arquivo = Dialogs::openFileName(o);
    if (arquivo.isEmpty()) return;

    QPointer<TfrmGauge> progresso = new TfrmGauge(this);
    progresso->setWindowTitle(QStringLiteral("Importação do Plano de Contas"));
    progresso->show();
    QApplication::processEvents();

    txtPlanoContas.open();
    txtPlanoContas.emptyTable();
    QString erro;
    if (!txtPlanoContas.loadFromFile(arquivo, &erro)) {
        delete progresso.data();
        Dialogs::error(erro);
        return;
    }
    progresso->setMaximo(txtPlanoContas.recordCount());
    progresso->setPosicao(0);

    DataSet &pc = plano();
    if (pc.isEditing()) pc.cancel();
    static const char *const Campos[] = {"CD_PLANOCONTA", "CD_CLASSIFICACAO", "TX_TITULO", "TP_SITUACAO", "TP_CONTA"};
    EmTransacao([&] {
        for (txtPlanoContas.first(); !txtPlanoContas.eof(); txtPlanoContas.next()) {
            const QString classificacao = txtPlanoContas.asString(QStringLiteral("CD_CLASSIFICACAO"));
            if (!classificacao.isEmpty()) {
                if (!pc.append()) return false;
                for (const char *c : Campos) {
                    const QString nome = QString::fromLatin1(c);
                    const QString valor = txtPlanoContas.asString(nome);
                    // an empty value keeps the default of the new row
                    if (!valor.isEmpty() || nome == QLatin1String("CD_PLANOCONTA")) pc[nome].setAsString(valor);
                }
                if (!pc.post()) return false;
            }
            if (progresso)
                progresso->Avancar(classificacao + QStringLiteral(" - ")
                                   + txtPlanoContas.asString(QStringLiteral("TX_TITULO")));
            QApplication::processEvents();
        }
        return true;
    });
    pc.refresh();
    delete progresso.data();
}

void TcadPlanoContas::ExportarPlanodeContas1Click()
{
    FileDialogOptions o;
    o.title = QStringLiteral("Exportar Plano de Contas");
    o.filter = FiltroTexto;
    o.fileName = QStringLiteral("planocontas.txt");
    o.defaultSuffix = QStringLiteral("txt");
    const QString arquivo = Dialogs::saveFileName(o);
    if (arquivo.isEmpty()) return;

    // the file holds the listed chart rows
    DataSet &pc = plano();
    txtPlanoContas.open();
    txtPlanoContas.emptyTable();
    if (pc.isActive()) {
        const int linhas = pc.recordCount();
        for (int i = 0; i < linhas; ++i) {
            txtPlanoContas.append();
            for (int f = 0; f < txtPlanoContas.fieldCount(); ++f) {
                const QString nome = txtPlanoContas.field(f).name;
                txtPlanoContas.setValue(f, pc.valueAt(i, pc[nome].index()).toString());
            }
        }
        txtPlanoContas.first();
    }
    QString erro;
    if (!txtPlanoContas.saveToFile(arquivo, &erro)) Dialogs::error(erro);
}

// ---- printing ----------------------------------------------------------------------------------

void TcadPlanoContas::PlanodeContas1Click()
{
    DataSet &pc = plano();
    if (pc.isEditing()) pc.cancel();
    Report rep = LayoutPlanoContas();
    DataSetPipeline ppl(QStringLiteral("PlanoContas"), &pc);
    VisualizarRelatorio(rep, {&ppl}, this);
}
