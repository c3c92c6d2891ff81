#pragma once
// Cadastro de Contas Bancárias: o editor de registros sobre
// dtmOrvanel->tblContasBancarias.  Cabeçalho sempre visível (descrição,
// situação, tipo), página "&Cadastro" (banco, agência, conta, saldos,
// cheques, limites, impressão dos cheques), página "Cobrança" (código de
// layout, convênio, formatos, numeração, formas de recebimento, logo do
// boleto) e página "Remessas" (as remessas da conta, só leitura).
//
// Cada conta bancária é também uma linha do plano de contas: com
// ContextoEdicao "C" as regras do dtmOrvanel criam e renomeiam essa linha ao
// gravar a conta.
#include "mstCadastro.h"

class DBCheckBox;
class DBComboBox;
class DBCurrencyEdit;
class DBDateEdit;
class DBGrid;
class DBImage;
class DBLineEdit;
class DBLookupCombo;
class DBMaskEdit;
class DBPercentEdit;
class DBRadioGroup;
class QGroupBox;
class QToolButton;

class TcadContasBancarias : public TmstCadastro {
    Q_OBJECT
public:
    explicit TcadContasBancarias(QWidget *parent = nullptr);

    // cabeçalho
    QGroupBox *grpCabecalho;
    DBLineEdit *edtDescricao;
    DBRadioGroup *rdgSituacao;
    DBRadioGroup *rdgTipoConta;

    // "&Cadastro"
    DBLineEdit *edtBanco, *edtNumeroBanco, *edtNumeroBancoDV, *edtAgencia, *edtAgenciaDV, *edtConta, *edtContaDV,
        *edtGerente, *edtTelefone, *edtEmail, *edtTitular;
    DBMaskEdit *edtCNPJ;
    DBCurrencyEdit *edtSaldoBancario, *edtSaldoDisponivel;
    DBDateEdit *edtDataSaldo;
    DBLineEdit *edtCheque;
    DBCheckBox *chkChequeAutomatico;
    DBCurrencyEdit *edtValorEspecial, *edtValorEmprestimo;
    DBPercentEdit *edtTaxaEspecial, *edtTaxaEmprestimo;
    DBComboBox *cmbImpressora, *cmbPorta;
    DBLineEdit *edtLocalEmissao;

    // "Cobrança"
    QWidget *tbsCobranca;
    DBComboBox *cmbCobranca;
    DBLineEdit *edtConvenio, *edtVariacao;
    DBRadioGroup *rdgTipoCobranca;
    DBComboBox *cmbRemessa;
    DBLineEdit *edtNumeroRemessa;
    DBLineEdit *edtLocalPagamento1, *edtLocalPagamento2;
    DBLookupCombo *edtFormaRecebimento, *edtFormaDebito;
    QToolButton *RxSpeedButton5, *RxSpeedButton6;
    DBCheckBox *chkDocumentoAutomatico;
    DBLineEdit *edtDocumento;
    DBCurrencyEdit *edtValorCobranca;
    DBComboBox *cmbNumeracao;
    DBLineEdit *edtContrato;
    QGroupBox *grpLogo;
    DBImage *imgLogo;
    QToolButton *RxSpeedButton2;   // "Selecionar Foto do Arquivo"
    QToolButton *RxSpeedButton3;   // "Limpar Foto"

    // "Remessas"
    QWidget *tbsRemessas;
    DBGrid *grdRemessas;

    // Os botões do logo, como o clique os executa.
    void RxSpeedButton2Click();
    void RxSpeedButton3Click();
    // Abre a lista das formas de recebimento (modal) e relê a lista.
    void RxSpeedButton5Click();

protected:
    void FormActivate() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnConfirmarClick() override;
    void btnCancelarClick() override;

private:
    void montarCabecalho();
    void montarCadastro();
    void montarCobranca();
    void montarRemessas();
    void abrirTabelas();
    // Cabeçalho e páginas de edição habilitados enquanto a conta está em edição.
    void atualizarEdicao();
    void iniciarEdicao();
};
