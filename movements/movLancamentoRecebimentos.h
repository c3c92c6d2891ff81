#pragma once
// "Lançamento de Recebimentos": one card or term sale split into the
// instalments of a receipt term ("Lançar"), each a receivable of the shared
// list: the amount divided by the term's count with the rounding remainder on
// the last instalment, due on the sale date plus the term's days, settled at
// once into the chosen account when due on the sale day, with the card fee
// of the form for the chosen cost centre; one line per instalment goes to
// the output memo.  "Apagar" deletes a receivable by its typed number, after
// a question, by the same rules as the receivables window.
//
// The sale's client, revenue account and receiving account are chosen like
// the form, term and cost centre; a launch without one of them is refused.
#include "ListaCompartilhada.h"
#include "mstMaster.h"
#include "money/Currency.h"

#include <QStringList>

#include <memory>

class DBLookupCombo;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TmovLancamentoRecebimentos : public TmstMaster {
    Q_OBJECT
public:
    explicit TmovLancamentoRecebimentos(QWidget *parent = nullptr);
    ~TmovLancamentoRecebimentos() override;

    DBLookupCombo *cmbFormaRecebimento, *cmbPrazoRecebimento, *cmbCentroCusto, *cmbTipoDocumento;
    DBLookupCombo *cmbCliente, *cmbContaReceita, *cmbContaCorrente;
    QLineEdit *edtDataVenda;   // "dd/mm/aaaa"
    QLineEdit *edtValor;
    QPushButton *btnLancar;    // "Lançar"
    QPlainTextEdit *memSaida;
    QLineEdit *edtNumero;      // the receivable to delete ("0" at opening)
    QPushButton *btnApagar;    // "Apagar"

    // "Lançar": true when the sale's instalments were written.
    bool Lancar();
    // "Apagar": true when the receivable was deleted.
    bool Apagar();

protected:
    void FormClose() override;
    void showEvent(QShowEvent *e) override;

private:
    // a line at the end of the output memo (an empty text: an empty line)
    void escrever(const QString &linha);
    QStringList m_saida;
    bool m_fechada = false;
    std::unique_ptr<ListaCompartilhada> m_recebimentos;
};
