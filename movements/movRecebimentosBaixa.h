#pragma once
// "Baixar Recebimentos": lists the receivables of a period, client, form,
// cost centre or document and settles them one by one with a double click
// (a second double click reopens the row) or all the open ones with "&Baixar
// Todos", into the date, account, form and type of the box " Informações
// para a Baixa ", showing the totals of the list.  Only open real titles are
// settled: settled, cancelled and forecast rows are listed but left as they
// are.  "&Todos Abertos" keeps only the rows without a settlement date, also
// for later selections, until the dialog closes; the shared receivables and
// the client accounts are then put back as they were.
#include "ListaCompartilhada.h"
#include "db/DataSet.h"
#include "money/Currency.h"
#include "mstMaster.h"

#include <QMap>
#include <memory>

class DBGrid;
class DBLookupCombo;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class TmovRecebimentosBaixa : public TmstMaster {
    Q_OBJECT
public:
    explicit TmovRecebimentosBaixa(QWidget *parent = nullptr);
    ~TmovRecebimentosBaixa() override;

    // selection
    QLineEdit *edtDataInicial, *edtDataFinal;
    DBLookupCombo *cmbCliente;
    QCheckBox *chkTodos;
    DBLookupCombo *cmbFormaRecebimento, *cmbCentroCusto;
    QLineEdit *edtDocumento;
    QPushButton *btnSelecionar, *btnTodosAbertos, *btnBaixarTodos;
    DBGrid *grdRecebimentos;
    QLineEdit *edtValorTotal, *edtValorReceber, *edtValorRecebido;
    // " Informações para a Baixa "
    QGroupBox *grpBaixa;
    QLineEdit *edtDataRecebimento;
    DBLookupCombo *cmbContaCorrente, *cmbFormaBaixa, *cmbTipoBaixa;
    DataSet qryFormasRecebimento, qryTiposRecebimento;

    // "&Selecionar"; false when a typed date could not be read.
    bool Selecionar();
    // "&Todos Abertos".
    bool TodosAbertos();
    // Double click on the grid: settles the current open row, or reopens a
    // row that has an amount received.  False when nothing was written.
    bool grdRecebimentosDblClick();
    // "&Baixar Todos": every open row of the list settled.
    void BaixarTodos();
    void TotalizarSelecao();
    Currency ValorTotal() const { return m_aReceber + m_recebido; }
    Currency ValorReceber() const { return m_aReceber; }
    Currency ValorRecebido() const { return m_recebido; }

protected:
    void FormClose() override;
    void showEvent(QShowEvent *e) override;

private:
    bool baixarLinha(bool reabrir);
    void protegerColunas();
    bool m_fechada = false;
    bool m_mostrada = false;
    bool m_soAbertos = false;
    Currency m_aReceber, m_recebido;
    std::unique_ptr<ListaCompartilhada> m_recebimentos;
    std::unique_ptr<FiltroCompartilhado> m_clientes;
    QMap<QString, bool> m_leituraAntes;
};
