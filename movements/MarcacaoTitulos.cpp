#include "MarcacaoTitulos.h"
#include "OrdemTitulos.h"
#include "db/Atalhos.h"

#include "FuncoesGerais.h"

#include "Janelas.h"
#include "db/DataSet.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "ui/DBGrid.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupCombo.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool pagamentos(TMarcacaoTitulos::Tipo t) { return t != TMarcacaoTitulos::Tipo::ConferenciaRecebimentos; }
bool conferencia(TMarcacaoTitulos::Tipo t)
{
    return t == TMarcacaoTitulos::Tipo::ConferenciaPagamentos || t == TMarcacaoTitulos::Tipo::ConferenciaRecebimentos;
}

// The titles each window works on, before the boxes narrow them.
QString sqlBase(TMarcacaoTitulos::Tipo t)
{
    switch (t) {
    case TMarcacaoTitulos::Tipo::ConferenciaPagamentos:
        return QStringLiteral("SELECT * FROM ORV_PAGAMENTOS WHERE TP_PAGAMENTO = 'R' AND DT_PAGAMENTO IS NULL "
                              "AND COALESCE(TP_CONFERIDO, 'N') <> 'S'");
    case TMarcacaoTitulos::Tipo::ConferenciaRecebimentos:
        return QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS WHERE TP_RECEBIMENTO = 'R' AND DT_RECEBIMENTO IS NULL "
                              "AND COALESCE(TP_CONFERIDO, 'N') <> 'S'");
    case TMarcacaoTitulos::Tipo::LiberacaoPagamentos:
    case TMarcacaoTitulos::Tipo::PlanejamentoPagamentos:
        break;
    }
    return QStringLiteral("SELECT * FROM ORV_PAGAMENTOS WHERE TP_PAGAMENTO = 'R' AND DT_PAGAMENTO IS NULL");
}

using Atalhos::abrir;

} // namespace

QLineEdit *CaixaDataFiltro(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setInputMask(QStringLiteral("99/99/9999;_"));
    e->setMaximumWidth(100);
    return e;
}

bool LerDataFiltro(QLineEdit *caixa, QDate &data)
{
    const QString t = caixa->text().trimmed();
    if (LerDataDigitada(t, data)) return true;
    Dialogs::error(QStringLiteral("'%1' não é uma data válida.").arg(t));
    caixa->setFocus();
    return false;
}

void VisualizarTitulo(QWidget *dono, const QString &classe, DataSet &lista, const QString &chave, const QVariant &id,
                      const std::function<void()> &reabrir)
{
    if (!id.isValid() || id.isNull()) return;
    if (lista.isEditing() && !lista.post()) return;
    // closed, so the title window does not read it again when it gives it back
    lista.close();
    QPointer<QDialog> janela = Janelas::Criar(classe, dono);
    if (!janela) {
        if (reabrir) reabrir();
        return;
    }
    // the title window started its own list when it was made: it shows the
    // chosen title, as if it had been found there
    const QString tabela = chave == QLatin1String("ID_PAGAMENTO") ? QStringLiteral("ORV_PAGAMENTOS")
                                                                   : QStringLiteral("ORV_RECEBIMENTOS");
    if (lista.isEditing()) lista.cancel();
    lista.close();
    lista.setFiltered(false);
    lista.clearParams();
    lista.setSql(QStringLiteral("SELECT * FROM %1 WHERE %2 = :ID").arg(tabela, chave));
    lista.setParam(QStringLiteral("ID"), id);
    lista.open();
    Janelas::Exibir(classe, janela);
    delete janela.data();
    if (reabrir) reabrir();
    if (lista.isActive()) lista.locate(chave, id);
}

// ---- the window --------------------------------------------------------------------------------

