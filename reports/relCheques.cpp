#include "relCheques.h"
#include "LayoutListagem.h"
#include "Relogio.h"
#include "dtmSistema.h"
#include "db/Abort.h"
#include "db/Connection.h"
#include "ui/DBEdit.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace LayoutsCheques {

Report RelatorioCheques()
{
    const QString total = QStringLiteral("#,0.00;-#,0.00");
    Listagem::Definicao d;
    d.nome = QStringLiteral("Relatório de Cheques");
    d.pipeline = QStringLiteral("Cheques");
    d.campoGrupo = QStringLiteral("ID_CONTABANCARIA");
    d.campoCabecalhoGrupo = QStringLiteral("TX_CONTABANCARIA");
    d.colunas = {
        {QStringLiteral("Número"), QStringLiteral("CD_CHEQUE"), 0, 20},
        {QStringLiteral("Favorecido"), QStringLiteral("TX_NOMINAL"), 22, 70},
        {QStringLiteral("Emissão"), QStringLiteral("DT_EMISSAO"), 94, 20, QStringLiteral("dd/mm/yyyy")},
        {QStringLiteral("Vencimento"), QStringLiteral("DT_VENCIMENTO"), 116, 20, QStringLiteral("dd/mm/yyyy")},
        {QStringLiteral("Valor"), QStringLiteral("VL_CHEQUE"), 138, 28, QStringLiteral("#,##0.00")},
        {QStringLiteral("Situação"), QStringLiteral("TX_SITUACAO"), 170, 20},
    };
    d.rotuloSubtotal = QStringLiteral("Valor Total");
    d.rotuloTotal = QStringLiteral("Valor Total");
    d.xRotulo = 94;
    d.somasGrupo = {{QStringLiteral("VL_CHEQUE"), 128, 38, total}};
    d.somasTotal = d.somasGrupo;
    return Listagem::Montar(d);
}

} // namespace LayoutsCheques

QDate FimPar(const QDate &inicio, const QDate &fim)
{
    if (fim.isValid()) return fim;
    return inicio.isValid() ? Relogio::Hoje() : QDate();
}

TrelCheques::TrelCheques(QWidget *owner, Connection *conexao)
    : TrelPadrao(owner, QStringLiteral("relCheques")), pplCheques(QStringLiteral("Cheques"), &qryCheques),
      m_layout(LayoutsCheques::RelatorioCheques())
{
    setWindowTitle(QStringLiteral("Relatório de Cheques"));
    Connection &c = conexao ? *conexao : dtmSistema->IBODatabase();
    qryCheques.setConnection(&c);
    qryCheques.setReadOnly(true);
    m_tblContas = std::make_unique<DataSet>(&c);
    m_tblContas->setSql(QStringLiteral("SELECT ID_CONTABANCARIA, TX_DESCRICAO FROM ORV_CONTASBANCARIAS ORDER BY TX_DESCRICAO"));
    m_tblContas->open();
    qryCheques.addLookupField(QStringLiteral("TX_CONTABANCARIA"), QMetaType(QMetaType::QString), QStringLiteral("ID_CONTABANCARIA"),
                              m_tblContas.get(), QStringLiteral("ID_CONTABANCARIA"), QStringLiteral("TX_DESCRICAO"));
    qryCheques.addCalculatedField(QStringLiteral("TX_SITUACAO"), QMetaType(QMetaType::QString), 20);
    qryCheques.onCalcFields = [](DataSet &d) {
        const QString s = d[QStringLiteral("TP_SITUACAO")].asString();
        d[QStringLiteral("TX_SITUACAO")].setValue(s == QLatin1String("X")   ? QStringLiteral("Cancelado")
                                                  : s == QLatin1String("E") ? QStringLiteral("Emitido")
                                                                            : QString());
    };

    auto *corpo = new QVBoxLayout(pnlCorpo);
    filtroContaBancaria = GrupoFiltroTodos(pnlCorpo, corpo, QStringLiteral(" Conta Bancária "), QStringLiteral("Todas"),
                                           m_tblContas.get(), QStringLiteral("ID_CONTABANCARIA"),
                                           QStringLiteral("TX_DESCRICAO"), QStringLiteral("Conta Bancária: "), this);
    GrupoOpcoes(pnlCorpo, corpo, QStringLiteral(" Situação "), {&rdbTodos, &rdbAguardando, &rdbCompensados, &rdbCancelados},
                {QStringLiteral("Todos"), QStringLiteral("Aguardando"), QStringLiteral("Compensados"), QStringLiteral("Cancelados")});
    {
        auto *g = new QGroupBox(QStringLiteral(" Cheque "), pnlCorpo);
        auto *l = new QHBoxLayout(g);
        edtCheque = new QLineEdit(g);
        edtCheque->setObjectName(QStringLiteral("edtCheque"));
        // a number longer than the column is refused naming the box, never cut
        edtCheque->setAccessibleName(QStringLiteral("Cheque"));
        l->addWidget(edtCheque);
        l->addStretch();
        corpo->addWidget(g);
    }
    GrupoDatas(pnlCorpo, corpo, QStringLiteral(" Emissão "), edtEmissaoInicial, edtEmissaoFinal);
    GrupoDatas(pnlCorpo, corpo, QStringLiteral(" Vencimento "), edtVencimentoInicial, edtVencimentoFinal);
    GrupoDatas(pnlCorpo, corpo, QStringLiteral(" Compensação "), edtCompensacaoInicial, edtCompensacaoFinal);
    GrupoOpcoes(pnlCorpo, corpo, QStringLiteral(" Ordem "), {&rdbOrdemNumero, &rdbOrdemVencimento},
                {QStringLiteral("Nº do Cheque"), QStringLiteral("Data Vencimento")});
    GrupoOpcoes(pnlCorpo, corpo, QStringLiteral(" Tipo "), {&rdbSintetico, &rdbAnalitico},
                {QStringLiteral("Sintético"), QStringLiteral("Analítico")});
    btnVisualizar = BotaoVisualizar(pnlCorpo, corpo);
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { btnVisualizarClick(); });
}

