#include "cadAssinantesBaixa.h"
#include "Encargos.h"
#include "db/Atalhos.h"
#include "Direitos.h"
#include "ChavesCarimbos.h"
#include "FuncoesGerais.h"
#include "ImpressoraTexto.h"
#include "text/TextoImpressora.h"
#include "Relogio.h"
#include "cadAssinantesTroco.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Query.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "dtmTembrin.h"
#include "text/Cp1252.h"
#include "ui/DBDateEdit.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupCombo.h"
#include "ui/Dialogs.h"
#include "ui/StatusBar.h"
#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString Sim = QStringLiteral("S");

using Atalhos::f;

QString valorTexto(Currency v)
{
    return formatValue(v.toDouble(), QStringLiteral("###,##0.00"));
}
}

TcadAssinantesBaixa::TcadAssinantesBaixa(int idRecebimento, QWidget *parent, const QDate &dataRecebimento)
    : TmstMaster(QStringLiteral("cadAssinantesBaixa"), parent), m_titulo(dtmOrvanel->tblRecebimentos),
      m_impressora(&ImpressoraArquivo::Padrao())
{
    setWindowTitle(QStringLiteral("Baixa de Recebimentos"));

    // the shared list narrowed to this receivable; put back on close.  A
    // caller that left this receivable in edit hands its pending values over.
    QVariantMap pendentes;
    if (m_titulo.state() == DataSetState::Edit && m_titulo[f("ID_RECEBIMENTO")].asInteger() == idRecebimento) {
        for (int i = 0; i < m_titulo.fieldCount(); ++i) {
            const Field &campo = m_titulo.field(i);
            if (campo.kind() == FieldKind::Data && campo.isWritable() && campo.value() != campo.oldValue())
                pendentes.insert(campo.name(), campo.value());
        }
        m_titulo.cancel();
    }
    if (m_titulo.isEditing()) m_titulo.checkBrowseMode();
    m_sqlAnterior = m_titulo.sql();
    m_ativoAnterior = m_titulo.isActive();
    m_filtradoAnterior = m_titulo.isFiltered();
    if (m_ativoAnterior && !m_titulo.isEmpty()) m_chaveAnterior = m_titulo[f("ID_RECEBIMENTO")].value();
    m_titulo.close();
    m_titulo.setFiltered(false);
    m_titulo.setSql(QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS WHERE ID_RECEBIMENTO = :ID_RECEBIMENTO"));
    m_titulo.setParam(QStringLiteral("ID_RECEBIMENTO"), idRecebimento);
    m_carregado = m_titulo.open() && !m_titulo.isEmpty() && m_titulo.edit();
    if (m_carregado)
        for (auto it = pendentes.cbegin(); it != pendentes.cend(); ++it) m_titulo[it.key()].setValue(it.value());

    for (DataSet *d : {&dtmOrvanel->tblContasReceitas, &dtmOrvanel->tblContasCorrente, &dtmOrvanel->tblFormasRecebimento})
        if (!d->isActive()) d->open();

    montar();
    if (!m_carregado) {
        Dialogs::warning(QStringLiteral("Recebimento não encontrado."));
        pnlCampos->setEnabled(false);
        atualizarBotoes();
        return;
    }
    if (dataRecebimento.isValid() && m_titulo[f("DT_RECEBIMENTO")].isNull())
        m_titulo[f("DT_RECEBIMENTO")].setAsDate(dataRecebimento);
    aoMostrar();
}

TcadAssinantesBaixa::~TcadAssinantesBaixa()
{
    restaurarLista();
}

// ---- layout ----------------------------------------------------------------------------------

void TcadAssinantesBaixa::montar()
{
    auto *menu = new QMenuBar(this);
    QMenu *opcoes = menu->addMenu(QStringLiteral("Opções"));
    mnuCalculoProporcional = opcoes->addAction(QStringLiteral("Cálculo Proporcional"));
    mnuCalculoProporcional->setObjectName(QStringLiteral("mnuCalculoProporcional"));
    mnuSenhaAutorizacao = opcoes->addAction(QStringLiteral("Senha de Autorização"));
    mnuSenhaAutorizacao->setObjectName(QStringLiteral("mnuSenhaAutorizacao"));
    layoutPrincipal->setMenuBar(menu);

    auto *corpo = new QVBoxLayout(pnlCorpo);
    pnlCampos = new QWidget(pnlCorpo);
    pnlCampos->setObjectName(QStringLiteral("pnlCampos"));
    corpo->addWidget(pnlCampos);
    auto *g = new QGridLayout(pnlCampos);
    int linha = 0;
    const auto rotulo = [&](const QString &texto, int l, int c) { g->addWidget(new QLabel(texto, pnlCampos), l, c); };
    const auto moeda = [&](const char *nome, const char *campo) {
        auto *e = new DBCurrencyEdit(pnlCampos);
        e->setObjectName(f(nome));
        e->setDataSource(&m_titulo, f(campo));
        return e;
    };
    const auto data = [&](const char *nome, const char *campo) {
        auto *e = new DBDateEdit(pnlCampos);
        e->setObjectName(f(nome));
        e->setDataSource(&m_titulo, f(campo));
        return e;
    };
    const auto texto = [&](const char *nome, const char *campo, QWidget *dono) {
        auto *e = new DBLineEdit(dono);
        e->setObjectName(f(nome));
        e->setDataSource(&m_titulo, f(campo));
        return e;
    };
    const auto pesquisa = [&](const char *nome, const char *campo, DataSet &lista, const char *chave, const char *mostra) {
        auto *c = new DBLookupCombo(pnlCampos);
        c->setObjectName(f(nome));
        c->setDataSource(&m_titulo, f(campo));
        c->setLookup(&lista, f(chave), f(mostra));
        return c;
    };

    rotulo(QStringLiteral("Data Vencimento"), linha, 0);
    rotulo(QStringLiteral("Documento "), linha, 1);
    rotulo(QStringLiteral("Valor Documento"), linha, 2);
    ++linha;
    edtDataVencimento = data("edtDataVencimento", "DT_VENCIMENTO");
    edtDocumento = texto("edtDocumento", "CD_CREDITO", pnlCampos);
    edtValorDocumento = moeda("edtValorDocumento", "VL_DOCUMENTO");
    g->addWidget(edtDataVencimento, linha, 0);
    g->addWidget(edtDocumento, linha, 1);
    g->addWidget(edtValorDocumento, linha, 2);
    ++linha;
    rotulo(QStringLiteral("Valor Desconto"), linha, 0);
    rotulo(QStringLiteral("Valor Multa"), linha, 1);
    rotulo(QStringLiteral("Valor Juros"), linha, 2);
    ++linha;
    edtValorDesconto = moeda("edtValorDesconto", "VL_DESCONTO");
    edtValorMulta = moeda("edtValorMulta", "VL_MULTA");
    edtValorJuros = moeda("edtValorJuros", "VL_JUROS");
    g->addWidget(edtValorDesconto, linha, 0);
    g->addWidget(edtValorMulta, linha, 1);
    g->addWidget(edtValorJuros, linha, 2);
    ++linha;
    rotulo(QStringLiteral("Data Recebimento"), linha, 0);
    rotulo(QStringLiteral("Valor Devido"), linha, 2);
    ++linha;
    edtDataRecebimento = data("edtDataRecebimento", "DT_RECEBIMENTO");
    edtValorDevido = moeda("edtValorDevido", "VL_RECEBIMENTO");
    g->addWidget(edtDataRecebimento, linha, 0);
    g->addWidget(edtValorDevido, linha, 2);
    ++linha;
    rotulo(QStringLiteral("Conta de Receita"), linha, 0);
    ++linha;
    cboContaReceita = pesquisa("cboContaReceita", "ID_CONTA_RECEITA", dtmOrvanel->tblContasReceitas, "ID_PLANOCONTA", "TX_TITULO");
    g->addWidget(cboContaReceita, linha, 0, 1, 3);
    ++linha;
    rotulo(QStringLiteral("Conta de Recebimento"), linha, 0);
    ++linha;
    cboContaRecebimento =
        pesquisa("cboContaRecebimento", "ID_CONTA_CREDITO", dtmOrvanel->tblContasCorrente, "ID_PLANOCONTA", "TX_TITULO");
    g->addWidget(cboContaRecebimento, linha, 0, 1, 3);
    ++linha;
    rotulo(QStringLiteral("Forma de Recebimento"), linha, 0);
    rotulo(QStringLiteral("Valor Recebido"), linha, 2);
    ++linha;
    DataSet &formas = dtmOrvanel->tblFormasRecebimento;
    cboForma1 = pesquisa("cboForma1", "ID_FORMA_CREDITO", formas, "ID_FORMARECEBIMENTO", "TX_DESCRICAO");
    cboForma2 = pesquisa("cboForma2", "ID_FORMA_CREDITO_2", formas, "ID_FORMARECEBIMENTO", "TX_DESCRICAO");
    cboForma3 = pesquisa("cboForma3", "ID_FORMA_CREDITO_3", formas, "ID_FORMARECEBIMENTO", "TX_DESCRICAO");
    edtValor1 = moeda("edtValor1", "VL_FORMA_1");
    edtValor2 = moeda("edtValor2", "VL_FORMA_2");
    edtValor3 = moeda("edtValor3", "VL_FORMA_3");
    for (auto [forma, valor] : {std::pair{cboForma1, edtValor1}, {cboForma2, edtValor2}, {cboForma3, edtValor3}}) {
        g->addWidget(forma, linha, 0, 1, 2);
        g->addWidget(valor, linha, 2);
        ++linha;
    }
    rotulo(QStringLiteral("Descrição"), linha, 0);
    rotulo(QStringLiteral("Referência"), linha, 1);
    rotulo(QStringLiteral("Recibo"), linha, 2);
    ++linha;
    edtDescricao = texto("edtDescricao", "TX_DESCRICAO", pnlCampos);
    edtReferencia = texto("edtReferencia", "TX_REFERENCIA", pnlCampos);
    edtRecibo = texto("edtRecibo", "CD_RECIBO", pnlCampos);
    g->addWidget(edtDescricao, linha, 0);
    g->addWidget(edtReferencia, linha, 1);
    g->addWidget(edtRecibo, linha, 2);
    ++linha;

    grpCheque = new QGroupBox(QStringLiteral(" Cheque "), pnlCampos);
    auto *gc = new QGridLayout(grpCheque);
    edtBanco = texto("edtBanco", "TX_BANCO", grpCheque);
    edtAgencia = texto("edtAgencia", "TX_AGENCIA", grpCheque);
    edtConta = texto("edtConta", "TX_CONTA", grpCheque);
    edtCheque = texto("edtCheque", "TX_CHEQUE", grpCheque);
    edtEmitente = texto("edtEmitente", "TX_EMITENTE", grpCheque);
    edtDataCompensacao = new DBDateEdit(grpCheque);
    edtDataCompensacao->setObjectName(QStringLiteral("edtDataCompensacao"));
    edtDataCompensacao->setDataSource(&m_titulo, QStringLiteral("DT_COMPENSACAO"));
    int coluna = 0;
    for (auto [titulo, w] : {std::pair<const char *, QWidget *>{"Banco", edtBanco}, {"Ag", edtAgencia}, {"Conta", edtConta},
                             {"Cheque", edtCheque}, {"Emitente", edtEmitente}, {"Data Compensação", edtDataCompensacao}}) {
        gc->addWidget(new QLabel(QString::fromUtf8(titulo), grpCheque), 0, coluna);
        gc->addWidget(w, 1, coluna++);
    }
    g->addWidget(grpCheque, linha, 0, 1, 3);

    auto *botoes = new QHBoxLayout;
    const auto botao = [&](const char *nome, const QString &rotuloBotao) {
        auto *b = new QPushButton(rotuloBotao, pnlCorpo);
        b->setObjectName(f(nome));
        botoes->addWidget(b);
        return b;
    };
    btnTroco = botao("btnTroco", QStringLiteral("Troco"));
    botoes->addStretch();
    btnConfirmar = botao("btnConfirmar", QStringLiteral("Confirmar"));
    btnCancelar = botao("btnCancelar", QStringLiteral("Cancelar"));
    btnFechar = botao("btnFechar", QStringLiteral("Fechar"));
    corpo->addLayout(botoes);

    connect(btnConfirmar, &QPushButton::clicked, this, [this] {
        if (ValidarBaixaAssinante()) accept();
    });
    connect(btnCancelar, &QPushButton::clicked, this, [this] {
        if (m_titulo.isEditing()) m_titulo.cancel();
        reject();
    });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnTroco, &QPushButton::clicked, this, &TcadAssinantesBaixa::Troco);
    connect(mnuCalculoProporcional, &QAction::triggered, this, &TcadAssinantesBaixa::CalculoProporcional);
    // an amount typed that does not read as one is refused, never taken as zero
    for (DBCurrencyEdit *e : {edtValorDocumento, edtValorDesconto, edtValorMulta, edtValorJuros, edtValor1, edtValor2, edtValor3}) {
        connect(e, &QLineEdit::textEdited, this, [this, e](const QString &texto) { m_digitado[e] = texto; });
        connect(e, &DBLineEdit::exited, this, [this, e] {
            const QString texto = m_digitado.take(e).trimmed();
            if (texto.isEmpty() || readTypedNumber(texto, e->decimals()).ok()) return;
            refuseBox(e, QStringLiteral("Valor inválido: \"%1\".").arg(texto));
        });
    }
    connect(edtValor1, &DBLineEdit::exited, this, &TcadAssinantesBaixa::edtValor1Exit);
    connect(edtRecibo, &DBLineEdit::exited, this, &TcadAssinantesBaixa::edtValor1Exit);
    connect(edtValor2, &DBLineEdit::exited, this, &TcadAssinantesBaixa::edtValor2Exit);
    connect(cboContaRecebimento, &DBLookupCombo::valueChanged, this, &TcadAssinantesBaixa::mostrarImpressora);
    // the amount due follows the boxes that make it
    connect(&m_titulo, &DataSet::fieldChanged, this, [this](int indice) {
        static const QStringList campos{f("VL_MULTA"), f("VL_JUROS"), f("VL_DESCONTO"), f("TX_DESCRICAO"), f("TX_REFERENCIA")};
        if (indice >= 0 && indice < m_titulo.fieldCount() && campos.contains(m_titulo.field(indice).name()))
            recalcularDevido();
    });
    stbStatus->setPanelCount(1);
}

