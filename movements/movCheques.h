#pragma once
// "Cheques": o talão de cheques da conta bancária corrente (tblCheques de
// dtmOrvanel).  Numera os cheques pela conta, prende e solta pagamentos,
// acrescenta transferências pagas pelo cheque, cancela e apaga cheques com as
// suas regras e imprime o cheque (leiaute no papel ou impressora de cheques
// serial), a cópia, o recibo e a lista de pagamentos.
//
// O valor de um cheque é a soma do que ele paga: o valor pago de cada
// pagamento (que já traz multa e juros) e o das transferências; um cheque sem
// filhos guarda o valor digitado.  Um cheque cancelado ou compensado não é
// impresso nem recebe pagamentos.
#include "mstCadastro.h"
#include "report/ReportModel.h"

#include <QList>
#include <QVariant>
#include <memory>
#include <vector>

class DataPipeline;
class DataSet;
class EscritaGuardada;
class DBCurrencyEdit;
class DBDateEdit;
class DBGrid;
class DBLineEdit;
class DBLookupCombo;
class DBRadioGroup;
class QAction;
class QGroupBox;
class QMenuBar;
class QPushButton;
class QToolButton;

// Writes, inside the operation of `g`, the value of the cheque `id` as what it
// pays in the database (its payables' paid amounts and its transfers), so a
// payable or a transfer is never tied to a cheque without its amount; a
// cheque that pays nothing keeps the value typed by hand.  `nome` names the
// cheque in a refusal ("o cheque 000121").
bool GravarValorCheque(EscritaGuardada &g, const QVariant &id, const QString &nome);

class TmovCheques : public TmstCadastro {
    Q_OBJECT
public:
    explicit TmovCheques(QWidget *parent = nullptr);
    ~TmovCheques() override;

    QGroupBox *grpCabecalho;
    DBLineEdit *edtNumero;                 // "Nº Cheque"
    DBDateEdit *edtDataEmissao, *edtDataVencimento, *edtDataCompensacao;
    DBCurrencyEdit *edtValor;              // "Valor do Cheque"
    DBLineEdit *edtNominal, *edtDescricao; // "Favorecido", "Descrição"
    DBRadioGroup *rdgSituacao;
    DBLookupCombo *cmbTipoPagamento;       // "Informação do Tipo de Pagamento"
    QToolButton *btnTiposPagamento;

    QWidget *tabDebitos;                   // "&Débitos"
    DBGrid *grdPagamentos, *grdTransferencias;
    QPushButton *btnAdicionarPagamento, *btnCancelarPagamento;
    QPushButton *btnAdicionarTransferencia, *btnCancelarTransferencia;
    DBLookupCombo *cmbContaTransferencia;
    DBCurrencyEdit *edtValorTransferencia;
    QPushButton *btnGravarTransferencia, *btnDesistirTransferencia;
    QPushButton *btnImprimir;

    QMenuBar *mnuPrincipal;
    QAction *mnuCancelarCheque, *mnuChequeAtual, *mnuCopiaCheque, *mnuReciboPagamento, *mnuListaPagamentos;

    // "Confirmar": os passos do cheque e a gravação.  False quando não gravou.
    bool Confirmar();
    // "Cancelar" of a new cheque written only to take payables or transfers.
    bool DescartarProvisorio();
    void CalcularValorCheque();
    // " Pagamentos ": "&Adicionar" (o seletor) e "&Cancelar" (com a pergunta).
    void AdicionarPagamentos();
    bool CancelarPagamento();
    // " Transferências ".
    void AdicionarTransferencia();
    bool GravarTransferencia();
    bool CancelarTransferencia();
    // "Cancelar Cheque": todas as perguntas antes de qualquer mudança.
    bool CancelarCheque();
    // "Apagar".
    bool ApagarCheque();
    // "Cheque Atual" e as demais impressões.
    void ImprimirCheque();
    bool ImprimirChequeFormulario();
    bool ImprimirChequeImpressora();
    void ImprimirCopia();
    void ImprimirRecibo();
    void ImprimirListaPagamentos();

    // Os leiautes de fábrica ("Cheque", "Cópia de Cheque", "Recibo de
    // Pagamento em Cheque", "Relação de Pagamentos em Cheque") sobre os
    // pipelines "Cheque", "Conta" e "Pagamentos".
    static Report LayoutCheque(const QString &nome = QStringLiteral("Cheque"));
    static Report LayoutCopiaCheque();
    static Report LayoutReciboCheque();
    static Report LayoutRelacaoPagamentos();
    QList<DataPipeline *> PipelinesRelatorio();

protected:
    void FormShow() override;
    void FormClose() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnConfirmarClick() override;
    void btnCancelarClick() override;
    void btnApagarClick() override;

private:
    // The value of the current cheque is above zero; otherwise the message
    // that says why it is not printed.
    bool ValorImprimivel() const;
    void atualizarEdicao();
    bool numeracaoAutomatica() const;
    bool chequeEncerrado() const;
    bool gravarEVoltarAEdicao();
    bool ChequePossivel();
    void devolverNumero(EscritaGuardada &g, const QString &numero, const QVariant &conta);
    // the new cheque written only to take payables or transfers
    QVariant m_provisorio;
    void atualizar(DataSet &d);
    bool soltarPagamentos(EscritaGuardada &g, const QList<int> &linhas);
    // The cheque as the database holds it after a write of its value, with
    // what the user changed in the header kept.
    void recarregarCheque();
    void visualizar(const Report &r);

    std::vector<std::unique_ptr<DataPipeline>> m_pipelines;
};