TMarcacaoTitulos::TMarcacaoTitulos(const QString &nome, Tipo tipo, QWidget *parent)
    : TmstMaster(nome, parent), m_tipo(tipo)
{
    TdtmOrvanel &o = *dtmOrvanel;
    const bool pagar = pagamentos(tipo);
    if (dtmSistema) {
        abrir(dtmSistema->tblEmpresa);
        abrir(dtmSistema->tblUsuarios);
    }
    for (DataSet *d : {&o.tblPlanoContas, &o.tblContasDebito, &o.tblContasCredito, &o.tblContasDespesas,
                       &o.tblCentrosCusto, &o.tblContasCorrente, pagar ? &o.tblFormasPagamento : &o.tblFormasRecebimento,
                       &o.tblClientes, &o.tblFornecedores, &o.tblContasBancarias, &o.tblTiposDocumentos,
                       pagar ? &o.tblTiposPagamento : &o.tblTiposRecebimento})
        abrir(*d);
    if (tipo == Tipo::PlanejamentoPagamentos) abrir(o.tblContasCaixa);

    DataSet &partes = pagar ? o.tblContasCredito : o.tblContasDebito;
    m_filtros.push_back(std::make_unique<FiltroCompartilhado>(partes));
    m_lista = std::make_unique<ListaCompartilhada>(Titulos());
    if (Titulos().isEditing()) Titulos().cancel();
    Titulos().close();

    corpo = new QVBoxLayout(pnlCorpo);
    linhaFiltros = new QHBoxLayout;
    lblPeriodo = new QLabel(conferencia(tipo) ? QStringLiteral("Data de Lançamento")
                            : tipo == Tipo::LiberacaoPagamentos ? QStringLiteral("Período")
                                                                : QStringLiteral("Vencimento"),
                            pnlCorpo);
    edtDataInicial = CaixaDataFiltro(pnlCorpo, "edtDataInicial");
    edtDataFinal = CaixaDataFiltro(pnlCorpo, "edtDataFinal");
    lblParte = new QLabel(pagar ? QStringLiteral("Favorecido") : QStringLiteral("Cliente"), pnlCorpo);
    cmbParte = new DBLookupCombo(pnlCorpo);
    cmbParte->setObjectName(QStringLiteral("cmbParte"));
    cmbParte->setLookup(&partes, QStringLiteral("ID_PLANOCONTA"), QStringLiteral("TX_TITULO"));
    cmbParte->setMinimumWidth(240);
    btnSelecionar = new QPushButton(QStringLiteral("&Selecionar"), pnlCorpo);
    btnSelecionar->setObjectName(QStringLiteral("btnSelecionar"));
    linhaFiltros->addWidget(lblPeriodo);
    linhaFiltros->addWidget(edtDataInicial);
    linhaFiltros->addWidget(new QLabel(QStringLiteral("até"), pnlCorpo));
    linhaFiltros->addWidget(edtDataFinal);
    linhaFiltros->addWidget(lblParte);
    linhaFiltros->addWidget(cmbParte, 1);
    linhaFiltros->addWidget(btnSelecionar);
    corpo->addLayout(linhaFiltros);

    grdTitulos = new DBGrid(pnlCorpo);
    grdTitulos->setObjectName(QStringLiteral("grdTitulos"));
    grdTitulos->setAllowAppend(false);
    grdTitulos->setDataSource(&Titulos());
    corpo->addWidget(grdTitulos, 1);

    linhaBotoes = new QHBoxLayout;
    btnVisualizar = new QPushButton(pagar ? QStringLiteral("Visualizar Pagamento") : QStringLiteral("Visualizar Recebimento"),
                                    pnlCorpo);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    linhaBotoes->addStretch(1);
    linhaBotoes->addWidget(btnVisualizar);
    corpo->addLayout(linhaBotoes);

    connect(btnSelecionar, &QPushButton::clicked, this, guarded([this] { Selecionar(); }));
    connect(btnVisualizar, &QPushButton::clicked, this, guarded([this] { Visualizar(); }));
}

TMarcacaoTitulos::~TMarcacaoTitulos()
{
    if (!m_fechada && dtmOrvanel) FormClose();
}

DataSet &TMarcacaoTitulos::Titulos() const
{
    return pagamentos(m_tipo) ? dtmOrvanel->tblPagamentos : dtmOrvanel->tblRecebimentos;
}

bool TMarcacaoTitulos::Abrir(const QString &condicao, const QMap<QString, QVariant> &valores)
{
    DataSet &t = Titulos();
    // a row changed in the grid is written before the list is read again
    if (t.isEditing() && !t.post()) return false;
    // a client or a supplier picks a handful of titles
    m_sql = sqlBase(m_tipo) + condicao + OrdemPorVencimento(valores.contains(QStringLiteral("PARTE")));
    m_valores = valores;
    const bool ok = m_lista->Abrir(m_sql, m_valores);
    protegerColunas();
    DepoisDeSelecionar();
    return ok;
}

