#include "SeletorBaixaCaixa.h"
#include "Direitos.h"
#include "Baixa.h"
#include "EscritaGuardada.h"
#include "MovimentoDiario.h"
#include "FuncoesGerais.h"
#include "ui/Dialogs.h"

#include "db/Connection.h"
#include "db/DataSet.h"
#include "dtmOrvanel.h"
#include "ui/DBGrid.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupCombo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
const QString FiltroAtivas = QStringLiteral("TP_SITUACAO = 'A'");
}

QDate DataDigitada(const QString &texto)
{
    QDate d;
    return LerDataDigitada(texto, d) ? d : QDate();
}

bool DataLida(const QString &texto, QDate &data)
{
    return LerDataDigitada(texto, data);
}

QLineEdit *CaixaDataDigitada(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    return e;
}

TSeletorBaixaCaixa::TSeletorBaixaCaixa(const QString &nome, Tipo tipo, QWidget *parent)
    : TmstMaster(nome, parent), m_tipo(tipo)
{
    TdtmOrvanel &o = *dtmOrvanel;
    const bool receber = tipo == Tipo::Recebimento;
    m_titulos = receber ? &o.tblRecebimentos : &o.tblPagamentos;
    m_pessoas = receber ? &o.tblContasDebito : &o.tblContasCredito;
    const bool banco = tipo == Tipo::PagamentoBancario;
    setWindowTitle(receber ? QStringLiteral("Movimento de Caixa - Baixar Recebimentos")
                   : banco ? QStringLiteral("Movimento Bancário - Baixar Pagamentos")
                           : QStringLiteral("Movimento de Caixa - Baixar Pagamentos"));
    resize(900, 460);

    // o dia e a conta do caixa corrente; a forma de caixa da configuração
    DataSet &dia = banco ? o.tblBancario : o.tblCaixa;
    m_folha = &dia;
    m_dia = dia.isActive() ? dia.fieldByName(QStringLiteral("DT_MOVIMENTO")).asDate() : QDate();
    m_contaCaixa = dia.isActive() ? dia.fieldByName(QStringLiteral("ID_PLANOCONTA")).value() : QVariant();
    if (!banco)
        m_forma = o.conexao().scalar(receber ? QStringLiteral("SELECT FIRST 1 ID_FORMARECEBIMENTO_CAIXA FROM ORV_CONFIGURACAO")
                                             : QStringLiteral("SELECT FIRST 1 ID_FORMAPAGAMENTO_CAIXA FROM ORV_CONFIGURACAO"));

    // os títulos como estão agora no banco: uma baixa feita em outra janela
    // não reaparece como título em aberto
    // (as pessoas antes: os nomes dos títulos são buscados nelas)
    if (!m_pessoas->isActive()) m_pessoas->open();
    if (m_titulos->isActive() && !m_titulos->isEditing()) m_titulos->refresh();
    if (!m_titulos->isActive()) m_titulos->open();
    // a pesquisa de pessoas mostra só as contas ativas enquanto o seletor está aberto
    m_filtroPessoas = std::make_unique<FiltroCompartilhado>(*m_pessoas);
    m_pessoas->setFiltered(false);
    m_pessoas->setFilterText(FiltroAtivas);
    m_pessoas->setFiltered(true);

    auto *v = new QVBoxLayout(pnlCorpo);
    auto *filtros = new QGridLayout;
    auto data = [this](const char *nomeCampo) { return CaixaDataDigitada(pnlCorpo, nomeCampo); };
    edtVencimentoInicial = data("edtVencimentoInicial");
    edtVencimentoFinal = data("edtVencimentoFinal");
    cmbPessoa = new DBLookupCombo(pnlCorpo);
    cmbPessoa->setObjectName(QStringLiteral("cmbPessoa"));
    cmbPessoa->setLookup(m_pessoas, QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"));
    edtDocumento = new QLineEdit(pnlCorpo);
    edtDocumento->setObjectName(QStringLiteral("edtDocumento"));
    btnSelecionar = new QPushButton(QStringLiteral("&Selecionar"), pnlCorpo);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    btnTodos = new QPushButton(QStringLiteral("&Todos"), pnlCorpo);
    btnTodos->setObjectName(QStringLiteral("btnTodos"));
    filtros->addWidget(new QLabel(QStringLiteral("Vencimento Inicial"), pnlCorpo), 0, 0);
    filtros->addWidget(new QLabel(QStringLiteral("Vencimento Final"), pnlCorpo), 0, 1);
    filtros->addWidget(new QLabel(receber ? QStringLiteral("Cliente") : QStringLiteral("Favorecido"), pnlCorpo), 0, 2);
    filtros->addWidget(new QLabel(QStringLiteral("Documento"), pnlCorpo), 0, 3);
    filtros->addWidget(edtVencimentoInicial, 1, 0);
    filtros->addWidget(edtVencimentoFinal, 1, 1);
    filtros->addWidget(cmbPessoa, 1, 2);
    filtros->addWidget(edtDocumento, 1, 3);
    filtros->addWidget(btnSelecionar, 1, 4);
    filtros->addWidget(btnTodos, 1, 5);
    filtros->setColumnStretch(2, 1);
    v->addLayout(filtros);

    grdTitulos = new DBGrid(pnlCorpo);
    grdTitulos->setObjectName(QStringLiteral("grdTitulos"));
    grdTitulos->setReadOnly(true);
    grdTitulos->setRowSelect(true);
    grdTitulos->setDataSource(m_titulos);
    if (receber)
        grdTitulos->setColumns({QStringLiteral("DT_VENCIMENTO"), QStringLiteral("CD_DEBITO"), QStringLiteral("TX_CLIENTE"),
                                QStringLiteral("VL_DOCUMENTO"), QStringLiteral("DT_RECEBIMENTO"),
                                QStringLiteral("VL_RECEBIMENTO"), QStringLiteral("TX_TIPORECEBIMENTO")},
                               {QStringLiteral("Vencimento"), QStringLiteral("Documento"), QStringLiteral("Cliente"),
                                QStringLiteral("Vlr.Documento"), QStringLiteral("Dt.Recebimento"),
                                QStringLiteral("Vlr.Recebimento"), QStringLiteral("Tipo de Recebimento")});
    else
        grdTitulos->setColumns({QStringLiteral("DT_VENCIMENTO"), QStringLiteral("CD_CREDITO"), QStringLiteral("TX_FAVORECIDO"),
                                QStringLiteral("VL_DOCUMENTO"), QStringLiteral("DT_PAGAMENTO"),
                                QStringLiteral("VL_PAGAMENTO"), QStringLiteral("TX_TIPOPAGAMENTO")},
                               {QStringLiteral("Vencimento"), QStringLiteral("Documento"), QStringLiteral("Favorecido"),
                                QStringLiteral("Vlr.Documento"), QStringLiteral("Dt.Pagamento"),
                                QStringLiteral("Vlr.Pagamento"), QStringLiteral("Tipo de Pagamento")});
    grdTitulos->setColumnWidths({90, 100, 220, 110, 100, 110, 140});
    v->addWidget(grdTitulos, 1);
    lblNota = new QLabel(receber ? QStringLiteral("Clique 2x no recebimento para efetuar a baixa")
                                 : QStringLiteral("Clique 2x no pagamento para efetuar a baixa"),
                         pnlCorpo);
    lblNota->setObjectName(QStringLiteral("lblNota"));
    v->addWidget(lblNota);

    connect(btnSelecionar, &QPushButton::clicked, this, [this] { Selecionar(); });
    connect(btnTodos, &QPushButton::clicked, this, [this] { Todos(); });
    connect(grdTitulos, &DBGrid::rowChosen, this, [this] { Baixar(); });
}

void TSeletorBaixaCaixa::showEvent(QShowEvent *e)
{
    TmstMaster::showEvent(e);
    if (!m_mostrado) {
        m_mostrado = true;
        Todos();
    }
}

void TSeletorBaixaCaixa::Filtrar(const QDate &inicio, const QDate &fim, const QVariant &pessoa, const QString &documento)
{
    const bool receber = m_tipo == Tipo::Recebimento;
    const QString baixa = receber ? QStringLiteral("DT_RECEBIMENTO") : QStringLiteral("DT_PAGAMENTO");
    const QString contaPessoa = receber ? QStringLiteral("ID_CONTA_DEBITO") : QStringLiteral("ID_CONTA_CREDITO");
    const QString campoDocumento = receber ? QStringLiteral("CD_DEBITO") : QStringLiteral("CD_CREDITO");
    m_titulos->setFilterFunction([=](DataSet &t) {
        if (!t.fieldByName(baixa).isNull()) return false;
        if (t.fieldByName(QStringLiteral("TP_SITUACAO")).asString() != QLatin1String("A")) return false;
        const QDate vencimento = t.fieldByName(QStringLiteral("DT_VENCIMENTO")).asDate();
        if (inicio.isValid() && (!vencimento.isValid() || vencimento < inicio)) return false;
        if (fim.isValid() && (!vencimento.isValid() || vencimento > fim)) return false;
        if (pessoa.isValid() && !pessoa.isNull() && t.fieldByName(contaPessoa).asInteger() != pessoa.toInt()) return false;
        if (!documento.isEmpty() && t.fieldByName(campoDocumento).asString() != documento) return false;
        return true;
    });
    m_titulos->setFiltered(true);
    m_titulos->first();
}

void TSeletorBaixaCaixa::Todos()
{
    Filtrar(QDate(), QDate(), QVariant(), QString());
}

void TSeletorBaixaCaixa::Selecionar()
{
    // a name typed in a lookup and not matched to one row: nothing runs until it is clear
    if (!confirmLookupChoices(this)) return;
    QDate inicio, fim;
    if (!DataLida(edtVencimentoInicial->text(), inicio) || !DataLida(edtVencimentoFinal->text(), fim)) {
        Dialogs::information(QStringLiteral("Data inválida."));
        return;
    }
    if (!ConferirPeriodo(QStringLiteral("Vencimento"), inicio, fim, edtVencimentoFinal)) return;
    Filtrar(inicio, fim, cmbPessoa->value(), edtDocumento->text());
}

namespace {
bool aindaAberto(DataSet &t, const char *baixa)
{
    return t.fieldByName(QString::fromLatin1(baixa)).isNull()
           && t.fieldByName(QStringLiteral("TP_SITUACAO")).asString() == QLatin1String("A");
}
bool recebimentoAberto(DataSet &t) { return aindaAberto(t, "DT_RECEBIMENTO"); }
bool pagamentoAberto(DataSet &t) { return aindaAberto(t, "DT_PAGAMENTO"); }
}

QString TextoBaixaRecebimento(DataSet &t, const QDate &dia)
{
    const auto valor = [&t](const char *c) { return t.fieldByName(QString::fromLatin1(c)).asCurrency(); };
    const auto texto = [](Currency v) {
        return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.roundedToCents().toDouble(), 'f', 2);
    };
    QString r = QStringLiteral("Recebimento %1 - %2\n").arg(t.fieldByName(QStringLiteral("CD_DEBITO")).asString().trimmed(),
                                                          t.fieldByName(QStringLiteral("TX_CLIENTE")).asString().trimmed());
    r += QStringLiteral("Valor Documento: %1\n").arg(texto(valor("VL_DOCUMENTO")));
    r += QStringLiteral("Multa: %1\n").arg(texto(valor("VL_MULTA")));
    r += QStringLiteral("Juros: %1\n").arg(texto(valor("VL_JUROS")));
    if (valor("VL_BOLETO_TAXA") != Currency()) r += QStringLiteral("Tarifa: %1\n").arg(texto(valor("VL_BOLETO_TAXA")));
    r += QStringLiteral("Desconto: %1\n").arg(texto(valor("VL_DESCONTO")));
    r += QStringLiteral("Valor Recebido: %1\n").arg(texto(valor("VL_RECEBIMENTO")));
    const QDate vencimento = t.fieldByName(QStringLiteral("DT_VENCIMENTO")).asDate();
    if (vencimento.isValid() && dia > vencimento && valor("VL_MULTA") == Currency() && valor("VL_JUROS") == Currency())
        r += QStringLiteral("\nVencido há %1 dias e baixado SEM MULTA E SEM JUROS: o título não os cobra.\n")
                 .arg(vencimento.daysTo(dia));
    return r + QStringLiteral("\nConfirma a baixa?");
}

