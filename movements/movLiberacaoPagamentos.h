#pragma once
// "Liberação de Pagamentos": the unpaid payables due within the dates and of
// the chosen supplier; the grid ticks them released for payment
// ("Liberado", TP_LIBERADO).  After a selection the first panel of the
// status bar gives the total of the listed titles; "Totalizar" gives the
// total of the released ones in the second panel and the large label,
// from the list read again when it is pressed.
// With " Aprovados" ticked the selection keeps only the approved titles.
#include "MarcacaoTitulos.h"
#include "money/Currency.h"

class QCheckBox;

class TmovLiberacaoPagamentos : public TMarcacaoTitulos {
    Q_OBJECT
public:
    explicit TmovLiberacaoPagamentos(QWidget *parent = nullptr);

    QPushButton *btnTotalizar;   // "Totalizar"
    QLabel *lblValorLiberado;    // "Valor Liberado: ..."
    QCheckBox *chkAprovados;     // " Aprovados"

    void Totalizar();
    Currency SaldoSelecionado() const { return m_selecionado; }
    Currency ValorLiberado() const { return m_liberado; }

protected:
    // " Aprovados" ticked: only the approved titles.
    QString CondicaoPropria() const override;
    void DepoisDeSelecionar() override;

private:
    Currency m_selecionado, m_liberado;
};
