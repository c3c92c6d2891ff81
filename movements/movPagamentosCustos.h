#pragma once
// "Pagamentos - Apropriação de Custo": reparte o pagamento corrente de
// tblPagamentos em pares de centro de custo e conta de despesa
// (tblPagamentosCustos).  "Lançar" apaga as linhas e faz n linhas iguais; a
// cada gravação de uma linha e a cada saída de coluna da grade a última linha
// absorve a diferença para o valor do documento.  Uma mudança que deixaria a
// última linha negativa é recusada.
//
// Abrir a janela não muda o título: o centro de custo e a conta de despesa do
// próprio título só são limpos quando "Lançar" grava as linhas.
#include "money/Currency.h"
#include "mstMaster.h"
#include "ListaCompartilhada.h"
#include <memory>

class DBGrid;
class DBLookupCombo;
class DataSet;
class QLineEdit;
class QPushButton;

class TmovPagamentosCustos : public TmstMaster {
    Q_OBJECT
public:
    explicit TmovPagamentosCustos(QWidget *parent = nullptr);
    ~TmovPagamentosCustos() override;

    QLineEdit *edtLancamentos;   // "Nº de Lançamentos:"
    QPushButton *btnCancelar;    // "Lançar"
    DBGrid *grdProcurar;
    DBLookupCombo *edtCentroCusto;
    DBLookupCombo *edtContaDespesa;

    // "Lançar": n linhas iguais (n lido da caixa, 1 quando não é um número).
    void btnCancelarClick();
    // O equilíbrio: a última linha recebe o que falta para o documento.
    // Falso quando a soma das outras linhas já passa do documento (a mudança
    // pendente é recusada e desfeita, com a mensagem).
    bool Equilibrar();
    // Verdadeiro enquanto "Lançar" faz as linhas.
    bool Suspenso() const { return m_suspenso == QLatin1String("S"); }

protected:
    void FormClose() override;

private:
    bool excede(DataSet &custos) const;

    QString m_suspenso = QStringLiteral("N");
    bool m_equilibrando = false;
    bool m_devolvido = false;
    // the active-only filter of the cost-centre lookup, given back when the lookup is left
    std::unique_ptr<FiltroCompartilhado> m_filtroCentros;
};
