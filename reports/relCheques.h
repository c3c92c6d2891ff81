#pragma once
// Relatório de Cheques: the firm's own cheques per bank account, by
// situation, number and issue, due and clearing periods.
#include "relPadrao.h"
#include "db/DataSet.h"
#include "report/DataSetPipeline.h"
#include <QRadioButton>
#include <memory>

class Connection;

namespace LayoutsCheques {
Report RelatorioCheques();
}

// The end of a date pair of the cheque reports: with a start and no end the
// pair ends today; with no start the end stays as typed.
QDate FimPar(const QDate &inicio, const QDate &fim);

class TrelCheques : public TrelPadrao {
    Q_OBJECT
public:
    explicit TrelCheques(QWidget *owner = nullptr, Connection *conexao = nullptr);
    ~TrelCheques() override;

    QRadioButton *rdbTodos, *rdbAguardando, *rdbCompensados, *rdbCancelados;
    QRadioButton *rdbOrdemNumero, *rdbOrdemVencimento;
    QRadioButton *rdbSintetico, *rdbAnalitico;
    FiltroTodos *filtroContaBancaria;
    QLineEdit *edtCheque;
    CaixaData *edtEmissaoInicial, *edtEmissaoFinal, *edtVencimentoInicial, *edtVencimentoFinal, *edtCompensacaoInicial,
        *edtCompensacaoFinal;
    QPushButton *btnVisualizar;

    DataSet qryCheques;

protected:
    DataSet &Consulta() override { return qryCheques; }
    void MontarSql(SqlRelatorio &sql) override;
    void MontarTextos() override;
    Report &LayoutEscolhido() override { return m_layout; }
    QList<DataPipeline *> Pipelines() override { return {&pplCheques}; }

private:
    std::unique_ptr<DataSet> m_tblContas;
    DataSetPipeline pplCheques;
    Report m_layout;
};
