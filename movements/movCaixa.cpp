#include "movCaixa.h"
#include <utility>
#include "db/Atalhos.h"
#include "Direitos.h"
#include "SaldoConta.h"
#include "movPagamentos.h"
#include "movRecebimentos.h"

#include "Janelas.h"
#include "VisualizarRelatorio.h"
#include "db/Abort.h"
#include "db/DataSet.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "movCaixaPagamentos.h"
#include "movCaixaRecebimentos.h"
#include "movCaixaTransferencias.h"
#include "MovimentoDiario.h"
#include "report/DataSetPipeline.h"
#include "ui/Cursor.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBNavigator.h"
#include "ui/DBRadioGroup.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"
#include "ui/IncrementalSearch.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Atalhos::f;

using Atalhos::abrir;

// A data de um título é a do dia quando cai nele, a qualquer hora: a hora
// gravada na baixa fica como está.
bool MesmaData(const QVariant &valor, const QDate &dia)
{
    if (valor.isNull() || !valor.isValid()) return false;
    if (valor.typeId() == QMetaType::QDate) return valor.toDate() == dia;
    return valor.toDateTime().date() == dia;
}

}  // namespace

TmovCaixa::TmovCaixa(QWidget *parent) : TmstCadastro(QStringLiteral("movCaixa"), parent)
{
    setWindowTitle(QStringLiteral("Movimento de Caixa"));
    resize(900, 600);
    TdtmOrvanel &o = *dtmOrvanel;
    DataSet *ds = &o.tblCaixa;

    // o que a janela mostra ou procura
    if (dtmSistema) {
        abrir(dtmSistema->tblEmpresa);
        abrir(dtmSistema->tblUsuarios);
    }
    // (as on the bank day, the whole lists of titles are opened by what uses
    // them: the pickers, the title windows, reopening a title, the transfers;
    // a title list shown names its titles' accounts by reading the chart
    // lists whole, every client of the firm)
    for (DataSet *d : {&o.tblPlanoContas, &o.tblContasDebito, &o.tblContasCredito, &o.tblContasCorrente,
                       &o.tblContasReceitas, &o.tblContasDespesas, &o.tblCentrosCusto, &o.tblContasBancarias,
                       &o.tblFormasPagamento, &o.tblFormasRecebimento, &o.tblTiposPagamento, &o.tblTiposRecebimento,
                       &o.tblMensagens, &o.tblTiposDocumentos, &o.tblConfiguracao})
        abrir(*d);

    setDataSource(ds);
    edtProcurar->setSearchField(f("DT_MOVIMENTO"));
    edtProcurar->setDataSource(ds, f("DT_MOVIMENTO"));
    grdProcurar->setColumns({f("DT_MOVIMENTO"), f("VL_SALDO_ANTERIOR"), f("VL_RECEBIMENTOS"), f("VL_PAGAMENTOS"),
                             f("VL_TRANSFERENCIAS"), f("VL_SALDO_ATUAL"), f("TP_SITUACAO")},
                            {QStringLiteral("Data Movimento"), QStringLiteral("Vlr. Saldo Anterior"),
                             QStringLiteral("Vlr. Recebimentos"), QStringLiteral("Vlr. Pagamentos"),
                             QStringLiteral("Vlr. Transferências"), QStringLiteral("Vl. Saldo Atual"),
                             QStringLiteral("Situação")});

    // menus
    mnuPrincipal = new QMenuBar(this);
    mnuPrincipal->setObjectName(QStringLiteral("mnuPrincipal"));
    QMenu *opcoes = mnuPrincipal->addMenu(QStringLiteral("Opções"));
    mnuEncerrarMovimento = opcoes->addAction(QStringLiteral("Encerrar Movimento"));
    mnuEncerrarMovimento->setObjectName(QStringLiteral("mnuEncerrarMovimento"));
    mnuRecalcularSaldo = opcoes->addAction(QStringLiteral("Recalcular Saldo desta Data em Diante"));
    mnuRecalcularSaldo->setObjectName(QStringLiteral("mnuRecalcularSaldo"));
    QMenu *impressao = mnuPrincipal->addMenu(QStringLiteral("Impressão"));
    mnuImprimirMovimento = impressao->addAction(QStringLiteral("Movimento de Caixa"));
    mnuImprimirMovimento->setObjectName(QStringLiteral("mnuImprimirMovimento"));
    layoutPrincipal->setMenuBar(mnuPrincipal);

    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), navPrincipal);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    if (auto *l = navPrincipal->layout()) l->addWidget(btnImprimir);

    // cabeçalho
    grpCabecalho = new QGroupBox(this);
    grpCabecalho->setObjectName(QStringLiteral("grpCabecalho"));
    auto *gc = new QGridLayout(grpCabecalho);
    edtDataCaixa = new DBDateEdit(grpCabecalho);
    edtDataCaixa->setObjectName(QStringLiteral("edtDataCaixa"));
    edtDataCaixa->setDataSource(ds, f("DT_MOVIMENTO"));
    auto valor = [&](const char *nome, const char *campo) {
        auto *e = new DBCurrencyEdit(grpCabecalho);
        e->setObjectName(f(nome));
        e->setDataSource(ds, f(campo));
        e->setReadOnly(true);
        return e;
    };
    edtSaldoAnterior = valor("edtSaldoAnterior", "VL_SALDO_ANTERIOR");
    edtRecebimentos = valor("edtRecebimentos", "VL_RECEBIMENTOS");
    edtPagamentos = valor("edtPagamentos", "VL_PAGAMENTOS");
    edtTransferencias = valor("edtTransferencias", "VL_TRANSFERENCIAS");
    edtSaldoAtual = valor("edtSaldoAtual", "VL_SALDO_ATUAL");
    rdgSituacao = new DBRadioGroup(grpCabecalho);
    rdgSituacao->setObjectName(QStringLiteral("rdgSituacao"));
    rdgSituacao->setTitle(QStringLiteral("Situação"));
    rdgSituacao->setItems({QStringLiteral("Aberto\tA"), QStringLiteral("Fechado\tF")});
    rdgSituacao->setColumns(2);
    rdgSituacao->setDataSource(ds, f("TP_SITUACAO"));
    const QList<QPair<QString, QWidget *>> cabecalho = {
        {QStringLiteral("Data Caixa"), edtDataCaixa},           {QStringLiteral("Saldo Anterior"), edtSaldoAnterior},
        {QStringLiteral("Valor Recebimentos"), edtRecebimentos}, {QStringLiteral("Valor Pagamentos"), edtPagamentos},
        {QStringLiteral("Valor Transferências"), edtTransferencias}, {QStringLiteral("Saldo Atual"), edtSaldoAtual}};
    for (int i = 0; i < cabecalho.size(); ++i) {
        gc->addWidget(new QLabel(cabecalho[i].first, grpCabecalho), 0, i);
        gc->addWidget(cabecalho[i].second, 1, i);
    }
    gc->addWidget(rdgSituacao, 0, int(cabecalho.size()), 2, 1);
    layoutPrincipal->insertWidget(layoutPrincipal->indexOf(pcClientes), grpCabecalho);

    // páginas de movimento
    tabRecebimentos = TabSheet1;
    pcClientes->setTabText(0, QStringLiteral("Recebimentos"));
    tabPagamentos = new QWidget;
    tabPagamentos->setObjectName(QStringLiteral("tabPagamentos"));
    tabTransferencias = new QWidget;
    tabTransferencias->setObjectName(QStringLiteral("tabTransferencias"));
    pcClientes->insertTab(1, tabPagamentos, QStringLiteral("&Pagamentos"));
    pcClientes->insertTab(2, tabTransferencias, QStringLiteral("Transferências"));

    auto pagina = [](QWidget *p, DataSet *visao, const char *nomeGrade, const QStringList &campos,
                         const QStringList &titulos, QList<QPair<const char *, QPushButton **>> botoes) {
        auto *v = new QVBoxLayout(p);
        auto *g = new DBGrid(p);
        g->setObjectName(f(nomeGrade));
        g->setReadOnly(true);
        g->setRowSelect(true);
        g->setDataSource(visao);
        g->setColumns(campos, titulos);
        // os textos largos, o valor estreito
        QList<int> larguras;
        for (int i = 0; i < campos.size(); ++i)
            larguras << (i == campos.size() - 1 ? 120 : (campos.size() > 4 ? 190 : 240));
        g->setColumnWidths(larguras);
        v->addWidget(g, 1);
        auto *h = new QHBoxLayout;
        for (auto &[texto, destino] : botoes) {
            *destino = new QPushButton(QString::fromUtf8(texto), p);
            h->addWidget(*destino);
        }
        h->addStretch();
        v->addLayout(h);
        return g;
    };
    grdRecebimentos = pagina(tabRecebimentos, &o.tblCaixaRecebimentos, "grdRecebimentos",
                             {f("TX_CLIENTE"), f("TX_DESCRICAO"), f("TX_TIPORECEBIMENTO"), f("VL_RECEBIMENTO")},
                             {QStringLiteral("Cliente"), QStringLiteral("Descrição"), QStringLiteral("Tipo de Recebimento"),
                              QStringLiteral("Valor Recebimento")},
                             {{"Baixar", &btnBaixarRecebimento},
                              {"Adicionar", &btnAdicionarRecebimento},
                              {"Remover", &btnRemoverRecebimento},
                              {"Visualizar", &btnVisualizarRecebimento}});
    grdPagamentos = pagina(tabPagamentos, &o.tblCaixaPagamentos, "grdPagamentos",
                           {f("TX_FAVORECIDO"), f("TX_DESCRICAO"), f("TX_TIPOPAGAMENTO"), f("VL_PAGAMENTO")},
                           {QStringLiteral("Favorecido"), QStringLiteral("Descrição"), QStringLiteral("Tipo de Pagamento"),
                            QStringLiteral("Valor Pagamento")},
                           {{"Baixar", &btnBaixarPagamento},
                            {"Adicionar", &btnAdicionarPagamento},
                            {"Remover", &btnRemoverPagamento},
                            {"Visualizar", &btnVisualizarPagamento}});
    grdTransferencias = pagina(tabTransferencias, &o.tblCaixaTransferencias, "grdTransferencias",
                               {f("TX_CONTA_DEBITO"), f("TX_CONTA_CREDITO"), f("TX_FORMAPAGAMENTO"), f("TX_DESCRICAO"),
                                f("VL_TRANSFERENCIA")},
                               {QStringLiteral("Conta de Débito"), QStringLiteral("Conta de Crédito"),
                                QStringLiteral("Forma de Pagamento"), QStringLiteral("Descrição"),
                                QStringLiteral("Valor Transferência")},
                               {{"Adicionar", &btnAdicionarTransferencia}, {"Remover", &btnRemoverTransferencia}});
    const QList<QPair<QPushButton *, const char *>> nomes = {
        {btnBaixarRecebimento, "btnBaixarRecebimento"},       {btnAdicionarRecebimento, "btnAdicionarRecebimento"},
        {btnRemoverRecebimento, "btnRemoverRecebimento"},     {btnVisualizarRecebimento, "btnVisualizarRecebimento"},
        {btnBaixarPagamento, "btnBaixarPagamento"},           {btnAdicionarPagamento, "btnAdicionarPagamento"},
        {btnRemoverPagamento, "btnRemoverPagamento"},         {btnVisualizarPagamento, "btnVisualizarPagamento"},
        {btnAdicionarTransferencia, "btnAdicionarTransferencia"}, {btnRemoverTransferencia, "btnRemoverTransferencia"}};
    for (const auto &[b, n] : nomes) b->setObjectName(f(n));

    auto ligar = [this](QPushButton *b, void (TmovCaixa::*acao)()) {
        connect(b, &QPushButton::clicked, this, [this, acao] { runGuarded([this, acao] { (this->*acao)(); }); });
    };
    ligar(btnBaixarRecebimento, &TmovCaixa::BaixarRecebimentos);
    ligar(btnAdicionarRecebimento, &TmovCaixa::AdicionarRecebimento);
    ligar(btnRemoverRecebimento, &TmovCaixa::RemoverRecebimento);
    ligar(btnVisualizarRecebimento, &TmovCaixa::VisualizarRecebimento);
    ligar(btnBaixarPagamento, &TmovCaixa::BaixarPagamentos);
    ligar(btnAdicionarPagamento, &TmovCaixa::AdicionarPagamento);
    ligar(btnRemoverPagamento, &TmovCaixa::RemoverPagamento);
    ligar(btnVisualizarPagamento, &TmovCaixa::VisualizarPagamento);
    ligar(btnAdicionarTransferencia, &TmovCaixa::AdicionarTransferencia);
    ligar(btnRemoverTransferencia, &TmovCaixa::RemoverTransferencia);
    ligar(btnImprimir, &TmovCaixa::ImprimirMovimento);
    connect(grdRecebimentos, &QAbstractItemView::doubleClicked, this,
            [this] { runGuarded([this] { VisualizarRecebimento(); }); });
    connect(grdPagamentos, &QAbstractItemView::doubleClicked, this,
            [this] { runGuarded([this] { VisualizarPagamento(); }); });
    connect(mnuEncerrarMovimento, &QAction::triggered, this, [this] { runGuarded([this] { EncerrarMovimento(); }); });
    connect(mnuRecalcularSaldo, &QAction::triggered, this, [this] { runGuarded([this] { RecalcularSaldo(); }); });
    connect(mnuImprimirMovimento, &QAction::triggered, this, [this] { runGuarded([this] { ImprimirMovimento(); }); });

    // the day's lists are read as the window is shown, for the sheet it
    // shows (the latest): open now, they would be read twice
    for (DataSet *d : {&o.tblCaixaRecebimentos, &o.tblCaixaPagamentos, &o.tblCaixaTransferencias}) d->close();

    // a folha nova aceita outro dia digitado (DataNovaFolha)
    connect(edtDataCaixa, &DBDateEdit::exited, this, [this] {
        runGuarded([this] { m_dataNovaFolha.Aplicar(dtmOrvanel->tblCaixa, false, [this](const QDate &d) { return AbrirDia(d); }); });
    });

    connect(ds, &DataSet::stateChanged, this, [this] { atualizarEdicao(); });
    connect(ds, &DataSet::layoutReset, this, [this] { atualizarEdicao(); atualizarCores(); });
    connect(ds, &DataSet::currentChanged, this, [this] { atualizarCores(); });
    connect(ds, &DataSet::fieldChanged, this, [this] { atualizarCores(); });
    atualizarEdicao();
    atualizarCores();
}

