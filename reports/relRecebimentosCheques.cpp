#include "relRecebimentosCheques.h"
#include "LayoutListagem.h"
#include "relCheques.h"
#include "dtmSistema.h"
#include "db/Abort.h"
#include "db/Connection.h"
#include "money/Currency.h"
#include "ui/DBEdit.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace LayoutsCheques {

Report RelatorioRecebimentosCheques()
{
    Listagem::Definicao d;
    d.nome = QStringLiteral("Relatório de Recebimentos de Cheques");
    d.pipeline = QStringLiteral("Cheques");
    d.orientacao = Orientation::Landscape;
    const QString dia = QStringLiteral("dd/mm/yyyy");
    d.colunas = {
        {QStringLiteral("Cliente"), QStringLiteral("TX_CLIENTE"), 0, 55},
        {QStringLiteral("Banco"), QStringLiteral("TX_BANCO"), 56, 14},
        {QStringLiteral("Ag."), QStringLiteral("TX_AGENCIA"), 71, 12},
        {QStringLiteral("Cheque"), QStringLiteral("TX_CHEQUE"), 84, 22},
        {QStringLiteral("Valor"), QStringLiteral("VL_DOCUMENTO"), 107, 24, QStringLiteral("#,##0.00")},
        {QStringLiteral("Vencimento"), QStringLiteral("DT_VENCIMENTO"), 133, 20, dia},
        {QStringLiteral("Emitente"), QStringLiteral("TX_EMITENTE"), 154, 51},
        {QStringLiteral("Recebimento"), QStringLiteral("DT_RECEBIMENTO"), 206, 21, dia},
        {QStringLiteral("Devolução"), QStringLiteral("DT_DEVOLUCAO"), 228, 20, dia},
        {QStringLiteral("Alíneas"), QStringLiteral("TX_ALINEAS"), 249, 28},
    };
    d.rotuloTotal = QStringLiteral("Valor Total");
    d.xRotulo = 56;
    d.somasTotal = {{QStringLiteral("VL_DOCUMENTO"), 97, 34, QStringLiteral("#,0.00;-#,0.00")}};
    return Listagem::Montar(d);
}

} // namespace LayoutsCheques

