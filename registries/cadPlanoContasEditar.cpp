#include "cadPlanoContasEditar.h"
#include "db/Abort.h"
#include "MontagemCadastro.h"
#include "dtmOrvanel.h"
#include "ui/DataControls.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"
#include "db/Connection.h"
#include <QFormLayout>
#include <QTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace MontagemCadastro;

namespace {
DataSet &tabelaPlano() { return dtmOrvanel->tblPlanoContas; }
}

TcadPlanoContasEditar::TcadPlanoContasEditar(QWidget *parent)
    : TmstMaster(QStringLiteral("cadPlanoContasEditar"), parent), qryContas(std::make_unique<DataSet>())
{
    setWindowTitle(QStringLiteral("Plano de Contas"));
    DataSet *pc = &tabelaPlano();
    qryContas->setConnection(pc->connection());
    qryContas->setObjectName(QStringLiteral("qryContas"));
    qryContas->setSql(QStringLiteral("SELECT ID_PLANOCONTA, TX_TITULO FROM ORV_PLANOCONTAS WHERE TP_CONTA = 'A' "
                                     "ORDER BY TX_TITULO"));
    qryContas->setReadOnly(true);

    auto *raiz = new QVBoxLayout(pnlCorpo);
    auto *form = new QFormLayout;
    edtCodigo = editor<DBLineEdit>(pnlCorpo, pc, "CD_PLANOCONTA", "edtCodigo");
    edtClassificacao = editor<DBLineEdit>(pnlCorpo, pc, "CD_CLASSIFICACAO", "edtClassificacao");
    edtTitulo = editor<DBLineEdit>(pnlCorpo, pc, "TX_TITULO", "edtTitulo");
    form->addRow(QStringLiteral("Código Reduzido"), edtCodigo);
    form->addRow(QStringLiteral("Classificação"), edtClassificacao);
    form->addRow(QStringLiteral("Título da Conta"), edtTitulo);
    raiz->addLayout(form);

    auto radio = [&](const char *nome, const QString &titulo, const char *campo, const QStringList &itens) {
        return escolha(pnlCorpo, pc, campo, titulo, itens, nome);
    };
    auto *linha1 = new QHBoxLayout;
    rdgTipo = radio("rdgTipo", QStringLiteral(" Tipo "), "TP_CONTA",
                    {QStringLiteral("Sintética\tS"), QStringLiteral("Analítica\tA")});
    rdgOrigem = radio("rdgOrigem", QStringLiteral(" Origem "), "TP_ORIGEM",
                      {QStringLiteral("Débito\tD"), QStringLiteral("Crédito\tC"), QStringLiteral("Indefinida\tI")});
    rdgCustos = radio("rdgCustos", QStringLiteral(" Apropriação "), "TP_APROPRIACAO",
                      {QStringLiteral("Conta Direta\tD"), QStringLiteral("Conta Rateio\tR"),
                       QStringLiteral("Conta Calculada\tC")});
    rdgSituacao = radio("rdgSituacao", QStringLiteral("Situação"), "TP_SITUACAO",
                        {QStringLiteral("Ativo\tA"), QStringLiteral("Inativo\tI")});
    linha1->addWidget(rdgTipo);
    linha1->addWidget(rdgOrigem);
    linha1->addWidget(rdgCustos);
    linha1->addWidget(rdgSituacao);
    raiz->addLayout(linha1);

    auto *linha2 = new QHBoxLayout;
    chkContabilizar = marca(pnlCorpo, pc, "TP_CONTABILIZAR", QStringLiteral("Contabilizar"), "chkContabilizar");
    chkCusto = marca(pnlCorpo, pc, "TP_CUSTO", QStringLiteral("Custo"), "chkCusto");
    cmbExportacao = new DBComboBox(pnlCorpo);
    cmbExportacao->setObjectName(QStringLiteral("cmbExportacao"));
    cmbExportacao->setItems({QStringLiteral("Aceite\tA"), QStringLiteral("Baixa\tB"), QStringLiteral("Normal\tN")});
    cmbExportacao->setDataSource(pc, QStringLiteral("TP_EXPORTACAO"));
    linha2->addWidget(chkContabilizar);
    linha2->addWidget(chkCusto);
    linha2->addWidget(new QLabel(QStringLiteral("Exportação"), pnlCorpo));
    linha2->addWidget(cmbExportacao);
    raiz->addLayout(linha2);

    grpRateio = new QGroupBox(QStringLiteral(" Conta para Rateio "), pnlCorpo);
    grpRateio->setObjectName(QStringLiteral("grpRateio"));
    auto *fr = new QFormLayout(grpRateio);
    cmbContaRateio = new DBLookupCombo(grpRateio);
    cmbContaRateio->setObjectName(QStringLiteral("cmbContaRateio"));
    cmbContaRateio->setDataSource(pc, QStringLiteral("ID_CONTA_RATEIO"));
    cmbContaRateio->setLookup(qryContas.get(), QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"));
    fr->addRow(QStringLiteral("Lançar o Resultado do Rateio na Conta"), cmbContaRateio);
    raiz->addWidget(grpRateio);

    grpCalculo = new QGroupBox(QStringLiteral(" Conta para Cálculo "), pnlCorpo);
    grpCalculo->setObjectName(QStringLiteral("grpCalculo"));
    auto *fc = new QFormLayout(grpCalculo);
    cmbContaCalculo = new DBLookupCombo(grpCalculo);
    cmbContaCalculo->setObjectName(QStringLiteral("cmbContaCalculo"));
    cmbContaCalculo->setDataSource(pc, QStringLiteral("ID_CONTA_CALCULO"));
    cmbContaCalculo->setLookup(qryContas.get(), QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"));
    edtPercentual = new DBPercentEdit(grpCalculo);
    edtPercentual->setObjectName(QStringLiteral("edtPercentual"));
    edtPercentual->setDataSource(pc, QStringLiteral("PR_CALCULO"));
    fc->addRow(QStringLiteral("Calcular Baseado na Conta"), cmbContaCalculo);
    fc->addRow(QStringLiteral("Percentual"), edtPercentual);
    raiz->addWidget(grpCalculo);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    Button1 = new QPushButton(QStringLiteral("Confirmar"), pnlCorpo);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Cancelar"), pnlCorpo);
    Button2->setObjectName(QStringLiteral("Button2"));
    botoes->addWidget(Button1);
    botoes->addWidget(Button2);
    raiz->addLayout(botoes);

    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(rdgTipo, &DBRadioGroup::itemIndexChanged, this, guarded([this] { rdgTipoChange(); }));
    connect(rdgCustos, &DBRadioGroup::itemIndexChanged, this, guarded([this] { rdgCustosChange(); }));
    // a new account starts from the classification of the row it was added
    // from: entering the box selects it, so what is typed replaces it
    connect(edtClassificacao, &DBLineEdit::entered, this, [this] {
        DataSet &pc = tabelaPlano();
        if (pc.state() != DataSetState::Insert || edtClassificacao->text() != m_classificacaoCopiada) return;
        QTimer::singleShot(0, edtClassificacao, [e = edtClassificacao] { e->selectAll(); });
    });
}

TcadPlanoContasEditar::~TcadPlanoContasEditar() = default;

void TcadPlanoContasEditar::showEvent(QShowEvent *e)
{
    TmstMaster::showEvent(e);
    runGuarded([this] { FormShow(); });
}

void TcadPlanoContasEditar::FormShow()
{
    DataSet &pc = tabelaPlano();
    m_classificacaoCopiada = pc.state() == DataSetState::Insert ? pc[QStringLiteral("CD_CLASSIFICACAO")].asString() : QString();
    if (!qryContas->isActive()) qryContas->open();
    rdgTipoChange();
    rdgCustosChange();
}

void TcadPlanoContasEditar::FormClose()
{
    DataSet &pc = tabelaPlano();
    if (!m_confirmado && pc.isEditing()) pc.cancel();
    qryContas->close();
    TmstMaster::FormClose();
}

void TcadPlanoContasEditar::rdgTipoChange()
{
    const bool analitica = tabelaPlano()[QStringLiteral("TP_CONTA")].asString() == QLatin1String("A");
    rdgCustos->setEnabled(analitica);
    if (!analitica) {
        cmbContaRateio->setEnabled(false);
        cmbContaCalculo->setEnabled(false);
        edtPercentual->setEnabled(false);
    } else {
        rdgCustosChange();
    }
}

void TcadPlanoContasEditar::rdgCustosChange()
{
    const QString a = tabelaPlano()[QStringLiteral("TP_APROPRIACAO")].asString();
    const bool analitica = tabelaPlano()[QStringLiteral("TP_CONTA")].asString() == QLatin1String("A");
    if (a == QLatin1String("R")) {
        grpRateio->setVisible(true);
        grpCalculo->setVisible(false);
        cmbContaRateio->setEnabled(analitica);
        cmbContaCalculo->setEnabled(false);
        edtPercentual->setEnabled(false);
    } else if (a == QLatin1String("C")) {
        grpRateio->setVisible(false);
        grpCalculo->setVisible(true);
        cmbContaRateio->setEnabled(false);
        cmbContaCalculo->setEnabled(analitica);
        edtPercentual->setEnabled(analitica);
    } else {
        cmbContaRateio->setEnabled(false);
        cmbContaCalculo->setEnabled(false);
        edtPercentual->setEnabled(false);
    }
}

void TcadPlanoContasEditar::Button1Click()
{
    DataSet &pc = tabelaPlano();
    if (pc[QStringLiteral("TP_APROPRIACAO")].asString() == QLatin1String("C")
        && (pc[QStringLiteral("ID_CONTA_CALCULO")].isNull() || pc[QStringLiteral("ID_CONTA_CALCULO")].asInteger() == 0)) {
        Dialogs::warning(QStringLiteral("Selecione a Conta para Cálculo."));
        cmbContaCalculo->setFocus();
        Abort();
    }
    ConferirClassificacao();
    if (pc.isEditing() && !pc.post()) Abort();
    m_confirmado = true;
    accept();
}

// A classification belongs to one account.  The roots under which the
// registries keep their own accounts (clients, suppliers, bank and cash
// accounts) are shared by all of them, as their registries make them.
void TcadPlanoContasEditar::ConferirClassificacao()
{
    DataSet &pc = tabelaPlano();
    if (!pc.isEditing()) return;
    const Field &f = pc[QStringLiteral("CD_CLASSIFICACAO")];
    const QString classificacao = f.asString().trimmed();
    if (classificacao.isEmpty()) return;
    if (pc.state() != DataSetState::Insert && classificacao == f.oldValue().toString().trimmed()) return;
    Connection &c = *pc.connection();
    const QVariant raiz = c.scalar(QStringLiteral("SELECT COUNT(*) FROM ORV_CONFIGURACAO WHERE CAST(? AS VARCHAR(20)) IN "
                                                  "(CD_CONTA_CLIENTES, CD_CONTA_FORNECEDORES, CD_CONTA_CONTASBANCARIAS, "
                                                  "CD_CONTA_CONTASCAIXA)"),
                                   {classificacao});
    if (raiz.toInt() > 0) return;
    const QVariant outra = c.scalar(QStringLiteral("SELECT FIRST 1 TX_TITULO FROM ORV_PLANOCONTAS WHERE CD_CLASSIFICACAO = ? "
                                                   "AND ID_PLANOCONTA IS DISTINCT FROM ? ORDER BY ID_PLANOCONTA"),
                                    {classificacao, pc[QStringLiteral("ID_PLANOCONTA")].value()});
    if (!outra.isValid() || outra.isNull()) return;
    refuseBox(edtClassificacao,
              QStringLiteral("A classificação %1 já é da conta %2.").arg(classificacao, outra.toString().trimmed()));
    Abort();
}

void TcadPlanoContasEditar::Button2Click()
{
    DataSet &pc = tabelaPlano();
    if (pc.isEditing()) pc.cancel();
    reject();
}