TmovCaixa::~TmovCaixa() = default;

QVariant TmovCaixa::ContaDoCaixa() const
{
    return dtmOrvanel->tblCaixa.fieldByName(f("ID_PLANOCONTA")).value();
}

void TmovCaixa::atualizarEdicao()
{
    const bool editando = dtsDB() && dtsDB()->isEditing();
    grpCabecalho->setEnabled(editando);
    // só a folha ainda em inclusão muda de dia
    edtDataCaixa->setReadOnly(!dtsDB() || dtsDB()->state() != DataSetState::Insert);
    for (QWidget *p : {tabRecebimentos, tabPagamentos, tabTransferencias}) p->setEnabled(editando);
}

void TmovCaixa::atualizarCores()
{
    const QList<QPair<DBCurrencyEdit *, const char *>> valores = {
        {edtSaldoAnterior, "VL_SALDO_ANTERIOR"}, {edtRecebimentos, "VL_RECEBIMENTOS"}, {edtPagamentos, "VL_PAGAMENTOS"},
        {edtTransferencias, "VL_TRANSFERENCIAS"}, {edtSaldoAtual, "VL_SALDO_ATUAL"}};
    MovimentoDiario::ColorirValores(dtmOrvanel->tblCaixa, valores);
}

void TmovCaixa::FormShow()
{
    TmstCadastro::FormShow();
    TdtmOrvanel &o = *dtmOrvanel;
    setWindowTitle(QStringLiteral("Caixa - ") + o.tblContasCaixa.fieldByName(f("TX_DESCRICAO")).asString());
    // the latest sheet, the last of the list
    o.tblCaixa.last();
    TotaisComoEstao();
    for (DataSet *d : {&o.tblCaixaRecebimentos, &o.tblCaixaPagamentos, &o.tblCaixaTransferencias})
        if (!d->isActive()) AtualizarVisao(*d);
    m_movimentosDaAbertura = BaseForm::MovimentosDoUsuario();
    m_leituraDaAbertura = DataSet::readClock();
}