void TcadAssinantesBaixa::somenteLeitura(QWidget *w, bool sim)
{
    if (auto *e = qobject_cast<DBLineEdit *>(w)) e->setReadOnly(sim);
    else if (auto *c = qobject_cast<DBLookupCombo *>(w)) c->setReadOnly(sim);
    // read-only boxes are painted in the button colour and leave the tab order
    QPalette p = w->palette();
    p.setColor(QPalette::Base, w->palette().color(sim ? QPalette::Button : QPalette::Window));
    w->setPalette(p);
    w->setFocusPolicy(sim ? Qt::NoFocus : Qt::StrongFocus);
}

bool TcadAssinantesBaixa::temAcesso(const char *codigo) const
{
    return !dtmSistema || dtmSistema->TemAcesso(QString::fromLatin1(codigo));
}

void TcadAssinantesBaixa::atualizarBotoes()
{
    const bool ativo = pnlCampos->isEnabled();
    btnConfirmar->setVisible(ativo);
    btnCancelar->setVisible(ativo);
    btnFechar->setVisible(!ativo);
}

void TcadAssinantesBaixa::aoMostrar()
{
    atualizarBotoes();
    for (QWidget *w : {static_cast<QWidget *>(edtDataVencimento), static_cast<QWidget *>(edtDocumento),
                       static_cast<QWidget *>(edtValorDocumento), static_cast<QWidget *>(edtDataRecebimento),
                       static_cast<QWidget *>(edtValorDevido)})
        somenteLeitura(w, true);

    if (!m_titulo[f("DT_RECEBIMENTO")].isNull()) {
        edtValorDesconto->setDataSource(&m_titulo, QStringLiteral("VL_DESCONTO"));
        cboContaReceita->setFocus();
    } else {
        for (QWidget *w : {static_cast<QWidget *>(edtDataVencimento), static_cast<QWidget *>(edtValorDocumento),
                           static_cast<QWidget *>(edtDocumento), static_cast<QWidget *>(cboContaRecebimento)})
            somenteLeitura(w, false);
        edtValorDesconto->setDataSource(&m_titulo, QStringLiteral("VL_BOLETO_DESCONTO_FIXO"));
        somenteLeitura(edtValorDesconto, false);
        for (QWidget *w : {static_cast<QWidget *>(edtValorMulta), static_cast<QWidget *>(edtValorJuros),
                           static_cast<QWidget *>(cboForma1), static_cast<QWidget *>(cboForma2),
                           static_cast<QWidget *>(cboForma3), static_cast<QWidget *>(edtValor1),
                           static_cast<QWidget *>(edtValor2), static_cast<QWidget *>(edtValor3)})
            somenteLeitura(w, true);
        edtDataVencimento->setFocus();
    }
    if (temAcesso("TBN.01.01.29"))
        for (QWidget *w : {static_cast<QWidget *>(edtDataRecebimento), static_cast<QWidget *>(edtValorJuros),
                           static_cast<QWidget *>(edtValorMulta), static_cast<QWidget *>(edtValorDesconto)})
            somenteLeitura(w, false);

    // a caller that left the amount due empty gets it from what the title
    // stores: its fine, interest, discount and bank fee on the settlement day
    if (!m_titulo[f("DT_RECEBIMENTO")].isNull() && m_titulo[f("VL_RECEBIMENTO")].asCurrency().isZero()) {
        if (!m_titulo.isEditing()) m_titulo.edit();
        AplicarEncargos(m_titulo, TipoTitulo::Recebimento);
    }
    m_titulo[f("VL_FORMA_1")].setValue(m_titulo[f("VL_RECEBIMENTO")].value());
    mostrarImpressora();
    cboContaRecebimento->setEnabled(temAcesso("TBN.01.01.20.01"));
}

