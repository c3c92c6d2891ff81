#pragma once
// Relatório de Movimento Diário: for a period and one or all current accounts
// (cash and bank accounts of the chart), the payments made from each
// account, the receipts into it and the transfers in and out, each account's
// opening balance (that of its cash or bank day of the start date) and a
// summary: opening balance, receipts, payments, transfers, closing balance.
//
// Empty dates mean no bound, as the heading says ("Período: Todos", "Após",
// "Até"); without a start date the opening balance is that of the account's
// first day.  MovimentoDiario::Calcular reads every list with one query for
// all the accounts; the window previews them as sub-reports of each account.
#include "mstMaster.h"
#include "money/Currency.h"
#include "report/DataPipeline.h"
#include "report/ReportModel.h"
#include <QDate>
#include <QVariant>
#include <memory>

class CaixaData;
class Connection;
class DataSet;
class FiltroTodos;
class QCheckBox;
class QComboBox;
class QPushButton;

namespace MovimentoDiario {

struct Filtros {
    QDate inicio, fim;                                 // null: no bound
    QVariant contaCorrente;                            // chart row; invalid: all
    QVariant centroCusto;                              // invalid: all
    QString custo = QStringLiteral("Todos");           // "Todos", "Sim", "Não"
    QString contabilizado = QStringLiteral("Todos");
};

struct Lancamento {
    QDate data;
    QString nome;       // payee, client, or the transfer's debit account
    QString nome2;      // the transfer's credit account
    QString descricao;
    QString forma;      // form of payment or receipt
    Currency valor;
};

struct Conta {
    int id = 0;
    QString titulo;
    // the balance at the start of the first day (SaldoConta), as the day
    // sheets have it; empty for a chart row with no cash or bank account
    QVariant saldoInicial;
    QList<Lancamento> pagamentos, recebimentos, creditos, debitos;
    Currency totalPagamentos, totalRecebimentos, totalCreditos, totalDebitos;
};

struct Resultado {
    bool ok = true;
    QList<Conta> contas;
    Currency saldoAnterior, recebimentos, pagamentos, creditos, debitos, saldoAtual;
    const Conta *conta(int id) const;
};

Resultado Calcular(Connection &conexao, const Filtros &filtros);

// The pipelines "Contas" (ID_PLANOCONTA, TX_TITULO, VL_SALDO_INICIAL) and
// its details "Pagamentos", "Recebimentos", "Creditos", "Debitos".
struct Pipelines {
    Pipelines();
    void Preencher(const Resultado &r);
    QList<DataPipeline *> Lista();
    TablePipeline contas, pagamentos, recebimentos, creditos, debitos;
};

// "Relatório de Movimento Diário".
Report Layout();

}

class TrelMovimentoDiario : public TmstMaster {
    Q_OBJECT
public:
    explicit TrelMovimentoDiario(QWidget *owner = nullptr, Connection *conexao = nullptr);
    ~TrelMovimentoDiario() override;

    CaixaData *edtDataInicial;
    CaixaData *edtDataFinal;
    QCheckBox *chkContaCorrente;
    QComboBox *cmbContaCorrente;
    QCheckBox *chkCentrosCusto;
    QComboBox *cmbCentrosCusto;
    QComboBox *cmbCusto;
    QComboBox *cmbContabilizado;
    QPushButton *btnVisualizar;

    QString Titulo, Periodo;
    MovimentoDiario::Resultado UltimoResultado;

    MovimentoDiario::Filtros FiltrosEscolhidos() const;
    // "TX_TITULO", "TX_PERIODO" and the six sums of the summary.
    QVariant pplConfiguracaoGetFieldValue(const QString &campo) const;
    DataPipeline &pplConfiguracao() { return *m_pplConfiguracao; }

    void btnVisualizarClick();

protected:
    virtual void Exibir(Report &layout, const QList<DataPipeline *> &pipelines);

private:
    Connection &m_conexao;
    std::unique_ptr<DataSet> m_tblContas, m_tblCentros;
    FiltroTodos *m_filtroConta, *m_filtroCentro;
    std::unique_ptr<CallbackPipeline> m_pplConfiguracao;
    std::unique_ptr<MovimentoDiario::Pipelines> m_pipelines;
};