void TmovCaixa::TotaisComoEstao(quint64 relidasDesde)
{
    // um dia aberto mostra os totais do que o banco tem agora (um recebimento
    // que cresceu com a multa noutra janela já conta); um dia encerrado fica
    DataSet &dia = dtmOrvanel->tblCaixa;
    if (!dia.isActive() || dia.isEmpty() || dia.isEditing()) return;
    if (dia.fieldByName(f("TP_SITUACAO")).asString() == QLatin1String("F")) return;
    CalcularMovimento(relidasDesde);
    MovimentoDiario::GravarTotais(dia);
}

void TmovCaixa::FormActivate()
{
    // a folha em edição fica como está, com os totais ainda por gravar
    // (TotaisComoEstao também não a toca)
    const quint64 abertura = std::exchange(m_leituraDaAbertura, 0);
    const quint64 inicio = DataSet::readClock();
    MovimentoDiario::ReativarNoMesmoDia(dtmOrvanel->tblCaixa, [this] { TmstCadastro::FormActivate(); });
    if (abertura != 0 && BaseForm::MovimentosDoUsuario() == m_movimentosDaAbertura) {
        TdtmOrvanel &o = *dtmOrvanel;
        bool relidas = false;
        for (const DataSet *d : {&o.tblCaixa, &o.tblCaixaRecebimentos, &o.tblCaixaPagamentos, &o.tblCaixaTransferencias})
            relidas = relidas || d->readAt() > abertura;
        if (!relidas) return;
    }
    // as visões relidas por esta ativação, para a folha em que ela ficou,
    // já mostram o que o banco tem agora
    TotaisComoEstao(inicio);
}

