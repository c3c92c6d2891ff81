#pragma once
// The subscriber cashier ("Baixa de Recebimentos"): settles one receivable,
// split over up to three forms of payment that add up to the amount due,
// and prints a 48-column cash receipt on the till's text printer.
//
// Use:
//
//   auto *baixa = new TcadAssinantesBaixa(idRecebimento, this);
//   const bool recebido = baixa->exec() == QDialog::Accepted;   // the window frees itself
//
// The window works on dtmOrvanel's tblRecebimentos (so the receivables'
// rules run when it posts): it narrows the list to that receivable, puts it
// in edit and, when it closes, puts the list's SQL, filter and row back as
// it found them.  A caller that has this very receivable in edit in the list
// (settlement date, revenue account and amounts filled in) hands those
// pending values over to the window; nothing is posted before "Confirmar".  Accepted: the receivable was posted by "Confirmar"
// (settled when the split covers the amount due).  Any other close cancels
// the edit and leaves the receivable as it was.  A caller that wants the
// receivable settled on a given day and finds it without a settlement date
// passes that day as `dataRecebimento`.  With a settlement date and no amount
// due yet, the window proposes the fine, interest and discount the title
// stores for that day, by the rule of every settlement, computes the amount
// due (document + fine + interest + bank fee - discount) and offers it as the
// first form's value.
//
// The receipt's client is the receivable's own (the client whose chart row
// is its ID_CONTA_DEBITO) and its till is the cash account of its receiving
// account (ID_CONTA_CREDITO): printer path, lines fed and cut.
#include "mstMaster.h"
#include "money/Currency.h"
#include <QDate>
#include <QHash>
#include <QStringList>
#include <QVariant>

class DataSet;
class DBCurrencyEdit;
class DBDateEdit;
class DBLineEdit;
class DBLookupCombo;
class ImpressoraTexto;
class QAction;
class QGroupBox;
class QPushButton;

class TcadAssinantesBaixa : public TmstMaster {
    Q_OBJECT
public:
    explicit TcadAssinantesBaixa(int idRecebimento, QWidget *parent = nullptr, const QDate &dataRecebimento = {});
    ~TcadAssinantesBaixa() override;

    // False when the receivable was not found (a message said so).
    bool Carregado() const { return m_carregado; }

    // "Confirmar": checks, completes and posts the receivable, then prints
    // when the subscription settings say so.  False after a failed check (a
    // message said which; the dialog stays open with the values typed).
    bool ValidarBaixaAssinante();
    // Numbers the receipt (CD_DEBITO) and prints it; false when it could not
    // be written (the number stays on the receivable).
    bool ImprimirReciboAssinante();
    // The receipt's lines, in order, without line ends.
    QStringList ReciboCaixaTexto(const QString &numero) const;

    // "Cálculo Proporcional": the document's amount for a number of days.
    void CalculoProporcional();
    // "Troco": the change calculator over the amount due.
    void Troco();
    // Leaving the first and the second value box: the remainder goes to the next one.
    void edtValor1Exit();
    void edtValor2Exit();

    // The printer the receipt goes to (the printer path as a file by default).
    void DefinirImpressora(ImpressoraTexto *impressora) { m_impressora = impressora; }
    // The till's printer path, as the status bar shows it.
    QString CaminhoImpressora() const;

    QWidget *pnlCampos;
    DBDateEdit *edtDataVencimento;
    DBLineEdit *edtDocumento;
    DBCurrencyEdit *edtValorDocumento;
    DBCurrencyEdit *edtValorDesconto;
    DBCurrencyEdit *edtValorMulta;
    DBCurrencyEdit *edtValorJuros;
    DBDateEdit *edtDataRecebimento;
    DBCurrencyEdit *edtValorDevido;
    DBLookupCombo *cboContaReceita;
    DBLookupCombo *cboContaRecebimento;
    DBLookupCombo *cboForma1, *cboForma2, *cboForma3;
    DBCurrencyEdit *edtValor1, *edtValor2, *edtValor3;
    DBLineEdit *edtDescricao;
    DBLineEdit *edtReferencia;
    DBLineEdit *edtRecibo;
    QGroupBox *grpCheque;
    DBLineEdit *edtBanco, *edtAgencia, *edtConta, *edtCheque, *edtEmitente;
    DBDateEdit *edtDataCompensacao;
    QPushButton *btnConfirmar;
    QPushButton *btnCancelar;
    QPushButton *btnFechar;
    QPushButton *btnTroco;
    QAction *mnuCalculoProporcional;
    QAction *mnuSenhaAutorizacao;

protected:
    void FormClose() override;

private:
    void montar();
    void aoMostrar();
    void atualizarBotoes();
    void recalcularDevido();
    void restaurarLista();
    void mostrarImpressora();
    bool temAcesso(const char *codigo) const;
    static void somenteLeitura(QWidget *w, bool sim);
    // the till: the cash account of the receiving account
    struct Caixa {
        QString impressora;
        int avanco = 0;
        bool cortar = false;
    };
    Caixa caixa() const;

    DataSet &m_titulo;
    ImpressoraTexto *m_impressora;
    bool m_carregado = false;
    bool m_recalculando = false;
    // the shared list as it was found
    QString m_sqlAnterior;
    bool m_ativoAnterior = false;
    bool m_filtradoAnterior = false;
    QVariant m_chaveAnterior;
    bool m_restaurado = false;
    // text typed in the amount boxes since they were entered
    QHash<DBCurrencyEdit *, QString> m_digitado;
};