bool TSeletorBaixaCaixa::Baixar()
{
    DataSet &t = *m_titulos;
    if (!t.isActive() || t.isEmpty() || !m_dia.isValid()) return false;
    const bool receber = m_tipo == Tipo::Recebimento;
    if (!Direitos::Permitir(receber ? Direitos::Acao::BaixarRecebimento : Direitos::Acao::BaixarPagamento)) return false;
    // só um título em aberto é baixado; uma baixa existente nunca é sobrescrita
    if (!t.fieldByName(receber ? QStringLiteral("DT_RECEBIMENTO") : QStringLiteral("DT_PAGAMENTO")).isNull()
        || t.fieldByName(QStringLiteral("TP_SITUACAO")).asString() != QLatin1String("A"))
        return false;
    // read again: one another user settled, changed or deleted since the
    // list was read is left as the other user left it
    TitulosPulados pulados(receber ? "ID_RECEBIMENTO" : "ID_PAGAMENTO", receber ? "CD_DEBITO" : "CD_CREDITO");
    if (!pulados.Conferir(t, receber ? recebimentoAberto : pagamentoAberto)) {
        pulados.Mostrar();
        return false;
    }
    if (!t.edit()) return false;
    if (receber) {
        t.fieldByName(QStringLiteral("DT_RECEBIMENTO")).setValue(m_dia);
        t.fieldByName(QStringLiteral("ID_CONTA_CREDITO")).setValue(m_contaCaixa);
        CopiarPadrao(t.fieldByName(QStringLiteral("ID_FORMA_CREDITO")), m_forma);
        // fine, interest, discount and the amount received as the receivables
        // window proposes them for this day; the cashier sees them first
        TBaixaTitulo(*dtmOrvanel, t, TipoTitulo::Recebimento).CalcularEncargos();
        if (!Dialogs::confirm(TextoBaixaRecebimento(t, m_dia))) {
            t.cancel();
            return false;
        }
    } else {
        t.fieldByName(QStringLiteral("DT_PAGAMENTO")).setValue(m_dia);
        t.fieldByName(QStringLiteral("VL_PAGAMENTO")).setValue(t.fieldByName(QStringLiteral("VL_DOCUMENTO")).value());
        t.fieldByName(QStringLiteral("ID_CONTA_DEBITO")).setValue(m_contaCaixa);
        if (m_tipo == Tipo::PagamentoBancario) t.fieldByName(QStringLiteral("DT_DEBITO")).setValue(m_dia);
        else CopiarPadrao(t.fieldByName(QStringLiteral("ID_FORMA_DEBITO")), m_forma);
    }
    // settled only into a day that is still open in the database, asked in
    // the transaction that writes the title
    EscritaGuardada g(*t.connection());
    if (MovimentoDiario::ConferirDiaAberto(g, *m_folha) && !t.post()) {
        const QString numero = t.fieldByName(receber ? QStringLiteral("CD_DEBITO") : QStringLiteral("CD_CREDITO")).asString().trimmed();
        g.Falhou((receber ? QStringLiteral("o recebimento ") : QStringLiteral("o pagamento "))
                 + (numero.isEmpty() ? t.fieldByName(receber ? QStringLiteral("ID_RECEBIMENTO") : QStringLiteral("ID_PAGAMENTO")).asString()
                                     : numero));
    }
    if (!g.Confirmar()) {
        if (t.isEditing()) t.cancel();
        Dialogs::warning(QStringLiteral("O título não foi baixado: ") + g.Motivo() + u'.');
        return false;
    }
    return true;
}

void TSeletorBaixaCaixa::FormClose()
{
    TmstMaster::FormClose();
    m_filtroPessoas.reset();
}
