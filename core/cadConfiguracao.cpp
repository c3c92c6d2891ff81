/*
 * Modal form that edits the configuration row of dtmOrvanel->tblConfiguracao across three tabs:
 * chart-of-accounts roots as text, collection rates and message, and default payment and receipt
 * forms and accounts picked from lookup lists. Every editor is bound to that shared dataset.
 * FormActivate puts the row into edit. Confirmar checks each root against ORV_PLANOCONTAS, posts
 * and accepts. Cancelar, or any close other than Confirmar, cancels the edit. Each lookup combo
 * can open the register window for its own list; afterwards the form runs Ativar again.
 */
#include "cadConfiguracao.h"
#include "Janelas.h"
#include "dtmOrvanel.h"
#include "ui/Cursor.h"
#include "db/Connection.h"
#include "ui/DataControls.h"
#include "ui/Dialogs.h"
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Builds a line edit bound to one column of the configuration row and gives it its object name.
DBLineEdit *texto(QWidget *pai, const char *nome, const char *campo)
{
    auto *e = new DBLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDataSource(&dtmOrvanel->tblConfiguracao, QString::fromLatin1(campo));
    return e;
}

// Builds a percentage box bound to one configuration column, with `casas` as the number of places
// shown.
DBCurrencyEdit *percentual(QWidget *pai, const char *nome, const char *campo, int casas)
{
    auto *e = new DBCurrencyEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    // a rate keeps four places; it is shown with the places of its box
    e->setDecimals(4);
    e->setShownDecimals(casas);
    e->setSuffix(QStringLiteral("%"));
    e->setDataSource(&dtmOrvanel->tblConfiguracao, QString::fromLatin1(campo));
    return e;
}
}