void TmovCaixa::AtualizarVisao(DataSet &visao)
{
    MovimentoDiario::AtualizarVisao(visao);
}

void TmovCaixa::EditarDia()
{
    MovimentoDiario::EditarDia(dtmOrvanel->tblCaixa);
}

void TmovCaixa::GravarInclusao()
{
    MovimentoDiario::GravarInclusao(dtmOrvanel->tblCaixa);
}

// ---- totais do dia ---------------------------------------------------------------------

void TmovCaixa::CalcularMovimento(quint64 relidasDesde)
{
    TdtmOrvanel &o = *dtmOrvanel;
    DataSet &dia = o.tblCaixa;
    if (!dia.isActive() || dia.isEmpty()) return;
    const QVariant conta = ContaDoCaixa();
    const QDate data = dia.fieldByName(f("DT_MOVIMENTO")).asDate();
    Currency recebimentos, pagamentos, transferencias;

    // Soma a visão; a linha só é gravada quando a data ou a conta dela
    // mudam (a seleção já garante as duas, salvo uma hora gravada na data).
    // as visões são lidas de novo: os totais contam o que o banco tem agora
    // (uma já relida depois de `relidasDesde` já o mostra)
    auto ler = [&](DataSet &visao) {
        if (!(relidasDesde != 0 && visao.isActive() && visao.readAt() > relidasDesde)) AtualizarVisao(visao);
    };
    auto somar = [&](DataSet &visao, const char *valor, const char *campoData, const char *campoConta, int sinal,
                     Currency &soma) {
        ler(visao);
        if (!visao.isActive()) return;
        visao.disableControls();
        visao.first();
        while (!visao.eof() && !visao.isEmpty()) {
            const Currency v = visao.fieldByName(f(valor)).asCurrency();
            if (sinal > 0) soma += v;
            else soma -= v;
            if (!MesmaData(visao.fieldByName(f(campoData)).value(), data)
                || !MovimentoDiario::MesmaConta(visao.fieldByName(f(campoConta)).value(), conta)) {
                if (visao.edit()) {
                    visao.fieldByName(f(campoData)).setValue(data);
                    visao.fieldByName(f(campoConta)).setValue(conta);
                    if (!visao.post() && visao.isEditing()) visao.cancel();
                }
            }
            if (!visao.next()) break;
        }
        visao.enableControls();
    };
    somar(o.tblCaixaRecebimentos, "VL_RECEBIMENTO", "DT_RECEBIMENTO", "ID_CONTA_CREDITO", +1, recebimentos);
    somar(o.tblCaixaPagamentos, "VL_PAGAMENTO", "DT_PAGAMENTO", "ID_CONTA_DEBITO", -1, pagamentos);

    DataSet &trf = o.tblCaixaTransferencias;
    ler(trf);
    if (trf.isActive()) {
        trf.disableControls();
        trf.first();
        while (!trf.eof() && !trf.isEmpty()) {
            const Currency v = trf.fieldByName(f("VL_TRANSFERENCIA")).asCurrency();
            if (MovimentoDiario::MesmaConta(trf.fieldByName(f("ID_CONTA_CREDITO")).value(), conta)) transferencias += v;
            else transferencias -= v;
            if (!trf.next()) break;
        }
        trf.enableControls();
    }

    EditarDia();
    dia.fieldByName(f("VL_PAGAMENTOS")).setAsCurrency(pagamentos);
    dia.fieldByName(f("VL_RECEBIMENTOS")).setAsCurrency(recebimentos);
    dia.fieldByName(f("VL_TRANSFERENCIAS")).setAsCurrency(transferencias);
    dia.fieldByName(f("VL_SALDO_ATUAL"))
        .setAsCurrency(dia.fieldByName(f("VL_SALDO_ANTERIOR")).asCurrency() + recebimentos + pagamentos + transferencias);
}

