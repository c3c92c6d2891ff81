#pragma once
// "Leitura de Arquivo de Retorno": lê os arquivos de retorno de cobrança de
// uma conta bancária (ou os depósitos de um extrato OFX) para a tabela em
// memória tblRetorno, casa cada linha com um recebimento, mostra os totais e
// as cores por situação, aplica as linhas ("Processar Retorno") e imprime o
// "Relatório de Retorno Bancário".
//
// A conta lida é a escolhida em edtContaBancaria no momento da leitura: o
// processamento baixa na conta do arquivo, mesmo que a escolha mude depois.
#include "TabelaRetorno.h"
#include "core/mstMaster.h"
#include "report/ReportModel.h"

#include <QDate>
#include <QList>

class DataPipeline;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

class TfrmCobrancaRetorno : public TmstMaster {
    Q_OBJECT
public:
    explicit TfrmCobrancaRetorno(QWidget* parent = nullptr);
    ~TfrmCobrancaRetorno() override;

    QComboBox* edtContaBancaria;
    QCheckBox* chkCliente;
    QCheckBox* chkRegistrados;
    QCheckBox* chkRejeitados;
    QCheckBox* chkBaixados;
    QCheckBox* chkCorrigirJuros;
    QTableView* grdBaixas;
    QPushButton* edtBaixar;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* btnImprimirRetorno;
    QPushButton* btnImprimirDiferencas;
    QLineEdit* edtValorTotal;
    QLineEdit* edtValorBaixas;
    QLineEdit* edtValorDiferenca;
    QLineEdit* edtTotalConfirmados;
    QLineEdit* edtTotalRejeitados;
    QLineEdit* edtValorTarifas;      // "Tarifas": a tarifa do banco nas linhas
    QLineEdit* edtMensagem;

    TabelaRetorno tblRetorno;
    // Data de crédito do último registro lido.
    QDate dtUltimoCredito;

    // "Ler Arquivo de Retorno"
    void edtBaixarClick();
    // "Processar Retorno"
    void Button1Click();
    // "Ler Arquivo de Depósitos"
    void Button2Click();
    // Recalcula os cinco totais sobre a tabela inteira.
    void CalcularTotal();
    // "Imprimir Retorno" (false) e "Imprimir Diferenças" (true)
    void btnImprimirRetornoClick(bool diferencas);

    // O layout "Relatório de Retorno Bancário".
    static Report LayoutRetorno();

    // A pergunta feita antes de ler um arquivo que não mostra de que conta é
    // (o layout não traz o beneficiário em posições conhecidas, ou a conta
    // bancária não tem o campo que o arquivo traz).
    static QString PerguntaConta(const QString& conta, const QString& arquivo);

protected:
    void showEvent(QShowEvent* e) override;
    bool FormCloseQuery() override;
    // Mostra o relatório (a visualização do sistema); os testes a substituem.
    virtual void Exibir(Report& relatorio, const QList<DataPipeline*>& pipelines);

private:
    struct Conta {
        int id = 0;
        QString descricao;
        QString cobranca;      // CD_COBRANCA
        QString numeracao;     // TP_NUMERACAO
        int planoConta = 0;    // ID_PLANOCONTA
        QString agencia;       // CD_AGENCIA
        QString conta;         // CD_CONTA
        QString convenio;      // CD_CONVENIO
        QString banco;         // CD_BANCO
        QString agenciaDv;     // CD_AGENCIA_DV
        QString contaDv;       // CD_CONTA_DV
    };
    void CarregarContas();
    bool ContaEscolhida(Conta& conta) const;
    void MostrarTotais();
    void Mensagem(const QString& texto);
    void PreencherClientes(QList<LinhaRetorno>& linhas);

    QList<Conta> m_contas;
    Conta m_contaLida;
    bool m_mostrado = false;
};