TcadConfiguracao::TcadConfiguracao(QWidget *parent) : TmstMaster(QStringLiteral("cadConfiguracao"), parent)
{
    setWindowTitle(QStringLiteral("Configuração do Orvanel"));
    DataSet &cfg = dtmOrvanel->tblConfiguracao;

    // Everything goes into pnlCorpo, the body panel supplied by TmstMaster.
    auto *raiz = new QVBoxLayout(pnlCorpo);
    pgcConfiguracao = new QTabWidget(pnlCorpo);
    pgcConfiguracao->setObjectName(QStringLiteral("pgcConfiguracao"));
    raiz->addWidget(pgcConfiguracao);

    // ---- &Plano de Contas ----
    auto *tabPlano = new QWidget;
    tabPlano->setObjectName(QStringLiteral("tabPlanoContas"));
    auto *fPlano = new QFormLayout(tabPlano);
    // Each box holds a classification from the chart, such as "1.1.2", which btnConfirmarClick
    // checks against ORV_PLANOCONTAS.
    edtContaClientes = texto(tabPlano, "edtContaClientes", "CD_CONTA_CLIENTES");
    edtContaFornecedores = texto(tabPlano, "edtContaFornecedores", "CD_CONTA_FORNECEDORES");
    edtContaBancarias = texto(tabPlano, "edtContaBancarias", "CD_CONTA_CONTASBANCARIAS");
    edtContaCaixa = texto(tabPlano, "edtContaCaixa", "CD_CONTA_CONTASCAIXA");
    edtContaAtivo = texto(tabPlano, "edtContaAtivo", "CD_CONTA_ATIVO");
    edtContaPassivo = texto(tabPlano, "edtContaPassivo", "CD_CONTA_PASSIVO");
    edtContaReceitas = texto(tabPlano, "edtContaReceitas", "CD_CONTA_RECEITAS");
    edtContaDespesas = texto(tabPlano, "edtContaDespesas", "CD_CONTA_DESPESAS");
    fPlano->addRow(QStringLiteral("Conta Clientes"), edtContaClientes);
    fPlano->addRow(QStringLiteral("Conta Fornecedores"), edtContaFornecedores);
    fPlano->addRow(QStringLiteral("Contas Bancárias"), edtContaBancarias);
    fPlano->addRow(QStringLiteral("Contas de Caixa"), edtContaCaixa);
    fPlano->addRow(QStringLiteral("Ativo"), edtContaAtivo);
    fPlano->addRow(QStringLiteral("Passivo"), edtContaPassivo);
    fPlano->addRow(QStringLiteral("Receitas"), edtContaReceitas);
    fPlano->addRow(QStringLiteral("Despesas"), edtContaDespesas);
    pgcConfiguracao->addTab(tabPlano, QStringLiteral("&Plano de Contas"));

    // ---- &Cobrança ----
    auto *tabCobranca = new QWidget;
    tabCobranca->setObjectName(QStringLiteral("tabCobranca"));
    auto *vCobranca = new QVBoxLayout(tabCobranca);
    auto *grpPercentuais = new QGroupBox(QStringLiteral(" Percentuais "), tabCobranca);
    auto *fPerc = new QFormLayout(grpPercentuais);
    // Places shown: 4 for the daily interest rate, 1 for the fine and the fixed discount, 3 for
    // the discount per day paid early.
    edtJuros = percentual(grpPercentuais, "edtJuros", "PR_JUROS", 4);
    edtMulta = percentual(grpPercentuais, "edtMulta", "PR_MULTA", 1);
    edtDescontoFixo = percentual(grpPercentuais, "edtDescontoFixo", "PR_DESCONTO_FIXO", 1);
    edtDescontoDia = percentual(grpPercentuais, "edtDescontoDia", "PR_DESCONTO_DIA", 3);
    fPerc->addRow(QStringLiteral("Juros Mora Dia (%)"), edtJuros);
    fPerc->addRow(QStringLiteral("Multa (%)"), edtMulta);
    fPerc->addRow(QStringLiteral("Desconto Fixo (%)"), edtDescontoFixo);
    fPerc->addRow(QStringLiteral("Desconto por Dia de Antecipação (%)"), edtDescontoDia);
    vCobranca->addWidget(grpPercentuais);

    rdgMensagemDesconto = new DBRadioGroup(QStringLiteral(" Mensagem Desconto "), tabCobranca);
    rdgMensagemDesconto->setObjectName(QStringLiteral("rdgMensagemDesconto"));
    rdgMensagemDesconto->setItems({QStringLiteral("ATÉ <DIA> CONCEDER DESCONTO DE <DIFERENÇA>\t1"),
                                   QStringLiteral("PARA PAGAMENTO ATÉ <DIA> - VALOR <VALOR>\t2"),
                                   QStringLiteral("<DESC> DESC. ATÉ <VENC> = <VALOR>\t3")});
    rdgMensagemDesconto->setDataSource(&cfg, QStringLiteral("TP_MENSAGEM_DESCONTO"));
    vCobranca->addWidget(rdgMensagemDesconto);

    auto *grpDigito = new QGroupBox(QStringLiteral(" Digito Verificador "), tabCobranca);
    auto *hDigito = new QVBoxLayout(grpDigito);
    edtDigitoVerificador = texto(grpDigito, "edtDigitoVerificador", "NR_DIGITO_VERIFICADOR");
    // one digit, as the column is declared: more is refused naming the box
    edtDigitoVerificador->setAccessibleName(QStringLiteral("Digito Verificador"));
    // A narrow box, sized for the single digit the column holds.
    edtDigitoVerificador->setMaximumWidth(40);
    hDigito->addWidget(edtDigitoVerificador);
    vCobranca->addWidget(grpDigito);
    vCobranca->addStretch();
    pgcConfiguracao->addTab(tabCobranca, QStringLiteral("&Cobrança"));

    // ---- Padrões ----
    auto *tabPadroes = new QWidget;
    tabPadroes->setObjectName(QStringLiteral("tabPadroes"));
    auto *fPadroes = new QFormLayout(tabPadroes);
    DataSet &formasPagamento = dtmOrvanel->tblFormasPagamento;
    DataSet &formasRecebimento = dtmOrvanel->tblFormasRecebimento;
    // The lambda captures cfg, tabPadroes and fPadroes by reference and is used only inside this
    // constructor. The connected slot copies classe, so it stays valid after the constructor
    // returns. Each combo is recorded in m_seletores with its register window, for
    // AtualizarBotoesInclusao.
    auto seletor = [&](const char *nome, const char *rotulo, const char *campo, DataSet &lista, const char *chave,
                       const char *exibido, const char *janela) {
        auto *c = new DBLookupCombo(tabPadroes);
        c->setObjectName(QString::fromLatin1(nome));
        c->setLookup(&lista, QString::fromLatin1(chave), QString::fromLatin1(exibido));
        c->setDataSource(&cfg, QString::fromLatin1(campo));
        const QString classe = QString::fromLatin1(janela);
        connect(c, &DBLookupCombo::addClicked, this, [this, classe] { AbrirCadastro(classe); });
        m_seletores.append({c, classe});
        fPadroes->addRow(QString::fromUtf8(rotulo), c);
        return c;
    };
    cmbFormaPagamentoCaixa = seletor("cmbFormaPagamentoCaixa", "Forma de Pagamento no Caixa", "ID_FORMAPAGAMENTO_CAIXA",
                                     formasPagamento, "ID_FORMAPAGAMENTO", "TX_DESCRICAO", "TcadFormasPagamento");
    cmbFormaRecebimentoCaixa = seletor("cmbFormaRecebimentoCaixa", "Forma de Recebimento no Caixa",
                                       "ID_FORMARECEBIMENTO_CAIXA", formasRecebimento, "ID_FORMARECEBIMENTO",
                                       "TX_DESCRICAO", "TcadFormasRecebimento");
    cmbFormaPagamentoCheque = seletor("cmbFormaPagamentoCheque", "Forma de Pagamento em Cheques",
                                      "ID_FORMAPAGAMENTO_CHEQUE", formasPagamento, "ID_FORMAPAGAMENTO", "TX_DESCRICAO",
                                      "TcadFormasPagamento");
    cmbFormaPagamentoInternet = seletor("cmbFormaPagamentoInternet", "Forma de Pagamento na Internet",
                                        "ID_FORMAPAGAMENTO_INTERNET", formasPagamento, "ID_FORMAPAGAMENTO",
                                        "TX_DESCRICAO", "TcadFormasPagamento");
    // The expense and revenue accounts are looked up by ID_PLANOCONTA and shown by TX_TITULO; the
    // other combos use the forms lists and TX_DESCRICAO.
    cmbDespesasConciliacao = seletor("cmbDespesasConciliacao", "Conta de Despesa na Conciliação",
                                     "ID_DESPESAS_CONCILIACAO", dtmOrvanel->tblContasDespesas, "ID_PLANOCONTA",
                                     "TX_TITULO", "TcadPlanoContas");
    cmbReceitasConciliacao = seletor("cmbReceitasConciliacao", "Conta de Receita na Conciliação",
                                     "ID_RECEITAS_CONCILIACAO", dtmOrvanel->tblContasReceitas, "ID_PLANOCONTA",
                                     "TX_TITULO", "TcadPlanoContas");
    cmbFormaPagamentoConciliacao = seletor("cmbFormaPagamentoConciliacao", "Forma de Pagamento na Conciliação",
                                           "ID_FORMAPAGAMENTO_CONCILIACAO", formasPagamento, "ID_FORMAPAGAMENTO",
                                           "TX_DESCRICAO", "TcadFormasPagamento");
    cmbFormaRecebimentoConciliacao = seletor("cmbFormaRecebimentoConciliacao", "Forma de Recebimento na Conciliação",
                                             "ID_FORMARECEBIMENTO_CONCILIACAO", formasRecebimento,
                                             "ID_FORMARECEBIMENTO", "TX_DESCRICAO", "TcadFormasRecebimento");
    pgcConfiguracao->addTab(tabPadroes, QStringLiteral("Padrões"));

    btnConfirmar = new QPushButton(QStringLiteral("Confirmar"), pnlCorpo);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    // Neither button becomes the default when it takes focus.
    btnConfirmar->setAutoDefault(false);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), pnlCorpo);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setAutoDefault(false);
    auto *botoes = new QDialogButtonBox(pnlCorpo);
    // Both buttons use ActionRole, so the box never accepts or rejects on its own; the connected
    // handlers do that.
    botoes->addButton(btnConfirmar, QDialogButtonBox::ActionRole);
    botoes->addButton(btnCancelar, QDialogButtonBox::ActionRole);
    raiz->addWidget(botoes);
    connect(btnConfirmar, &QPushButton::clicked, this, &TcadConfiguracao::btnConfirmarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TcadConfiguracao::btnCancelarClick);

    // Runs before the lists are opened, and depends only on which register windows Janelas
    // reports.
    AtualizarBotoesInclusao();

    // FormCreate: read again what another copy of the program may have saved
    // since these lists were opened
    for (DataSet *d : {&cfg, &formasPagamento, &formasRecebimento, &dtmOrvanel->tblContasDespesas,
                       &dtmOrvanel->tblContasReceitas})
        d->isActive() ? (void)d->refresh() : (void)d->open();
}