void TcadAssinantesBaixa::mostrarImpressora()
{
    stbStatus->setPanelText(0, caixa().impressora);
}

QString TcadAssinantesBaixa::CaminhoImpressora() const
{
    return caixa().impressora;
}

TcadAssinantesBaixa::Caixa TcadAssinantesBaixa::caixa() const
{
    Caixa c;
    if (!m_titulo.isActive()) return c;
    const QVariant conta = m_titulo[f("ID_CONTA_CREDITO")].value();
    if (conta.isNull()) return c;
    Query q(*m_titulo.connection());
    if (q.exec(QStringLiteral("SELECT FIRST 1 TX_IMPRESSORA, NR_AVANCO, TP_CORTAR FROM ORV_CONTASCAIXA "
                              "WHERE ID_PLANOCONTA = ? ORDER BY ID_CONTACAIXA"),
               {conta})
        && q.next()) {
        c.impressora = q.value(0).toString().trimmed();
        c.avanco = qMax(0, q.value(1).toInt());
        c.cortar = q.value(2).toString() == Sim;
    }
    return c;
}

// ---- amounts -------------------------------------------------------------------------------------

void TcadAssinantesBaixa::recalcularDevido()
{
    if (m_recalculando || !m_titulo.isActive() || m_titulo[f("DT_RECEBIMENTO")].isNull()) return;
    m_recalculando = true;
    if (!m_titulo.isEditing()) m_titulo.edit();
    const Currency devido = m_titulo[f("VL_MULTA")].asCurrency() + m_titulo[f("VL_DOCUMENTO")].asCurrency()
                            + m_titulo[f("VL_JUROS")].asCurrency() + m_titulo[f("VL_BOLETO_TAXA")].asCurrency()
                            - m_titulo[f("VL_DESCONTO")].asCurrency();
    m_titulo[f("VL_RECEBIMENTO")].setAsCurrency(ArredondarValor(devido));
    m_recalculando = false;
}