TrelRecebimentosCheques::TrelRecebimentosCheques(QWidget *owner, Connection *conexao)
    : TrelPadrao(owner, QStringLiteral("relRecebimentosCheques")), pplCheques(QStringLiteral("Cheques"), &qryCheques),
      m_layout(LayoutsCheques::RelatorioRecebimentosCheques())
{
    setWindowTitle(QStringLiteral("Relatório de Recebimentos de Cheques"));
    Connection &c = conexao ? *conexao : dtmSistema->IBODatabase();
    qryCheques.setConnection(&c);
    qryCheques.setReadOnly(true);
    const auto lista = [&](const QString &sql) { return ListaLeitura(c, sql); };
    m_tblPlanoContas = lista(QStringLiteral("SELECT ID_PLANOCONTA, TX_TITULO FROM ORV_PLANOCONTAS"));
    m_tblVendedores = lista(QStringLiteral("SELECT ID_VENDEDOR, TX_NOME FROM PLM_VENDEDORES ORDER BY TX_NOME"));
    m_tblClientes = lista(QStringLiteral("SELECT ID_PLANOCONTA, TX_NOME FROM ORV_CLIENTES WHERE ID_PLANOCONTA IS NOT NULL ORDER BY TX_NOME"));
    m_tblAlineas = lista(QStringLiteral("SELECT ID_ALINEA, CD_ALINEA, TX_DESCRICAO FROM ORV_ALINEAS ORDER BY CD_ALINEA"));
    // The seller of the payer's client (nothing when there is no such client or seller).
    m_tblVendedorCliente = lista(QStringLiteral("SELECT C.ID_PLANOCONTA, V.TX_NOME FROM ORV_CLIENTES C "
                                                "JOIN PLM_VENDEDORES V ON V.ID_VENDEDOR = C.ID_VENDEDOR WHERE C.ID_PLANOCONTA IS NOT NULL"));
    for (DataSet *d : {m_tblPlanoContas.get(), m_tblAlineas.get(), m_tblVendedorCliente.get()}) d->open();
    const QMetaType texto(QMetaType::QString);
    qryCheques.addLookupField(QStringLiteral("TX_CLIENTE"), texto, QStringLiteral("ID_CONTA_DEBITO"), m_tblPlanoContas.get(),
                              QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"));
    qryCheques.addLookupField(QStringLiteral("CD_ALINEA_1"), texto, QStringLiteral("ID_ALINEA_1"), m_tblAlineas.get(),
                              QStringLiteral("ID_ALINEA"), QStringLiteral("CD_ALINEA"));
    qryCheques.addLookupField(QStringLiteral("CD_ALINEA_2"), texto, QStringLiteral("ID_ALINEA_2"), m_tblAlineas.get(),
                              QStringLiteral("ID_ALINEA"), QStringLiteral("CD_ALINEA"));
    qryCheques.addLookupField(QStringLiteral("TX_VENDEDOR"), texto, QStringLiteral("ID_CONTA_DEBITO"), m_tblVendedorCliente.get(),
                              QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_NOME"));
    qryCheques.addCalculatedField(QStringLiteral("TX_ALINEAS"), texto, 30);
    qryCheques.onCalcFields = [](DataSet &d) {
        d[QStringLiteral("TX_ALINEAS")].setValue(
            TextoTitulo({d[QStringLiteral("CD_ALINEA_1")].asString(), d[QStringLiteral("CD_ALINEA_2")].asString()}));
    };

    // the filters in two columns, so the window fits a small screen
    const DuasColunas colunas = FiltrosEmDuasColunas(pnlCorpo);
    QVBoxLayout *const raiz = colunas.raiz, *const esquerda = colunas.esquerda, *const direita = colunas.direita;
    QVBoxLayout *corpo = esquerda;
    const auto par = [&](const QString &titulo, const QString &todos, DataSet *lookup, const QString &chave,
                         const QString &campo, const QString &rotulo) {
        return GrupoFiltroTodos(pnlCorpo, corpo, titulo, todos, lookup, chave, campo, rotulo, this);
    };
    filtroVendedor = par(QStringLiteral(" Vendedor "), QStringLiteral("Todos"), m_tblVendedores.get(), QStringLiteral("ID_VENDEDOR"),
                         QStringLiteral("TX_NOME"), QStringLiteral("Vendedor: "));
    filtroCliente = par(QStringLiteral(" Cliente "), QStringLiteral("Todos"), m_tblClientes.get(), QStringLiteral("ID_PLANOCONTA"),
                        QStringLiteral("TX_NOME"), QStringLiteral("Cliente: "));
    filtroAlinea = par(QStringLiteral(" Alínea "), QStringLiteral("Todas"), m_tblAlineas.get(), QStringLiteral("ID_ALINEA"),
                       QStringLiteral("TX_DESCRICAO"), QStringLiteral("Alínea: "));
    {
        auto *g = new QGroupBox(QStringLiteral(" Cheque "), pnlCorpo);
        auto *l = new QGridLayout(g);
        int i = 0;
        for (auto [rotulo, edit] : {std::pair{"Valor", &edtValor}, std::pair{"Banco", &edtBanco}, std::pair{"Agência", &edtAgencia},
                                    std::pair{"Cheque", &edtCheque}, std::pair{"Conta", &edtConta},
                                    std::pair{"Emitente", &edtEmitente}, std::pair{"Documento", &edtDocumento}}) {
            *edit = new QLineEdit(g);
            l->addWidget(new QLabel(QString::fromUtf8(rotulo), g), i / 2, (i % 2) * 2);
            l->addWidget(*edit, i / 2, (i % 2) * 2 + 1);
            ++i;
        }
        corpo->addWidget(g);
    }
    const auto datas = [&](const QString &titulo, CaixaData *&inicio, CaixaData *&fim) {
        GrupoDatas(pnlCorpo, corpo, titulo, inicio, fim);
    };
    corpo = direita;
    datas(QStringLiteral(" Devolução "), edtDevolucaoInicial, edtDevolucaoFinal);
    datas(QStringLiteral(" Vencimento "), edtVencimentoInicial, edtVencimentoFinal);
    datas(QStringLiteral(" Compensação "), edtCompensacaoInicial, edtCompensacaoFinal);
    GrupoOpcoes(pnlCorpo, corpo, QStringLiteral(" Ordem "), {&rdbOrdemVencimento, &rdbOrdemNumero},
                {QStringLiteral("Data Vencimento"), QStringLiteral("Nº do Cheque")});
    esquerda->addStretch();
    direita->addStretch();
    corpo = raiz;
    GrupoOpcoes(pnlCorpo, corpo, QStringLiteral(" Cheques "),
                {&rdbTodos, &rdbAberto, &rdbCompensados, &rdbDevolvidosPendentes, &rdbDevolvidosPagos},
                {QStringLiteral("Todos"), QStringLiteral("Em Aberto"), QStringLiteral("Compensados"),
                 QStringLiteral("Devolvidos e Pendentes"), QStringLiteral("Devolvidos e Pagos")});
    btnVisualizar = BotaoVisualizar(pnlCorpo, corpo);
    resize(840, 0);
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { runGuarded([this] { btnVisualizarClick(); }); });
}

TrelRecebimentosCheques::~TrelRecebimentosCheques() { qryCheques.close(); }

void TrelRecebimentosCheques::MontarSql(SqlRelatorio &sql)
{
    // A typed value is read before anything runs.
    std::optional<Currency> valor;
    if (!readNumberBox(edtValor, 2, NumberLimit::Any, &valor)) Abort();
    if (filtroVendedor->Ativo())
        sql.Igual(QStringLiteral(" SELECT * FROM ORV_RECEBIMENTOS WHERE TX_CHEQUE IS NOT NULL AND  ID_CONTA_DEBITO IN "
                                 "(SELECT ID_PLANOCONTA FROM ORV_CLIENTES WHERE ID_VENDEDOR = "),
                  filtroVendedor->Chave(), QStringLiteral(")"));
    else
        sql.Texto(QStringLiteral(" SELECT * FROM ORV_RECEBIMENTOS WHERE TX_CHEQUE IS NOT NULL "));
    if (filtroCliente->Ativo()) sql.Igual(QStringLiteral(" AND ORV_RECEBIMENTOS.ID_CONTA_DEBITO = "), filtroCliente->Chave());
    if (valor) sql.Igual(QStringLiteral(" AND ORV_RECEBIMENTOS.VL_DOCUMENTO = "), valor->roundedToCents().toDouble());
    const std::pair<QLineEdit *, const char *> prefixos[] = {
        {edtBanco, "TX_BANCO"}, {edtAgencia, "TX_AGENCIA"}, {edtCheque, "TX_CHEQUE"},
        {edtConta, "TX_CONTA"}, {edtEmitente, "TX_EMITENTE"}, {edtDocumento, "TX_DOCUMENTO"}};
    for (const auto &[e, coluna] : prefixos)
        if (!e->text().isEmpty())
            sql.Igual(QStringLiteral(" AND ORV_RECEBIMENTOS.%1 LIKE ").arg(QString::fromLatin1(coluna)),
                      EscaparLike(e->text()) + QLatin1Char('%'), QStringLiteral(" ESCAPE '\\'"));
    if (filtroAlinea->Ativo()) {
        sql.Igual(QStringLiteral(" AND (ORV_RECEBIMENTOS.ID_ALINEA_1 = "), filtroAlinea->Chave());
        sql.Igual(QStringLiteral(" OR ORV_RECEBIMENTOS.ID_ALINEA_2 = "), filtroAlinea->Chave(), QStringLiteral(")"));
    }
    const std::pair<CaixaData *, CaixaData *> pares[] = {{edtDevolucaoInicial, edtDevolucaoFinal},
                                                         {edtVencimentoInicial, edtVencimentoFinal},
                                                         {edtCompensacaoInicial, edtCompensacaoFinal}};
    const char *const colunas[] = {"ORV_RECEBIMENTOS.DT_DEVOLUCAO", "ORV_RECEBIMENTOS.DT_VENCIMENTO", "ORV_RECEBIMENTOS.DT_COMPENSACAO"};
    for (int i = 0; i < 3; ++i)
        sql.Periodo(QString::fromLatin1(colunas[i]), pares[i].first->Data(), FimPar(pares[i].first->Data(), pares[i].second->Data()));
    if (rdbAberto->isChecked())
        sql.Texto(QStringLiteral(" AND ORV_RECEBIMENTOS.DT_RECEBIMENTO IS NULL AND ORV_RECEBIMENTOS.DT_DEVOLUCAO IS NULL "));
    else if (rdbCompensados->isChecked())
        sql.Texto(QStringLiteral(" AND ORV_RECEBIMENTOS.ID_ALINEA_1 IS NULL AND ORV_RECEBIMENTOS.ID_ALINEA_2 IS NULL "));
    else if (rdbDevolvidosPendentes->isChecked())
        sql.Texto(QStringLiteral(" AND ORV_RECEBIMENTOS.DT_DEVOLUCAO IS NOT NULL AND ORV_RECEBIMENTOS.DT_RECEBIMENTO IS NULL "));
    else if (rdbDevolvidosPagos->isChecked())
        sql.Texto(QStringLiteral(" AND ORV_RECEBIMENTOS.DT_DEVOLUCAO IS NOT NULL AND ORV_RECEBIMENTOS.DT_RECEBIMENTO IS NOT NULL "));
    sql.Texto(rdbOrdemVencimento->isChecked() ? QStringLiteral(" ORDER BY ORV_RECEBIMENTOS.DT_VENCIMENTO")
                                              : QStringLiteral(" ORDER BY ORV_RECEBIMENTOS.TX_CHEQUE"));
}

void TrelRecebimentosCheques::MontarTextos()
{
    Titulo = filtroCliente->Rotulo();
    Periodo.clear();
}