TcadConfiguracao::~TcadConfiguracao() = default;

void TcadConfiguracao::AtualizarBotoesInclusao()
{
    // The add button of each combo shows only when Janelas::Existe reports its register window.
    for (const Seletor &s : m_seletores) s.combo->setAddButtonVisible(Janelas::Existe(s.janela));
}

void TcadConfiguracao::showEvent(QShowEvent *e)
{
    TmstMaster::showEvent(e);
    // Ativar runs on every show, after the base class has handled the event.
    Ativar();
}

void TcadConfiguracao::FormActivate()
{
    TmstMaster::FormActivate();
    // uma tabela vazia ganha aqui a sua primeira linha
    DataSet &cfg = dtmOrvanel->tblConfiguracao;
    // When the row is already in edit, a later activation leaves the pending changes untouched.
    if (cfg.isActive() && !cfg.isEditing()) cfg.edit();
}

void TcadConfiguracao::btnConfirmarClick()
{
    DataSet &cfg = dtmOrvanel->tblConfiguracao;
    // as raízes são classificações do plano de contas ("3", "1.1.2"), não
    // nomes de contas: uma que o plano não tem é recusada
    for (DBLineEdit *e : {edtContaClientes, edtContaFornecedores, edtContaBancarias, edtContaCaixa, edtContaAtivo,
                          edtContaPassivo, edtContaReceitas, edtContaDespesas}) {
        // A root left blank is accepted and not checked.
        const QString raiz = e->text().trimmed();
        if (raiz.isEmpty()) continue;
        // The classification must match CD_CLASSIFICACAO exactly; any count above zero passes.
        if (dtmOrvanel->conexao()
                .scalar(QStringLiteral("SELECT COUNT(*) FROM ORV_PLANOCONTAS WHERE CD_CLASSIFICACAO = ?"), {raiz})
                .toInt()
            > 0)
            continue;
        // The bad text is cut to 40 characters in the message. Checking stops at the first bad
        // root, so later boxes are not looked at.
        Dialogs::warning(QStringLiteral("'%1' não é uma classificação do plano de contas.\r\rInforme a classificação da "
                                        "conta (por exemplo 3 ou 1.1.2), como aparece em \"Plano de Contas\".")
                             .arg(raiz.left(40)));
        // Tab 0 is "Plano de Contas", where all eight root boxes live.
        pgcConfiguracao->setCurrentIndex(0);
        e->setFocus();
        return;
    }
    if (cfg.isEditing() && !cfg.post()) return; // o erro já foi mostrado; a linha segue em edição
    // FormClose reads this flag and keeps the posted row instead of cancelling it.
    m_confirmado = true;
    accept();
}

void TcadConfiguracao::btnCancelarClick()
{
    // Cancelling first throws away the pending edits before the form rejects.
    dtmOrvanel->tblConfiguracao.cancel();
    reject();
}

void TcadConfiguracao::FormClose()
{
    TmstMaster::FormClose();
    // fechar por qualquer outro caminho que não "Confirmar" desfaz a edição
    if (!m_confirmado) dtmOrvanel->tblConfiguracao.cancel();
    // Reset so the next showing of the form starts out unconfirmed.
    m_confirmado = false;
}

void TcadConfiguracao::AbrirCadastro(const QString &classe)
{
    Cursor::setBusy();
    // Through the QPointer, a window that was not created, or that deleted itself while shown,
    // becomes null; delete on a null pointer does nothing.
    QPointer<QDialog> janela = Janelas::Criar(classe, this);
    if (janela) Janelas::Exibir(classe, janela);
    delete janela.data();
    Cursor::setNormal();
    // Once the register window is gone, the form runs Ativar again, the same call it makes when
    // shown.
    Ativar();
}