void TcadAssinantesBaixa::edtValor1Exit()
{
    if (!m_titulo.isEditing()) return;
    m_titulo[f("VL_FORMA_2")].setAsCurrency(
        ArredondarValor(m_titulo[f("VL_RECEBIMENTO")].asCurrency() - m_titulo[f("VL_FORMA_1")].asCurrency()));
}

void TcadAssinantesBaixa::edtValor2Exit()
{
    if (!m_titulo.isEditing()) return;
    m_titulo[f("VL_FORMA_3")].setAsCurrency(ArredondarValor(
        m_titulo[f("VL_RECEBIMENTO")].asCurrency()
        - (m_titulo[f("VL_FORMA_1")].asCurrency() + m_titulo[f("VL_FORMA_2")].asCurrency())));
}

void TcadAssinantesBaixa::CalculoProporcional()
{
    // a count of days, read as every number is read: a whole number from 1
    const std::optional<qint64> lido = readWholeNumberPrompt(QStringLiteral("Cálculo Proporcional"),
                                                             QStringLiteral("Número de Dias"), QStringLiteral("0"), 1);
    if (!lido) return;
    const int dias = int(std::min<qint64>(*lido, 100000));
    if (!m_titulo.isEditing() && !m_titulo.edit()) return;
    m_titulo[f("VL_DOCUMENTO")].setAsCurrency(m_titulo[f("VL_DOCUMENTO")].asCurrency() / 30 * dias);
}

