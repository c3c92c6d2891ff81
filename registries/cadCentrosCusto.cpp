#include "cadCentrosCusto.h"
#include "db/Atalhos.h"
#include "cadCentrosCustoEditar.h"
#include "VisualizarRelatorio.h"
#include "db/Abort.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "report/DataSetPipeline.h"
#include "ui/DBComboBox.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"
#include "ui/IncrementalSearch.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QVBoxLayout>

namespace {
DataSet &centros() { return dtmOrvanel->tblCentrosCusto; }

QString SqlSituacao(const char *situacao)
{
    return QStringLiteral("SELECT * FROM ORV_CENTROSCUSTO WHERE TP_SITUACAO = '%1' ORDER BY CD_CLASSIFICACAO, TX_TITULO")
        .arg(QLatin1String(situacao));
}

using Atalhos::abrir;

Report LayoutCentrosCusto()
{
    Report r(QStringLiteral("Relação de Centros de Custo"));
    r.paper = Paper::a4();
    r.main.pipeline = QStringLiteral("CentrosCusto");
    Band &cab = r.main.addBand(BandType::PageHeader, 24);
    cab.addLabel(QStringLiteral("Relação de Centros de Custo"), {0, 0, 120, 6}).setBold().setFontSize(12);
    cab.addField(QStringLiteral("TX_NOME"), {0, 7, 190, 5}, QStringLiteral("Empresa")).setBold();
    cab.addLabel(QStringLiteral("Classificação"), {0, 16, 40, 5}).setBold().setFontSize(8);
    cab.addLabel(QStringLiteral("Título"), {42, 16, 100, 5}).setBold().setFontSize(8);
    cab.addLabel(QStringLiteral("Código"), {144, 16, 26, 5}).setBold().setFontSize(8);
    cab.addLabel(QStringLiteral("Contábil"), {172, 16, 18, 5}).setBold().setFontSize(8);
    cab.addLine({0, 22, 190, 0});
    Band &det = r.main.addBand(BandType::Detail, 4.5);
    det.addField(QStringLiteral("CD_CLASSIFICACAO"), {0, 0, 40, 4.5}).setFontSize(8);
    det.addField(QStringLiteral("TX_TITULO"), {42, 0, 100, 4.5}).setFontSize(8);
    det.addField(QStringLiteral("CD_CENTROCUSTO"), {144, 0, 26, 4.5}).setFontSize(8);
    det.addField(QStringLiteral("TP_CONTABILIZAR"), {172, 0, 18, 4.5}).setFontSize(8);
    Band &rod = r.main.addBand(BandType::PageFooter, 8);
    rod.addLine({0, 1, 190, 0});
    rod.addSystem(SystemValue::PrintDateTime, {0, 2, 60, 5}).setFontSize(7);
    rod.addSystem(SystemValue::PageNofM, {130, 2, 60, 5}).setFontSize(7).setAlign(Align::Right);
    return r;
}
}