bool TMarcacaoTitulos::Selecionar()
{
    // a name typed in a lookup and not matched to one row: nothing runs until it is clear
    if (!confirmLookupChoices(this)) return false;
    QDate inicio, fim;
    if (!LerDataFiltro(edtDataInicial, inicio) || !LerDataFiltro(edtDataFinal, fim)) return false;
    if (!ConferirPeriodo(lblPeriodo->text(), inicio, fim, edtDataFinal)) return false;
    const QString data = conferencia(m_tipo) ? QStringLiteral("DT_LANCAMENTO") : QStringLiteral("DT_VENCIMENTO");
    QString condicao;
    QMap<QString, QVariant> valores;
    if (m_tipo == Tipo::PlanejamentoPagamentos) condicao += QStringLiteral(" AND TP_LIBERADO = 'S'");
    condicao += CondicaoPropria();
    if (inicio.isValid()) {
        condicao += QStringLiteral(" AND ") + data + QStringLiteral(" >= :INICIO");
        valores.insert(QStringLiteral("INICIO"), inicio);
    }
    if (fim.isValid()) {
        // the whole last day, whether the column keeps a time or not
        condicao += QStringLiteral(" AND ") + data + QStringLiteral(" < :FIM");
        valores.insert(QStringLiteral("FIM"), fim.addDays(1));
    }
    const QVariant parte = cmbParte->value();
    if (!cmbParte->text().trimmed().isEmpty() && parte.isValid() && !parte.isNull()) {
        condicao += m_tipo == Tipo::ConferenciaRecebimentos ? QStringLiteral(" AND ID_CONTA_DEBITO = :PARTE")
                                                           : QStringLiteral(" AND ID_CONTA_CREDITO = :PARTE");
        valores.insert(QStringLiteral("PARTE"), parte);
    }
    return Abrir(condicao, valores);
}

void TMarcacaoTitulos::Visualizar()
{
    DataSet &t = Titulos();
    if (!t.isActive() || t.isEmpty()) return;
    const QString chave = pagamentos(m_tipo) ? QStringLiteral("ID_PAGAMENTO") : QStringLiteral("ID_RECEBIMENTO");
    const QVariant id = t.fieldByName(chave).value();
    // the title window edits every column
    if (t.isEditing() && !t.post()) return;
    liberarColunas();
    VisualizarTitulo(this, pagamentos(m_tipo) ? QStringLiteral("TmovPagamentos") : QStringLiteral("TmovRecebimentos"), t,
                     chave, id, [this] {
                         m_lista->Abrir(m_sql, m_valores);
                         protegerColunas();
                         DepoisDeSelecionar();
                     });
}

void TMarcacaoTitulos::FormClose()
{
    TmstMaster::FormClose();
    if (m_fechada) return;
    m_fechada = true;
    DataSet &t = Titulos();
    // the row changed last is written before the list is given back
    if (t.isEditing() && !t.post() && t.isEditing()) t.cancel();
    liberarColunas();
    m_lista->Devolver();
    for (auto &f : m_filtros) f->Devolver();
}

void TMarcacaoTitulos::Colunas(const QStringList &campos, const QStringList &titulos, const QStringList &editaveis)
{
    grdTitulos->setColumns(campos, titulos);
    // dates, amounts and marks at the width of their title; names wider
    QList<int> larguras;
    for (qsizetype i = 0; i < campos.size(); ++i) {
        const QString titulo = i < titulos.size() ? titulos[i] : campos[i];
        const int texto = grdTitulos->fontMetrics().horizontalAdvance(titulo) + 24;
        larguras << std::max(campos[i].startsWith(QLatin1String("TX_")) ? 220 : 90, texto);
    }
    grdTitulos->setColumnWidths(larguras);
    m_somenteLeitura.clear();
    for (const QString &c : campos)
        if (!editaveis.contains(c)) m_somenteLeitura << c;
    protegerColunas();
}

void TMarcacaoTitulos::protegerColunas()
{
    DataSet &t = Titulos();
    for (const QString &c : m_somenteLeitura) {
        Field *f = t.findField(c);
        if (!f) continue;
        if (!m_leituraAntes.contains(c)) m_leituraAntes.insert(c, f->readOnly());
        f->setReadOnly(true);
    }
}

void TMarcacaoTitulos::liberarColunas()
{
    DataSet &t = Titulos();
    for (auto it = m_leituraAntes.cbegin(); it != m_leituraAntes.cend(); ++it)
        if (Field *f = t.findField(it.key())) f->setReadOnly(it.value());
    m_leituraAntes.clear();
}

QStringList ItensLista(DataSet &lista, const QString &chave, const QString &texto)
{
    QStringList itens;
    if (!lista.isActive()) return itens;
    const Field *k = lista.findField(chave);
    const Field *t = lista.findField(texto);
    if (!k || !t) return itens;
    const int linhas = lista.recordCount();
    for (int i = 0; i < linhas; ++i)
        itens << lista.valueAt(i, t->index()).toString() + u'\t' + lista.valueAt(i, k->index()).toString();
    return itens;
}
