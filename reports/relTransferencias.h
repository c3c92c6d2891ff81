#pragma once
// Relatório de Transferências: transfers between current accounts in a
// period, by the account they leave and the account they enter, with a
// layout of their own (date, both accounts, description, document, amount).
#include "relPadrao.h"
#include "db/DataSet.h"
#include "report/DataSetPipeline.h"
#include <memory>

class Connection;

namespace LayoutsTransferencias {
Report RelatorioTransferencias();
}

class TrelTransferencias : public TrelPadrao {
    Q_OBJECT
public:
    explicit TrelTransferencias(QWidget *owner = nullptr, Connection *conexao = nullptr);
    ~TrelTransferencias() override;

    CaixaData *edtDataInicial, *edtDataFinal;
    FiltroTodos *filtroContaDebito, *filtroContaCredito;
    QPushButton *btnVisualizar;

    DataSet qryTransferencias;

protected:
    DataSet &Consulta() override { return qryTransferencias; }
    void MontarSql(SqlRelatorio &sql) override;
    void MontarTextos() override;
    Report &LayoutEscolhido() override { return m_layout; }
    QList<DataPipeline *> Pipelines() override { return {&pplTransferencias}; }

private:
    QDate FimPeriodo() const;
    std::unique_ptr<DataSet> m_tblPlanoContas, m_tblDebito, m_tblCredito;
    DataSetPipeline pplTransferencias;
    Report m_layout;
};
