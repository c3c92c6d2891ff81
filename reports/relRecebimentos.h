#pragma once
// Relatório de Recebimentos: receivables listed by a chosen reference date
// (due, receipt, credit, issue or entry date) in five formats, each with its
// own layout: every title, open titles, overdue titles with their fine and
// interest up to today, titles received, and titles received per revenue
// account.  The receivables window fills it from its own search ("Imprimir")
// through the preset members and the Escolher... calls, then runs it.
#include "relPadrao.h"
#include "db/DataSet.h"
#include "report/DataSetPipeline.h"
#include <QRadioButton>
#include <memory>

class Connection;

namespace LayoutsRecebimentos {
Report RelatorioRecebimentos();            // "Todos os Recebimentos"
Report RelatorioRecebimentosAberto();      // "Recebimentos em Aberto"
Report RelatorioRecebimentosAtraso();      // "Recebimentos em Atraso"
Report RelatorioRecebimentosRealizados();  // "Recebimentos Realizados"
Report RelatorioRecebimentosReceita();     // "Recebimentos por Receita"
}

// A "Todos"/"Todas" check with an editable combo of names (city, state): the
// filter is the text shown, typed or chosen.
class FiltroNome : public QObject {
    Q_OBJECT
public:
    FiltroNome(QCheckBox *todos, QComboBox *combo, const QString &rotulo, QObject *parent = nullptr);
    void Preencher(const QStringList &nomes);
    bool Ativo() const;
    QString Texto() const;
    QString Rotulo() const;
    void Escolher(const QString &nome);
    void MarcarTodos();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCheckBox *m_todos;
    QComboBox *m_combo;
    QString m_rotulo;
};

class TrelRecebimentos : public TrelPadrao {
    Q_OBJECT
public:
    explicit TrelRecebimentos(QWidget *owner = nullptr, Connection *conexao = nullptr);
    ~TrelRecebimentos() override;

    // Presets of a caller: document prefixes.
    QString DocumentoAceite;
    QString DocumentoBaixa;

    static const QStringList Referencias;
    static const QStringList Formatos;

    CaixaData *edtDataInicial, *edtDataFinal;
    QList<QRadioButton *> rdgReferencia;   // in the order of Referencias
    QRadioButton *rdbReais, *rdbPrevistos, *rdbTodos;
    QList<QRadioButton *> rdgFormato;      // in the order of Formatos
    QComboBox *cmbCusto, *cmbContabilizado;
    FiltroTodos *filtroCentroCusto, *filtroTipoDocumento, *filtroFormaRecebimento, *filtroPrazoRecebimento,
        *filtroCliente, *filtroContaCorrente, *filtroContaReceita;
    FiltroNome *filtroCidade, *filtroEstado;
    QPushButton *btnVisualizar;

    bool EscolherReferencia(const QString &texto);
    bool EscolherFormato(const QString &texto);
    int Referencia() const;
    int Formato() const;

    DataSet qryRecebimentos;
    DataSet qryContratos;     // the subscription contracts of each title's client

protected:
    DataSet &Consulta() override { return qryRecebimentos; }
    void MontarSql(SqlRelatorio &sql) override;
    void MontarTextos() override;
    Report &LayoutEscolhido() override;
    QList<DataPipeline *> Pipelines() override;

private:
    Connection &m_conexao;
    std::unique_ptr<DataSet> m_tblPlanoContas, m_tblCentros, m_tblTipos, m_tblFormas, m_tblPrazos, m_tblClientes,
        m_tblContas, m_tblReceitas;
    DataSetPipeline pplRecebimentos, pplContratos;
    Report m_layouts[5];
};