TrelCheques::~TrelCheques() { qryCheques.close(); }

void TrelCheques::MontarSql(SqlRelatorio &sql)
{
    sql.Texto(QStringLiteral(" SELECT * FROM ORV_CHEQUES  WHERE 1 = 1 "));
    if (rdbAguardando->isChecked()) sql.Texto(QStringLiteral(" AND TP_SITUACAO = 'A' "));
    else if (rdbCompensados->isChecked()) sql.Texto(QStringLiteral(" AND TP_SITUACAO = 'C' "));
    else if (rdbCancelados->isChecked()) sql.Texto(QStringLiteral(" AND TP_SITUACAO = 'X' "));
    if (filtroContaBancaria->Ativo())
        sql.Igual(QStringLiteral(" AND ORV_CHEQUES.ID_CONTABANCARIA = "), filtroContaBancaria->Chave());
    if (!confirmTextFits(edtCheque, columnWidth(*qryCheques.connection(), QStringLiteral("ORV_CHEQUES"),
                                                QStringLiteral("CD_CHEQUE"))))
        Abort();
    if (!edtCheque->text().trimmed().isEmpty())
        sql.Igual(QStringLiteral(" AND ORV_CHEQUES.CD_CHEQUE = "), edtCheque->text().trimmed());
    const std::pair<CaixaData *, CaixaData *> pares[] = {{edtEmissaoInicial, edtEmissaoFinal},
                                                         {edtVencimentoInicial, edtVencimentoFinal},
                                                         {edtCompensacaoInicial, edtCompensacaoFinal}};
    const char *const colunas[] = {"ORV_CHEQUES.DT_EMISSAO", "ORV_CHEQUES.DT_VENCIMENTO", "ORV_CHEQUES.DT_COMPENSACAO"};
    for (int i = 0; i < 3; ++i)
        sql.Periodo(QString::fromLatin1(colunas[i]), pares[i].first->Data(), FimPar(pares[i].first->Data(), pares[i].second->Data()));
    sql.Texto(rdbOrdemNumero->isChecked() ? QStringLiteral(" ORDER BY ORV_CHEQUES.ID_CONTABANCARIA, ORV_CHEQUES.CD_CHEQUE")
                                          : QStringLiteral(" ORDER BY ORV_CHEQUES.ID_CONTABANCARIA, ORV_CHEQUES.DT_VENCIMENTO"));
}

void TrelCheques::MontarTextos()
{
    Titulo = filtroContaBancaria->Ativo() ? filtroContaBancaria->Rotulo() : QStringLiteral("Conta Bancária: Todas");
    Periodo.clear();
}