void TcadAssinantesBaixa::Troco()
{
    auto *troco = new TcadAssinantesTroco(m_titulo[f("VL_RECEBIMENTO")].asCurrency(), this);
    troco->exec();
}

// ---- confirmation ---------------------------------------------------------------------------------

bool TcadAssinantesBaixa::ValidarBaixaAssinante()
{
    if (!m_carregado) return false;
    if (!Direitos::Permitir(Direitos::Acao::BaixarRecebimento)) return false;
    if (m_titulo[f("ID_CONTA_RECEITA")].isNull()) {
        Dialogs::information(QStringLiteral("Selecione a Conta de Receita"));
        cboContaReceita->setFocus();
        return false;
    }
    const Currency v1 = m_titulo[f("VL_FORMA_1")].asCurrency(), v2 = m_titulo[f("VL_FORMA_2")].asCurrency(),
                   v3 = m_titulo[f("VL_FORMA_3")].asCurrency();
    const Currency soma = v1 + v2 + v3;
    if (soma > Currency()) {
        if (m_titulo[f("ID_CONTA_CREDITO")].isNull()) {
            Dialogs::information(QStringLiteral("Selecione a Conta de Caixa"));
            cboContaRecebimento->setFocus();
            return false;
        }
        const struct {
            const char *forma;
            Currency valor;
            DBLookupCombo *caixa;
        } formas[] = {{"ID_FORMA_CREDITO", v1, cboForma1}, {"ID_FORMA_CREDITO_2", v2, cboForma2}, {"ID_FORMA_CREDITO_3", v3, cboForma3}};
        for (int i = 0; i < 3; ++i)
            if (m_titulo[f(formas[i].forma)].isNull() && formas[i].valor > Currency()) {
                Dialogs::information(QStringLiteral("Selecione a Forma de Pagamento %1").arg(i + 1));
                formas[i].caixa->setFocus();
                return false;
            }
        const Currency devido = m_titulo[f("VL_RECEBIMENTO")].asCurrency();
        if (devido != soma) {
            Dialogs::information(devido < soma ? QStringLiteral("O valor do recebimento é MAIOR do que o valor TOTAL")
                                                : QStringLiteral("O valor do recebimento é MENOR do que o valor TOTAL"));
            edtValor1->setFocus();
            return false;
        }
    }

    if (!m_titulo.isEditing() && !m_titulo.edit()) return false;
    m_titulo[f("ID_FORMA_CREDITO_1")].setValue(m_titulo[f("ID_FORMA_CREDITO")].value());
    auto total = [this] {
        return m_titulo[f("VL_JUROS")].asCurrency() + m_titulo[f("VL_MULTA")].asCurrency()
               - m_titulo[f("VL_DESCONTO")].asCurrency() + m_titulo[f("VL_DOCUMENTO")].asCurrency()
               + m_titulo[f("VL_BOLETO_TAXA")].asCurrency();
    };
    // the amount collected is the rounded total the split was checked
    // against (the bank fee is part of what the subscriber pays); the parts
    // are rounded to cents and what their rounding added or lost goes to
    // the interest, so they still add up to it and the title settles
    const Currency cobrado = soma > Currency() ? m_titulo[f("VL_RECEBIMENTO")].asCurrency() : ArredondarValor(total());
    const Currency semArredondar = ArredondarValor(total());
    for (const char *campo : {"VL_DOCUMENTO", "VL_MULTA", "VL_JUROS", "VL_DESCONTO"})
        m_titulo[f(campo)].setAsCurrency(ArredondarValor(m_titulo[f(campo)].asCurrency()));
    const Currency sobra = semArredondar - total();
    if (!sobra.isZero()) {
        Field &juros = m_titulo[f(m_titulo[f("VL_JUROS")].asCurrency() + sobra >= Currency() ? "VL_JUROS" : "VL_MULTA")];
        juros.setAsCurrency(juros.asCurrency() + sobra);
    }
    m_recalculando = true;
    m_titulo[f("VL_RECEBIMENTO")].setAsCurrency(cobrado);
    m_recalculando = false;
    if (!m_titulo.post()) return false;
    pnlCampos->setEnabled(false);
    atualizarBotoes();

    if (dtmTembrin) {
        DataSet &cfg = dtmTembrin->tblConfiguracao;
        if (!cfg.isActive()) cfg.open();
        if (cfg[f("TP_RECIBO_IMPRIMIR")].asString() == Sim && m_titulo[f("TP_SITUACAO")].asString() == QLatin1String("B")) {
            if (cfg[f("TP_RECIBO_PERGUNTAR")].asString() == Sim) {
                if (Dialogs::confirm(QStringLiteral("Deseja imprimir o comprovante de recibo?"))) ImprimirReciboAssinante();
            } else {
                ImprimirReciboAssinante();
            }
        }
    }
    return true;
}