// ---- navegador ---------------------------------------------------------------------------

void TmovCaixa::btnNovoClick()
{
    TmstCadastro::btnNovoClick();  // recusa com edição pendente
    TdtmOrvanel &o = *dtmOrvanel;
    DataSet &dia = o.tblCaixa;
    dia.refresh();
    // o dia novo é o seguinte ao último dia da conta (sem dias, ao da data do
    // saldo); o usuário pode digitar um dia depois dele
    QDate data;
    if (!dia.isEmpty()) {
        dia.last();
        data = dia.fieldByName(f("DT_MOVIMENTO")).asDate().addDays(1);
    } else {
        data = o.tblContasCaixa.fieldByName(f("DT_SALDO")).asDate().addDays(1);
    }
    // o dia novo, o último, entra no fim da lista, onde se ordena
    if (data.isValid() && dia.append()) {
        if (AbrirDia(data)) m_dataNovaFolha.Iniciar(data);
        else dia.cancel();
    }
    atualizarEdicao();
    Abort();  // o navegador não inclui por conta própria
}

bool TmovCaixa::AbrirDia(const QDate &data)
{
    // a folha abre com o saldo da conta no início do dia, contado dos títulos
    // e transferências, nunca do fechamento gravado
    TdtmOrvanel &o = *dtmOrvanel;
    DataSet &dia = o.tblCaixa;
    bool lido = true;
    const QVariant conta = o.tblContasCaixa.fieldByName(f("ID_PLANOCONTA")).value();
    const SaldoConta::Saldo saldo =
        conta.isNull() ? SaldoConta::Saldo() : SaldoConta::NoInicioDoDia(*dia.connection(), conta.toLongLong(), data, &lido);
    if (!lido) return false;
    dia.fieldByName(f("DT_MOVIMENTO")).setValue(data);
    dia.fieldByName(f("VL_SALDO_ANTERIOR")).setAsCurrency(saldo.disponivel);
    for (DataSet *d : {&o.tblCaixaRecebimentos, &o.tblCaixaPagamentos, &o.tblCaixaTransferencias}) AtualizarVisao(*d);
    return true;
}