TcadCentrosCusto::TcadCentrosCusto(QWidget *parent) : TmstLista(QStringLiteral("cadCentrosCusto"), parent)
{
    setWindowTitle(QStringLiteral("Centros de Custo"));
    resize(720, 500);
    DataSet &cc = centros();

    mnuPrincipal = new QMenuBar(this);
    mnuPrincipal->setObjectName(QStringLiteral("mnuPrincipal"));
    mnuPrincipal->setNativeMenuBar(false);
    layoutPrincipal->insertWidget(0, mnuPrincipal);
    QMenu *sel = mnuPrincipal->addMenu(QStringLiteral("Selecionar"));
    mnuSelecionarAtivos = sel->addAction(QStringLiteral("Ativos"));
    mnuSelecionarAtivos->setObjectName(QStringLiteral("mnuSelecionarAtivos"));
    mnuSelecionarInativos = sel->addAction(QStringLiteral("Inativos"));
    mnuSelecionarInativos->setObjectName(QStringLiteral("mnuSelecionarInativos"));
    for (QAction *a : {mnuSelecionarAtivos, mnuSelecionarInativos}) a->setCheckable(true);
    QMenu *imp = mnuPrincipal->addMenu(QStringLiteral("Impressão"));
    mnuRelCentrosCusto = imp->addAction(QStringLiteral("Relação de Centros de Custo"));
    mnuRelCentrosCusto->setObjectName(QStringLiteral("mnuRelCentrosCusto"));
    connect(mnuSelecionarAtivos, &QAction::triggered, this, guarded([this] { mnuSelecionarAtivosClick(); }));
    connect(mnuSelecionarInativos, &QAction::triggered, this, guarded([this] { mnuSelecionarInativosClick(); }));
    connect(mnuRelCentrosCusto, &QAction::triggered, this, guarded([this] { mnuRelCentrosCustoClick(); }));

    auto *grpProcurar = new QGroupBox(QStringLiteral(" Procurar "), this);
    auto *lp = new QHBoxLayout(grpProcurar);
    auto procura = [&](const char *nome, const QString &rotulo, const char *campo) {
        lp->addWidget(new QLabel(rotulo, grpProcurar));
        auto *e = new IncrementalSearch(grpProcurar);
        e->setObjectName(QString::fromLatin1(nome));
        e->setDataSource(&cc, QString::fromLatin1(campo));
        lp->addWidget(e, 1);
        return e;
    };
    edtProcurarCodigo = procura("edtProcurarCodigo", QStringLiteral("Código"), "CD_CENTROCUSTO");
    edtProcurarClassificacao = procura("edtProcurarClassificacao", QStringLiteral("Classificação"), "CD_CLASSIFICACAO");
    edtProcurarTitulo = procura("edtProcurarTitulo", QStringLiteral("Título"), "TX_TITULO");
    layoutPrincipal->insertWidget(2, grpProcurar);

    grdLista->setReadOnly(true);
    grdLista->setRowSelect(true);
    grdLista->setColumns({QStringLiteral("CD_CLASSIFICACAO"), QStringLiteral("TX_TITULO"), QStringLiteral("CD_CENTROCUSTO"),
                          QStringLiteral("TP_CONTABILIZAR"), QStringLiteral("TP_SITUACAO")},
                         {QStringLiteral("Classificação"), QStringLiteral("Título"), QStringLiteral("Código"),
                          QStringLiteral("Contabilizar"), QStringLiteral("Situação")});
    grdLista->setColumnWidths({140, 300, 90, 80, 60});
    grdLista->setBoldRows([](DataSet &ds, int linha) {
        const Field *f = ds.findField(QStringLiteral("TP_CONTA"));
        return f && ds.valueAt(linha, f->index()).toString() == QLatin1String("S");
    });
    connect(grdLista, &QAbstractItemView::doubleClicked, this, guarded([this] { btnModificarClick(); }));

    // the title and situation of the current row, below the grid
    auto *rodape = new QHBoxLayout;
    edtTitulo = new DBLineEdit(this);
    edtTitulo->setObjectName(QStringLiteral("edtTitulo"));
    edtTitulo->setDataSource(&cc, QStringLiteral("TX_TITULO"));
    cmbSituacao = new DBComboBox(this);
    cmbSituacao->setObjectName(QStringLiteral("cmbSituacao"));
    cmbSituacao->setItems({QStringLiteral("Ativo\tA"), QStringLiteral("Inativo\tI")});
    cmbSituacao->setDataSource(&cc, QStringLiteral("TP_SITUACAO"));
    rodape->addWidget(new QLabel(QStringLiteral("Título"), this));
    rodape->addWidget(edtTitulo, 1);
    rodape->addWidget(new QLabel(QStringLiteral("Situação"), this));
    rodape->addWidget(cmbSituacao);
    layoutPrincipal->insertLayout(layoutPrincipal->indexOf(grdLista) + 1, rodape);

    // FormCreate
    if (dtmSistema) {
        abrir(dtmSistema->tblUsuarios);
        abrir(dtmSistema->tblEmpresa);
        abrir(dtmSistema->tblRelatorios);
    }
    abrir(dtmOrvanel->tblPlanoContas);
    abrir(dtmOrvanel->tblContasReceitas);
    abrir(dtmOrvanel->tblContasDespesas);
    m_sqlOriginal = cc.sql();
    m_ativoOriginal = cc.isActive();
    cc.close();
    cc.setSql(SqlSituacao("A") + u' ');
    cc.open();
    mnuSelecionarAtivos->setChecked(true);
    setDataSource(&cc);
}

TcadCentrosCusto::~TcadCentrosCusto() = default;

void TcadCentrosCusto::FormClose()
{
    DataSet &cc = centros();
    if (cc.isEditing()) cc.cancel();
    cc.close();
    cc.setSql(m_sqlOriginal);
    if (m_ativoOriginal) cc.open();
}

void TcadCentrosCusto::Selecionar(QAction *item, const char *situacao)
{
    DataSet &cc = centros();
    if (cc.isEditing()) cc.cancel();
    cc.close();
    cc.setSql(SqlSituacao(situacao));
    cc.open();
    mnuSelecionarAtivos->setChecked(item == mnuSelecionarAtivos);
    mnuSelecionarInativos->setChecked(item == mnuSelecionarInativos);
}

void TcadCentrosCusto::mnuSelecionarAtivosClick() { Selecionar(mnuSelecionarAtivos, "A"); }
void TcadCentrosCusto::mnuSelecionarInativosClick() { Selecionar(mnuSelecionarInativos, "I"); }

void TcadCentrosCusto::AbrirEditor()
{
    QPointer<TcadCentrosCustoEditar> editor = new TcadCentrosCustoEditar(this);
    editor->exec();
    delete editor.data();
}

void TcadCentrosCusto::btnNovoClick()
{
    if (!centros().append()) Abort();
    AbrirEditor();
    Abort();
}

void TcadCentrosCusto::btnModificarClick()
{
    DataSet &cc = centros();
    if (cc.isEmpty() || !cc.edit()) Abort();
    AbrirEditor();
    Abort();
}

void TcadCentrosCusto::btnApagarClick()
{
    DataSet &cc = centros();
    if (cc.isActive() && !cc.isEmpty() && cc[QStringLiteral("TP_ACESSO")].asString() == QLatin1String("S")) {
        Dialogs::warning(QStringLiteral("Esta conta é de uso do sistema e não pode ser apagada."));
        Abort();
    }
    TmstLista::btnApagarClick();
}

void TcadCentrosCusto::mnuRelCentrosCustoClick()
{
    DataSet &cc = centros();
    if (cc.isEditing()) cc.cancel();
    Report rep = LayoutCentrosCusto();
    DataSetPipeline ppl(QStringLiteral("CentrosCusto"), &cc);
    VisualizarRelatorio(rep, {&ppl}, this);
}
