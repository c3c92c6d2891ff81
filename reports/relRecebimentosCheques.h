#pragma once
// Relatório de Recebimentos de Cheques: receivables paid with cheques drawn
// by others, by seller, client, value, cheque data, return reason, periods
// and state (open, cleared, returned and pending, returned and paid).
#include "relPadrao.h"
#include "db/DataSet.h"
#include "report/DataSetPipeline.h"
#include <QRadioButton>
#include <memory>

class Connection;

namespace LayoutsCheques {
Report RelatorioRecebimentosCheques();
}

class TrelRecebimentosCheques : public TrelPadrao {
    Q_OBJECT
public:
    explicit TrelRecebimentosCheques(QWidget *owner = nullptr, Connection *conexao = nullptr);
    ~TrelRecebimentosCheques() override;

    FiltroTodos *filtroVendedor, *filtroCliente, *filtroAlinea;
    QLineEdit *edtValor, *edtBanco, *edtAgencia, *edtCheque, *edtConta, *edtEmitente, *edtDocumento;
    CaixaData *edtDevolucaoInicial, *edtDevolucaoFinal, *edtVencimentoInicial, *edtVencimentoFinal, *edtCompensacaoInicial,
        *edtCompensacaoFinal;
    QRadioButton *rdbTodos, *rdbAberto, *rdbCompensados, *rdbDevolvidosPendentes, *rdbDevolvidosPagos;
    QRadioButton *rdbOrdemVencimento, *rdbOrdemNumero;
    QPushButton *btnVisualizar;

    DataSet qryCheques;

protected:
    DataSet &Consulta() override { return qryCheques; }
    void MontarSql(SqlRelatorio &sql) override;
    void MontarTextos() override;
    Report &LayoutEscolhido() override { return m_layout; }
    QList<DataPipeline *> Pipelines() override { return {&pplCheques}; }

private:
    std::unique_ptr<DataSet> m_tblPlanoContas, m_tblVendedores, m_tblClientes, m_tblAlineas, m_tblVendedorCliente;
    DataSetPipeline pplCheques;
    Report m_layout;
};
