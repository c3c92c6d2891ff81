#include "frmCobrancaIntegridade.h"
#include "dtmOrvanel.h"
#include "ui/DBGrid.h"
#include "ui/DBNavigator.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TfrmCobrancaIntegridade::TfrmCobrancaIntegridade(QWidget *parent)
    : TmstMaster(QStringLiteral("frmCobrancaIntegridade"), parent)
{
    setWindowTitle(QStringLiteral("Verificar Integridade dos Sacados"));
    resize(760, 460);
    qryClientes.setObjectName(QStringLiteral("qryClientes"));
    qryClientes.setConnection(&dtmOrvanel->conexao());
    qryClientes.setUpdateTable(QStringLiteral("ORV_CLIENTES"));
    qryClientes.setSql(QStringLiteral(
        "SELECT ID_CLIENTE, CD_CLIENTE, TX_NOME, TP_CLIENTE, TX_CPF, TX_CNPJ, TP_COB_PRINCIPAL, TX_COB_ENDERECO, "
        "TX_COB_BAIRRO, TX_COB_CIDADE, TX_COB_ESTADO, TX_COB_CEP FROM ORV_CLIENTES ORDER BY CD_CLIENTE"));

    auto *raiz = new QVBoxLayout(pnlCorpo);
    raiz->addWidget(new QLabel(QStringLiteral("Verificação de Documentos, Endereço de Cobrança e CEP inválidos."), pnlCorpo));
    auto *linha = new QHBoxLayout;
    auto *grupo = new QGroupBox(QStringLiteral(" Verificar Campos "), pnlCorpo);
    auto *lg = new QGridLayout(grupo);
    int i = 0;
    auto caixa = [&](const char *nome, const QString &texto) {
        auto *c = new QCheckBox(texto, grupo);
        c->setObjectName(QString::fromLatin1(nome));
        lg->addWidget(c, i / 4, i % 4);
        ++i;
        return c;
    };
    chkCep = caixa("chkCep", QStringLiteral("CEP"));
    chkEndereco30 = caixa("chkEndereco30", QStringLiteral("Endereço > 30"));
    chkEndereco40 = caixa("chkEndereco40", QStringLiteral("Endereço > 40"));
    chkCpf = caixa("chkCpf", QStringLiteral("CPF"));
    chkCnpj = caixa("chkCnpj", QStringLiteral("CNPJ"));
    chkBairro = caixa("chkBairro", QStringLiteral("Bairro"));
    chkCidade = caixa("chkCidade", QStringLiteral("Cidade"));
    chkEstado = caixa("chkEstado", QStringLiteral("Estado"));
    linha->addWidget(grupo, 1);
    Button1 = new QPushButton(QStringLiteral("Selecionar"), pnlCorpo);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    linha->addWidget(Button1);
    raiz->addLayout(linha);

    grdClientes = new DBGrid(pnlCorpo);
    grdClientes->setObjectName(QStringLiteral("grdClientes"));
    grdClientes->setDataSource(&qryClientes);
    grdClientes->setColumns({QStringLiteral("CD_CLIENTE"), QStringLiteral("TX_NOME"), QStringLiteral("TP_CLIENTE"),
                             QStringLiteral("TX_CPF"), QStringLiteral("TX_CNPJ"), QStringLiteral("TP_COB_PRINCIPAL"),
                             QStringLiteral("TX_COB_ENDERECO"), QStringLiteral("TX_COB_BAIRRO"),
                             QStringLiteral("TX_COB_CIDADE"), QStringLiteral("TX_COB_ESTADO"), QStringLiteral("TX_COB_CEP")},
                            {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Tip"), QStringLiteral("CPF"),
                             QStringLiteral("CNPJ"), QStringLiteral("Cob"), QStringLiteral("Endereço Cobrança"),
                             QStringLiteral("Bairro"), QStringLiteral("Cidade"), QStringLiteral("Est"), QStringLiteral("CEP")});
    raiz->addWidget(grdClientes, 1);

    navClientes = new DBNavigator(pnlCorpo);
    navClientes->setObjectName(QStringLiteral("navClientes"));
    navClientes->setDataSource(&qryClientes);
    navClientes->setVisibleButtons({NavButton::Post, NavButton::Cancel});
    for (NavButton b : {NavButton::Post, NavButton::Cancel})
        if (QToolButton *t = navClientes->button(b)) t->setEnabled(false);
    raiz->addWidget(navClientes);
}