void TmovCaixa::btnModificarClick()
{
    TmstCadastro::btnModificarClick();
}

QString TmovCaixa::NomeRegistro() const
{
    return MovimentoDiario::NomeDia(dtmOrvanel->tblCaixa);
}

void TmovCaixa::btnConfirmarClick()
{
    if (!m_dataNovaFolha.Aplicar(dtmOrvanel->tblCaixa, false, [this](const QDate &d) { return AbrirDia(d); })) Abort();
    TmstCadastro::btnConfirmarClick();
    CalcularMovimento();
}

void TmovCaixa::btnCancelarClick()
{
    TmstCadastro::btnCancelarClick();
}

// ---- recebimentos e pagamentos -------------------------------------------------------------

void TmovCaixa::BaixarRecebimentos()
{
    if (!Direitos::Permitir(Direitos::Acao::BaixarRecebimento)) return;
    GravarInclusao();
    TdtmOrvanel &o = *dtmOrvanel;
    {
        QPointer<QDialog> seletor = new TmovCaixaRecebimentos(this);
        seletor->exec();
        delete seletor.data();
    }
    o.tblRecebimentos.setFiltered(false);
    AtualizarVisao(o.tblCaixaRecebimentos);
    CalcularMovimento();
}

void TmovCaixa::BaixarPagamentos()
{
    if (!Direitos::Permitir(Direitos::Acao::BaixarPagamento)) return;
    GravarInclusao();
    TdtmOrvanel &o = *dtmOrvanel;
    {
        QPointer<QDialog> seletor = new TmovCaixaPagamentos(this);
        seletor->exec();
        delete seletor.data();
    }
    o.tblPagamentos.setFiltered(false);
    AtualizarVisao(o.tblCaixaPagamentos);
    CalcularMovimento();
}

void TmovCaixa::AbrirTitulo(const QString &classe, DataSet &visao, bool novo, const QString &chave, DataSet &titulos)
{
    if (novo) GravarInclusao();
    QVariant id;
    if (!novo) {
        if (!visao.isActive() || visao.isEmpty()) return;
        id = visao.fieldByName(chave).value();
    }
    QPointer<QDialog> janela = Janelas::Criar(classe, this);
    if (!janela) {
        // a window the user may not open was refused with its own message
        if (!Janelas::Existe(classe)) Dialogs::information(QStringLiteral("Opção em Desenvolvimento"));
        return;
    }
    if (!novo) {
        // the title window starts on an empty list (and puts back, as it
        // closes, the list it found): it is given the title of the grid, read
        // by its key
        if (!MovimentoDiario::AbrirTituloPelaChave(titulos, chave, id)) {
            delete janela.data();
            AtualizarVisao(visao);
            return;
        }
    }
    if (novo) {
        // a janela de títulos aberta pelo caixa traz os padrões do caixa
        if (auto *p = dynamic_cast<TmovPagamentos *>(janela.data())) p->ModoAbertura = QStringLiteral("CAIXA");
        else if (auto *r = dynamic_cast<TmovRecebimentos *>(janela.data())) r->ModoAbertura = QStringLiteral("CAIXA");
        else janela->setProperty("ModoAbertura", QStringLiteral("CAIXA"));
        if (auto *adicionar = janela->findChild<QToolButton *>(QStringLiteral("btnNovo"))) adicionar->click();
    }
    Janelas::Exibir(classe, janela);
    delete janela.data();
    AtualizarVisao(visao);
    if (novo) CalcularMovimento();
}