// ---- receipt ---------------------------------------------------------------------------------------

QStringList TcadAssinantesBaixa::ReciboCaixaTexto(const QString &numero) const
{
    Connection &c = *m_titulo.connection();
    const auto P = [](int largura, const QString &texto) { return CompletarEsquerda(texto.trimmed(), largura); };
    const auto valor = [this](const char *campo) { return valorTexto(m_titulo[f(campo)].asCurrency()); };

    QString empresa, cidade, telefone, cnpj;
    {
        Query q(c);
        if (q.exec(QStringLiteral("SELECT FIRST 1 TX_NOME, TX_CIDADE, TX_TELEFONE, TX_CNPJ FROM SIS_EMPRESA ORDER BY ID_EMPRESA"))
            && q.next()) {
            empresa = q.value(0).toString();
            cidade = q.value(1).toString();
            telefone = q.value(2).toString();
            cnpj = q.value(3).toString();
        }
    }
    // the receivable's own client
    const QString cliente =
        c.scalar(QStringLiteral("SELECT FIRST 1 TX_NOME FROM ORV_CLIENTES WHERE ID_PLANOCONTA = ? ORDER BY ID_CLIENTE"),
                 {m_titulo[f("ID_CONTA_DEBITO")].value()})
            .toString();
    const QString usuario = dtmSistema ? dtmSistema->NomeUsuario : QString();
    const QDateTime agora = Relogio::Agora();

    // every field through the printer filter: a name with a line break or an
    // ESC prints as text, never as a line or a command of its own
    const auto C = [](const QString &campo) { return CampoImpressora(campo); };
    QStringList l;
    l << RemoverAcentos(C(empresa) + QStringLiteral(" - ") + C(cidade));
    l << QStringLiteral("TEL: ") + C(telefone) + QStringLiteral(" CNPJ: ") + C(cnpj);
    l << QStringLiteral("FUNCIONARIO") + P(29, RemoverAcentos(C(usuario)));
    l << QStringLiteral("CLIENTE: ") + RemoverAcentos(C(cliente));
    l << agora.toString(QStringLiteral("dd/MM/yyyy hh:mm")) + QStringLiteral(" - Caixa:") + C(usuario).left(13);
    l << QStringLiteral("    ") + QString(37, u'=');
    // the day the title was settled, which need not be today
    const QDate pagamento = m_titulo[f("DT_RECEBIMENTO")].isNull() ? agora.date() : m_titulo[f("DT_RECEBIMENTO")].asDate();
    l << QStringLiteral("Data de pagamento: ") + P(29, pagamento.toString(QStringLiteral("dd/MM/yyyy")));
    l << QStringLiteral("Cobranca doc") + P(36, C(numero));
    l << QStringLiteral("Data de vencimento") + P(30, m_titulo[f("DT_VENCIMENTO")].asDate().toString(QStringLiteral("dd/MM/yyyy")));
    l << QStringLiteral("Valor dos documentos") + P(26, valor("VL_DOCUMENTO"));
    l << QStringLiteral("Valor da mora diaria") + P(28, valor("VL_MULTA"));
    l << QStringLiteral("Valor dos juros") + P(33, valor("VL_JUROS"));
    l << QStringLiteral("Valor desconto") + P(34, valor("VL_DESCONTO"));
    // the bank fee, which the amount paid includes
    l << QStringLiteral("Taxa") + P(44, valor("VL_BOLETO_TAXA"));
    l << QStringLiteral("Valor total pago") + P(32, valor("VL_RECEBIMENTO"));
    // each form with the amount paid with it
    const auto forma = [&](const DBLookupCombo *caixa, const char *campo) {
        return C(caixa->text()).trimmed() + P(12, valor(campo));
    };
    l << QStringLiteral("Forma de pagamento") + P(30, forma(cboForma1, "VL_FORMA_1"));
    if (m_titulo[f("VL_FORMA_2")].asCurrency() > Currency()) l << P(48, forma(cboForma2, "VL_FORMA_2"));
    if (m_titulo[f("VL_FORMA_3")].asCurrency() > Currency()) l << P(48, forma(cboForma3, "VL_FORMA_3"));
    l << QStringLiteral("Caixa") + P(43, C(cboContaRecebimento->text()));
    const Caixa cx = caixa();
    for (int i = 0; i < cx.avanco; ++i) l << QString();
    if (cx.cortar) l << QString(QChar(27)) + u'w';
    return l;
}

