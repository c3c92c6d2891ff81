#pragma once
// "Enviar Boletos por Email": um e-mail por título em aberto, com o boleto em
// PDF, aos clientes com endereço de e-mail, dos títulos de uma conta bancária
// nas faixas de vencimento e de emissão escolhidas.
//
// - O modelo de banco vem do código de cobrança da conta; um código sem
//   modelo desabilita "Enviar".
// - Os boletos são montados e os PDFs escritos antes do envio; o envio por
//   SMTP corre numa thread própria, mostrando o progresso; "Cancelar" o
//   interrompe (o boleto em transmissão termina) e a janela espera por ele
//   antes de fechar.
// - Um cliente cujo endereço de e-mail não pode ser usado não recebe o
//   boleto, mas o título conta entre os boletos e o fim do envio o nomeia,
//   com o endereço.
// - Só conta como enviado, e só ganha a observação "Envio do boleto ..."
//   (com "Registrar Envio de Boletos"), o e-mail que o servidor aceitou.  Um
//   e-mail transmitido inteiro cuja resposta não veio no tempo limite não é
//   reenviado: fica como "não confirmado", com observação que o diz.
#include "BoletoEmail.h"
#include "db/DataSet.h"
#include "mail/EnvioLote.h"
#include "mail/SmtpSender.h"
#include "mstMaster.h"
#include <memory>

class DBDateEdit;
class DBLookupCombo;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

class TmovEnviarRectoEmail : public TmstMaster {
    Q_OBJECT
public:
    explicit TmovEnviarRectoEmail(QWidget *parent = nullptr);
    ~TmovEnviarRectoEmail() override;

    DBLookupCombo *edtContaCorrente;
    QCheckBox *chkContaReceita;          // "Todos"
    DBLookupCombo *edtContaReceita;
    DBDateEdit *edtVencimentoInicial, *edtVencimentoFinal;
    DBDateEdit *edtEmissaoInicial, *edtEmissaoFinal;
    QCheckBox *chkRegistrarEnvio;        // "Registrar Envio de Boletos"
    QLabel *lblProgresso;
    QProgressBar *barProgresso;
    QPushButton *btnEnviar;
    QPushButton *btnCancelar;            // "Cancelar": para o envio em andamento

    DataSet qryRecebimentos;

    // A conta de SMTP (da empresa); os testes podem mudá-la antes do envio.
    orvanel::mail::SmtpConfig ConfiguracaoSmtp;
    // Pasta dos logotipos dos bancos ("<banco>.png").
    QString PastaLogos;

    // Prepara o banco e o beneficiário da conta bancária escolhida.
    void edtContaCorrenteExit();
    void chkContaReceitaClick();
    // Seleciona, monta os boletos e começa o envio.  False quando nada foi
    // enviado (nenhum título, ou um boleto que não pôde ser montado).
    bool btnEnviarClick();
    // Espera o envio em andamento terminar (processando os resultados).
    void AguardarEnvio();
    bool Enviando() const { return m_lote.emAndamento(); }
    void btnCancelarClick();

    int Enviados() const { return m_enviados; }
    int NaoConfirmados() const { return m_naoConfirmados; }
    int Total() const { return m_total; }

signals:
    void envioConcluido();

protected:
    bool FormCloseQuery() override;

private:
    struct Envio {
        orvanel::mail::Message mensagem;
        QVariant idCliente;
        QString observacao;
    };
    void Resultado(int indice, const orvanel::mail::SendResult &r);
    void Concluir(bool cancelado);
    void RegistrarObservacao(const Envio &e, const QString &texto);
    ContaBoletoEmail ContaAtual(bool *ok);

    QList<Envio> m_envios;
    orvanel::mail::EnvioLote m_lote;
    int m_enviados = 0, m_naoConfirmados = 0, m_total = 0;
    QStringList m_falhas;  // address and the server's reason of each message not sent
    // client, title and address of each boleto left out because its address
    // cannot be used (counted among the boletos, named at the end)
    QStringList m_semEndereco;
    QStringList m_semHistorico;  // address of each message sent whose history row was refused
    QStringList m_semConfirmacao;  // addresses whose message went whole but was not answered
    QString m_cdCobranca;
};