void TmovCaixa::AdicionarRecebimento()
{
    AbrirTitulo(QStringLiteral("TmovRecebimentos"), dtmOrvanel->tblCaixaRecebimentos, true, f("ID_RECEBIMENTO"),
                dtmOrvanel->tblRecebimentos);
}

void TmovCaixa::AdicionarPagamento()
{
    AbrirTitulo(QStringLiteral("TmovPagamentos"), dtmOrvanel->tblCaixaPagamentos, true, f("ID_PAGAMENTO"),
                dtmOrvanel->tblPagamentos);
}

void TmovCaixa::VisualizarRecebimento()
{
    AbrirTitulo(QStringLiteral("TmovRecebimentos"), dtmOrvanel->tblCaixaRecebimentos, false, f("ID_RECEBIMENTO"),
                dtmOrvanel->tblRecebimentos);
}

void TmovCaixa::VisualizarPagamento()
{
    AbrirTitulo(QStringLiteral("TmovPagamentos"), dtmOrvanel->tblCaixaPagamentos, false, f("ID_PAGAMENTO"),
                dtmOrvanel->tblPagamentos);
}

void TmovCaixa::Reabrir(DataSet &visao, DataSet &titulos, const QString &chave, const QStringList &campos)
{
    if (!MovimentoDiario::ReabrirTitulo(visao, titulos, chave, campos, dtmOrvanel->tblCaixa)) return;
    AtualizarVisao(visao);
    CalcularMovimento();
}

void TmovCaixa::RemoverRecebimento()
{
    Reabrir(dtmOrvanel->tblCaixaRecebimentos, dtmOrvanel->tblRecebimentos, f("ID_RECEBIMENTO"),
            MovimentoDiario::CamposBaixaRecebimento());
}

void TmovCaixa::RemoverPagamento()
{
    Reabrir(dtmOrvanel->tblCaixaPagamentos, dtmOrvanel->tblPagamentos, f("ID_PAGAMENTO"),
            MovimentoDiario::CamposBaixaPagamento());
}

// ---- transferências -----------------------------------------------------------------------------

void TmovCaixa::AdicionarTransferencia()
{
    // a transferência leva a data do dia: um dia ainda em inclusão é gravado antes
    GravarInclusao();
    TdtmOrvanel &o = *dtmOrvanel;
    if (!MovimentoDiario::IncluirTransferencia(o.tblTransferencias, [this] { return new TmovCaixaTransferencias(this); })) return;
    AtualizarVisao(o.tblCaixaTransferencias);
    CalcularMovimento();
}

void TmovCaixa::RemoverTransferencia()
{
    TdtmOrvanel &o = *dtmOrvanel;
    if (!MovimentoDiario::ExcluirTransferencia(o.tblCaixaTransferencias, o.tblTransferencias, o.tblCaixa)) return;
    AtualizarVisao(o.tblCaixaTransferencias);
    CalcularMovimento();
}

// ---- opções --------------------------------------------------------------------------------------

void TmovCaixa::EncerrarMovimento()
{
    MovimentoDiario::EncerrarDia(dtmOrvanel->tblCaixa, [this] { CalcularMovimento(); });
}

void TmovCaixa::RecalcularSaldo()
{
    DataSet &dia = dtmOrvanel->tblCaixa;
    if (!dia.isActive() || dia.isEmpty()) return;
    if (dia.fieldByName(f("TP_SITUACAO")).asString() != QLatin1String("A")) {
        Dialogs::information(QStringLiteral("Selecione um MOVIMENTO EM ABERTO para iniciar o cálculo"));
        return;
    }
    Cursor::setBusy();
    Currency saldo = dia.fieldByName(f("VL_SALDO_ANTERIOR")).asCurrency();
    for (;;) {
        EditarDia();
        dia.fieldByName(f("VL_SALDO_ANTERIOR")).setAsCurrency(saldo);
        CalcularMovimento();
        if (!dia.post()) break;
        saldo = dia.fieldByName(f("VL_SALDO_ATUAL")).asCurrency();
        QApplication::processEvents();
        if (!dia.next()) break;
    }
    Cursor::setNormal();
    if (!dia.isEditing()) Dialogs::information(QStringLiteral("FIM DO CÁLCULO"));
}

