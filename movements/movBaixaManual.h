#pragma once
// "Baixa Manual de Recebimentos": settles one open receivable found by its
// document number (CD_CREDITO, the number it is checked by on leaving the
// box and settled by) at the typed amount and date, and logs each settlement
// in the memo.  The amount proposed is what the payer owes (the document
// with the bank's fee and the fine and interest already held); paying less
// books the difference as a discount, so the title is settled.  The shared receivables list is read with the document number
// as a bound value and put back when the dialog closes.
#include "ListaCompartilhada.h"
#include "mstMaster.h"

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TmovBaixaManual : public TmstMaster {
    Q_OBJECT
public:
    explicit TmovBaixaManual(QWidget *parent = nullptr);
    ~TmovBaixaManual() override;

    QLineEdit *edtDataBaixa;     // "Data da Baixa" (empty at opening)
    QLineEdit *edtDocumento;     // "Nº Documento"
    QLineEdit *edtValorRecebido; // "Valor Recebido"
    QPushButton *btnBaixar;      // "Baixar"
    QPushButton *btnCancelarBaixa;
    QPlainTextEdit *memSaida;

    // Leaving "Nº Documento": false (after the message, focus back in the
    // box) when the document is unknown or settled; fills "Valor Recebido".
    bool VerificarDocumento();
    // The number typed fits the title's document column; longer is refused
    // naming the box (never cut).
    bool documentoCabe();
    // "Baixar": true when the receivable was settled.  The title is settled
    // as it was read when the number was checked; one that another user
    // settled, changed or deleted since is left as it is and named in a
    // message.
    bool Baixar();

protected:
    void FormClose() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    bool abrirDocumento(const QString &documento);
    bool m_fechada = false;
    // the document number whose titles the list holds, as read
    QString m_documentoLido;
    std::unique_ptr<ListaCompartilhada> m_recebimentos;
};
