#include "cadCentrosCustoEditar.h"
#include "MontagemCadastro.h"
#include "dtmOrvanel.h"
#include "ui/DataControls.h"
#include "ui/EventGuard.h"
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace MontagemCadastro;

namespace {
DataSet &tabelaCentros() { return dtmOrvanel->tblCentrosCusto; }
}

TcadCentrosCustoEditar::TcadCentrosCustoEditar(QWidget *parent)
    : TmstMaster(QStringLiteral("cadCentrosCustoEditar"), parent)
{
    setWindowTitle(QStringLiteral("Centros de Custo"));
    DataSet *cc = &tabelaCentros();
    auto *raiz = new QVBoxLayout(pnlCorpo);

    auto *form = new QFormLayout;
    edtCodigo = editor<DBLineEdit>(pnlCorpo, cc, "CD_CENTROCUSTO", "edtCodigo");
    edtClassificacao = editor<DBLineEdit>(pnlCorpo, cc, "CD_CLASSIFICACAO", "edtClassificacao");
    edtTitulo = editor<DBLineEdit>(pnlCorpo, cc, "TX_TITULO", "edtTitulo");
    form->addRow(QStringLiteral("Código Reduzido"), edtCodigo);
    form->addRow(QStringLiteral("Classificação Contábil"), edtClassificacao);
    form->addRow(QStringLiteral("Título da Conta"), edtTitulo);
    raiz->addLayout(form);

    auto radio = [&](const char *nome, const QString &titulo, const char *campo, const QStringList &itens) {
        return escolha(pnlCorpo, cc, campo, titulo, itens, nome);
    };
    auto *linha = new QHBoxLayout;
    rdgTipo = radio("rdgTipo", QStringLiteral(" Tipo "), "TP_CONTA",
                    {QStringLiteral("Sintética\tS"), QStringLiteral("Analítica\tA")});
    rdgCustos = radio("rdgCustos", QStringLiteral(" Apropriação "), "TP_APROPRIACAO",
                      {QStringLiteral("Direta\tD"), QStringLiteral("Rateio\tR")});
    rdgSituacao = radio("rdgSituacao", QStringLiteral("Situação"), "TP_SITUACAO",
                        {QStringLiteral("Ativo\tA"), QStringLiteral("Inativo\tI")});
    linha->addWidget(rdgTipo);
    linha->addWidget(rdgCustos);
    linha->addWidget(rdgSituacao);
    auto *marcas = new QVBoxLayout;
    chkCusto = marca(pnlCorpo, cc, "TP_CUSTO", QStringLiteral("Custo"), "chkCusto");
    chkContabilizar = marca(pnlCorpo, cc, "TP_CONTABILIZAR", QStringLiteral("Contabilizar"), "chkContabilizar");
    marcas->addWidget(chkCusto);
    marcas->addWidget(chkContabilizar);
    linha->addLayout(marcas);
    raiz->addLayout(linha);

    auto conta = [&](const char *nome, const char *campo, DataSet *lista) {
        auto *c = new DBLookupCombo(pnlCorpo);
        c->setObjectName(QString::fromLatin1(nome));
        c->setDataSource(cc, QString::fromLatin1(campo));
        c->setLookup(lista, QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"));
        return c;
    };
    auto *grpCalculo = new QGroupBox(QStringLiteral(" Conta para Cálculo "), pnlCorpo);
    auto *fc = new QFormLayout(grpCalculo);
    cmbContaRateio = conta("cmbContaRateio", "ID_CONTA_RATEIO", &dtmOrvanel->tblContasReceitas);
    fc->addRow(QStringLiteral("Calcular Baseado na Conta"), cmbContaRateio);
    raiz->addWidget(grpCalculo);
    auto *grpResultado = new QGroupBox(QStringLiteral(" Conta de Resultado do Rateio "), pnlCorpo);
    auto *fr = new QFormLayout(grpResultado);
    cmbContaDespesa = conta("cmbContaDespesa", "ID_CONTA_DESPESA", &dtmOrvanel->tblContasDespesas);
    fr->addRow(QStringLiteral("Título da Conta"), cmbContaDespesa);
    raiz->addWidget(grpResultado);

    grpInformacoes = new QGroupBox(QStringLiteral(" Informações do Centro de Custo "), pnlCorpo);
    grpInformacoes->setObjectName(QStringLiteral("grpInformacoes"));
    auto *gi = new QGridLayout(grpInformacoes);
    struct Info { const char *rotulo; const char *campo; const char *mascara; };
    const Info infos[] = {
        {"Nome", "TX_NOME", nullptr},           {"Endereço", "TX_ENDERECO", nullptr},
        {"Número", "NR_NUMERO", nullptr},       {"Complemento", "TX_COMPLEMENTO", nullptr},
        {"Bairro", "TX_BAIRRO", nullptr},       {"Cidade", "TX_CIDADE", nullptr},
        {"Estado", "TX_ESTADO", nullptr},       {"CEP", "TX_CEP", "#####-###"},
        {"CNPJ", "TX_CNPJ", "##.###.###/####-##"}, {"Incrição Estadual/Municipal", "TX_IE", nullptr},
        {"Telefone", "TX_TELEFONE", nullptr},   {"E-mail", "TX_EMAIL", nullptr},
        {"Código do Município", "CD_MUNICIPIO", nullptr}, {"Percentual Encargos", "PR_ENCARGOS", nullptr},
    };
    int i = 0;
    for (const Info &info : infos) {
        DBLineEdit *e;
        if (info.mascara) {
            auto *m = new DBMaskEdit(grpInformacoes);
            m->setEditMask(QString::fromLatin1(info.mascara));
            e = m;
        } else {
            e = new DBLineEdit(grpInformacoes);
        }
        e->setObjectName(QStringLiteral("edt") + QString::fromLatin1(info.campo));
        e->setDataSource(cc, QString::fromLatin1(info.campo));
        gi->addWidget(new QLabel(QString::fromUtf8(info.rotulo), grpInformacoes), i / 2, (i % 2) * 2);
        gi->addWidget(e, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    raiz->addWidget(grpInformacoes);

    // the parent centre: kept, not shown
    cmbPai = new DBLookupCombo(pnlCorpo);
    cmbPai->setObjectName(QStringLiteral("cmbPai"));
    cmbPai->setDataSource(cc, QStringLiteral("ID_PARENT"));
    cmbPai->setLookup(&dtmOrvanel->tblCentrosCustoPai, QStringLiteral("ID_CENTROCUSTO"), QStringLiteral("TX_TITULO"));
    cmbPai->setVisible(false);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnConfirmar = new QPushButton(QStringLiteral("Confirmar"), pnlCorpo);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), pnlCorpo);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(btnConfirmar);
    botoes->addWidget(btnCancelar);
    raiz->addLayout(botoes);
    connect(btnConfirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(rdgCustos, &DBRadioGroup::itemIndexChanged, this, guarded([this] { rdgCustosChange(); }));
}

void TcadCentrosCustoEditar::showEvent(QShowEvent *e)
{
    TmstMaster::showEvent(e);
    runGuarded([this] { FormShow(); });
}

void TcadCentrosCustoEditar::FormShow()
{
    const bool sistema = tabelaCentros()[QStringLiteral("TP_ACESSO")].asString() == QLatin1String("S");
    edtTitulo->setReadOnly(sistema);
    edtTitulo->setEnabled(!sistema);
    rdgCustosChange();
}

void TcadCentrosCustoEditar::rdgCustosChange()
{
    const bool rateio = tabelaCentros()[QStringLiteral("TP_APROPRIACAO")].asString() == QLatin1String("R");
    cmbContaRateio->setEnabled(rateio);
    cmbContaDespesa->setEnabled(rateio);
}

void TcadCentrosCustoEditar::done(int resultado)
{
    m_resultado = resultado;
    TmstMaster::done(resultado);
}

bool TcadCentrosCustoEditar::FormCloseQuery()
{
    DataSet &cc = tabelaCentros();
    // a row the database refuses keeps the editor open
    if (m_resultado == Accepted && cc.isEditing() && !cc.post()) return false;
    return true;
}

void TcadCentrosCustoEditar::FormClose()
{
    DataSet &cc = tabelaCentros();
    if (cc.isEditing()) cc.cancel();
    TmstMaster::FormClose();
}