// ---- impressão -------------------------------------------------------------------------------------

Report TmovCaixa::LayoutMovimentoCaixa()
{
    Report r(QStringLiteral("Movimento de Caixa"));
    r.paper = Paper::a4(Orientation::Landscape);
    r.paper.setMargins(6, 6, 6, 6);
    const double w = r.paper.width - 12;
    const QString dinheiro = QStringLiteral("#,0.00;-#,0.00");

    MovimentoDiario::Cabecalho(r, w, QStringLiteral("Movimento de Caixa"), QStringLiteral("Caixa"));

    r.main.pipeline = QStringLiteral("Caixa");
    Band &det = r.main.addBand(BandType::Detail, 1);

    const auto lista = [&](double y, const char *pipeline, const QString &titulo,
                           std::initializer_list<MovimentoDiario::Coluna> colunas, const char *campoTotal,
                           const QString &rotuloTotal) {
        MovimentoDiario::Lista(det, w, y, f(pipeline), titulo, colunas, campoTotal, rotuloTotal);
    };
    lista(0, "CaixaPagamentos", QStringLiteral("Pagamentos"),
          {{"Favorecido", "TX_FAVORECIDO", 0, 80, false},
           {"Descrição", "TX_DESCRICAO", 82, 100, false},
           {"Tipo de Pagamento", "TX_TIPOPAGAMENTO", 184, 55, false},
           {"Valor", "VL_PAGAMENTO", w - 40, 40, true}},
          "VL_PAGAMENTO", QStringLiteral("Total de Pagamentos"));
    lista(0.3, "CaixaRecebimentos", QStringLiteral("Recebimentos"),
          {{"Cliente", "TX_CLIENTE", 0, 80, false},
           {"Descrição", "TX_DESCRICAO", 82, 100, false},
           {"Tipo de Recebimento", "TX_TIPORECEBIMENTO", 184, 55, false},
           {"Valor", "VL_RECEBIMENTO", w - 40, 40, true}},
          "VL_RECEBIMENTO", QStringLiteral("Total de Recebimentos"));
    lista(0.6, "CaixaTransferencias", QStringLiteral("Transferências"),
          {{"Conta de Débito", "TX_CONTA_DEBITO", 0, 55, false},
           {"Conta de Crédito", "TX_CONTA_CREDITO", 57, 55, false},
           {"Forma de Pagamento", "TX_FORMAPAGAMENTO", 114, 45, false},
           {"Descrição", "TX_DESCRICAO", 161, 80, false},
           {"Valor", "VL_TRANSFERENCIA", w - 40, 40, true}},
          "VL_TRANSFERENCIA", QStringLiteral("Total de Transfererências"));

    Band &fecho = r.main.addBand(BandType::Summary, 14);
    fecho.addLine({0, 1, w, 0});
    fecho.addLabel(QStringLiteral("Pagamentos do Dia"), {w - 130, 3, 90, 5}).setBold().setFontSize(9).setAlign(Align::Right);
    fecho.addField(f("VL_PAGAMENTOS"), {w - 40, 3, 40, 5}, QStringLiteral("Caixa")).setFormat(dinheiro).setAlign(Align::Right).setBold().setFontSize(9);
    fecho.addLabel(QStringLiteral("Recebimentos do Dia"), {w - 130, 8, 90, 5}).setBold().setFontSize(9).setAlign(Align::Right);
    fecho.addField(f("VL_RECEBIMENTOS"), {w - 40, 8, 40, 5}, QStringLiteral("Caixa")).setFormat(dinheiro).setAlign(Align::Right).setBold().setFontSize(9);

    MovimentoDiario::Rodape(r, w);
    return r;
}

QList<DataPipeline *> TmovCaixa::PipelinesRelatorio()
{
    TdtmOrvanel &o = *dtmOrvanel;
    return MovimentoDiario::Pipelines(m_pipelines, QStringLiteral("Caixa"), o.tblCaixa,
                                      {{QStringLiteral("CaixaPagamentos"), &o.tblCaixaPagamentos},
                                       {QStringLiteral("CaixaRecebimentos"), &o.tblCaixaRecebimentos},
                                       {QStringLiteral("CaixaTransferencias"), &o.tblCaixaTransferencias}});
}

void TmovCaixa::ImprimirMovimento()
{
    if (!dtmOrvanel->tblCaixa.isActive() || dtmOrvanel->tblCaixa.isEmpty()) return;
    Report r = LayoutMovimentoCaixa();
    VisualizarRelatorio(r, PipelinesRelatorio(), this);
}
