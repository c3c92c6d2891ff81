#pragma once
// Relatório de Pagamentos: payables by a chosen reference date in seven
// formats, with multi-selection lists, a description search, approval and
// release flags, the cost-split view (one row per split line when a cost
// centre or an expense account is chosen) and the user's cost-centre
// restriction.  The payables window fills it from its own search
// ("Imprimir") through the preset members and the Escolher... calls.
#include "relPadrao.h"
#include "db/DataSet.h"
#include "report/DataSetPipeline.h"
#include <QRadioButton>
#include <memory>

class CheckListBox;
class Connection;

class TrelPagamentos : public TrelPadrao {
    Q_OBJECT
public:
    explicit TrelPagamentos(QWidget *owner = nullptr, Connection *conexao = nullptr);
    ~TrelPagamentos() override;

    // Presets of a caller.
    QString DocumentoDebito;
    QString DocumentoCredito;
    int IdFavorecido = 0;

    static const QStringList Referencias;
    static const QStringList Formatos;

    CaixaData *edtDataInicial, *edtDataFinal;
    QList<QRadioButton *> rdgReferencia;
    QRadioButton *rdbReais, *rdbPrevistos, *rdbTodos;
    QList<QRadioButton *> rdgFormato;
    QComboBox *cmbCusto, *cmbContabilizado, *cmbAprovado, *cmbLiberado, *cmbPrioridade;
    QLineEdit *edtDescricao;
    QCheckBox *chkSensivel;      // "Sensível a maiúsculas e minúsculas"
    QCheckBox *chkMultiselecao;  // "Multiseleção"
    CheckListBox *lstFavorecidos, *lstTiposDocumento, *lstCentrosCusto, *lstContasDespesa;
    FiltroTodos *filtroCentroCusto, *filtroContaCorrente, *filtroFavorecido, *filtroContaDespesa, *filtroTipoDocumento,
        *filtroFormaPagamento;
    QPushButton *btnVisualizar;

    bool EscolherReferencia(const QString &texto);
    bool EscolherFormato(const QString &texto);
    int Referencia() const;
    int Formato() const;

    DataSet qryPagamentos;

protected:
    DataSet &Consulta() override { return qryPagamentos; }
    void MontarSql(SqlRelatorio &sql) override;
    void MontarTextos() override;
    Report &LayoutEscolhido() override;
    QList<DataPipeline *> Pipelines() override { return {&pplPagamentos}; }

private:
    struct Lista {
        CheckListBox *lista;
        QVariantList chaves;
    };
    void PreencherLista(Lista &l, DataSet &ds, const QString &chave, const QString &texto);
    QVariantList Marcados(const Lista &l) const;
    bool TodosMarcados(const Lista &l) const;
    QDate FimPeriodo() const;

    Connection &m_conexao;
    std::unique_ptr<DataSet> m_tblPlanoContas, m_tblCentrosTodos, m_tblCentros, m_tblContas, m_tblFavorecidos,
        m_tblDespesas, m_tblTipos, m_tblFormas, m_tblFornecedores, m_tblTiposPagamento, m_tblFormasRecebimento;
    Lista m_favorecidos, m_tipos, m_centros, m_despesas;
    bool m_restrito = false;  // the user sees only the cost centres given to them
    QStringList m_colunas;   // the payable's columns but VL_PAGAMENTO
    DataSetPipeline pplPagamentos;
    Report m_layouts[7];
};
