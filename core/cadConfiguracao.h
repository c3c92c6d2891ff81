#pragma once
// Configuração do Orvanel: edita a única linha de ORV_CONFIGURACAO (prefixos
// do plano de contas, percentuais e mensagem de desconto dos boletos, formas
// e contas padrão).  A linha fica em edição enquanto a janela está ativa;
// "Confirmar" grava e fecha, qualquer outro modo de fechar cancela a edição.
#include "mstMaster.h"
#include <QList>

class DBCurrencyEdit;
class DBLineEdit;
class DBLookupCombo;
class DBRadioGroup;
class DataSet;
class QPushButton;
class QTabWidget;

class TcadConfiguracao : public TmstMaster {
    Q_OBJECT
public:
    explicit TcadConfiguracao(QWidget *parent = nullptr);
    ~TcadConfiguracao() override;

    QTabWidget *pgcConfiguracao;
    // &Plano de Contas
    DBLineEdit *edtContaClientes, *edtContaFornecedores, *edtContaBancarias, *edtContaCaixa;
    DBLineEdit *edtContaAtivo, *edtContaPassivo, *edtContaReceitas, *edtContaDespesas;
    // &Cobrança
    DBCurrencyEdit *edtJuros, *edtMulta, *edtDescontoFixo, *edtDescontoDia;
    DBRadioGroup *rdgMensagemDesconto;
    DBLineEdit *edtDigitoVerificador;
    // Padrões
    DBLookupCombo *cmbFormaPagamentoCaixa, *cmbFormaRecebimentoCaixa, *cmbFormaPagamentoCheque,
        *cmbFormaPagamentoInternet, *cmbDespesasConciliacao, *cmbReceitasConciliacao,
        *cmbFormaPagamentoConciliacao, *cmbFormaRecebimentoConciliacao;
    QPushButton *btnConfirmar;
    QPushButton *btnCancelar;

    void btnConfirmarClick();
    void btnCancelarClick();
    // Mostra os botões de inclusão cujas janelas de cadastro existem.
    void AtualizarBotoesInclusao();

protected:
    void FormActivate() override;
    void FormClose() override;
    void showEvent(QShowEvent *e) override;

private:
    void AbrirCadastro(const QString &classe);

    struct Seletor {
        DBLookupCombo *combo;
        QString janela;
    };
    QList<Seletor> m_seletores;
    bool m_confirmado = false;
};