bool TcadAssinantesBaixa::ImprimirReciboAssinante()
{
    bool numerado = true;
    const QString numero = Chaves::GerarNumeracao(*m_titulo.connection(), QStringLiteral("TBN_RECIBOS"),
                                                  dtmSistema ? dtmSistema->IdUsuario : 0, &numerado);
    if (!numerado) return false;
    if (!m_titulo.isEditing() && !m_titulo.edit()) return false;
    m_titulo[f("CD_DEBITO")].setAsString(numero);
    if (!m_titulo.post()) return false;

    const QByteArray dados = encodeCp1252(ReciboCaixaTexto(numero).join(QStringLiteral("\r\n")));
    const QString destino = caixa().impressora;
    if (!m_impressora->Escrever(destino, dados)) {
        Dialogs::error(QStringLiteral("Não foi possível imprimir o recibo."));
        return false;
    }
    if (Dialogs::confirm(QStringLiteral("Imprimir segunda via?")) && !m_impressora->Escrever(destino, dados)) {
        Dialogs::error(QStringLiteral("Não foi possível imprimir o recibo."));
        return false;
    }
    return true;
}

// ---- closing ------------------------------------------------------------------------------------------

void TcadAssinantesBaixa::FormClose()
{
    if (m_titulo.isEditing()) m_titulo.cancel();
    restaurarLista();
    TmstMaster::FormClose();
}

void TcadAssinantesBaixa::restaurarLista()
{
    if (m_restaurado || !dtmOrvanel) return;
    m_restaurado = true;
    if (m_titulo.isEditing()) m_titulo.cancel();
    m_titulo.close();
    m_titulo.setSql(m_sqlAnterior);
    m_titulo.setFiltered(m_filtradoAnterior);
    if (m_ativoAnterior && m_titulo.open() && m_chaveAnterior.isValid())
        m_titulo.locate(QStringLiteral("ID_RECEBIMENTO"), m_chaveAnterior);
}
