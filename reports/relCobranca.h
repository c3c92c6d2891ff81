#pragma once
// Relatório de Cobrança: the open receivables of clients in debt, as a
// ranking of the largest debtors, lists and totals per client, district,
// city and region, three collection letters and a delivery protocol.  The
// letters can be mailed, one PDF letter per client through the company's
// SMTP server, and their issue recorded in each client's notes.
//
// Letters are grouped by the client's key, never by name: two clients with
// the same name get a letter each with their own titles.  A letter counts as
// sent, and its note is written, only when the server accepted it; one whose
// end the server never answered is "not confirmed", noted as such and never
// sent again by itself.  The letters are printed on the window's thread and
// sent on a thread of their own, with progress and "Cancelar".
#include "relPadrao.h"
#include "relRecebimentos.h"
#include "db/DataSet.h"
#include "mail/EnvioLote.h"
#include "mail/SmtpSender.h"
#include "report/DataSetPipeline.h"
#include <QRadioButton>
#include <functional>
#include <memory>

class Connection;
class QLabel;
class QProgressBar;

class TrelCobranca : public TrelPadrao {
    Q_OBJECT
public:
    explicit TrelCobranca(QWidget *owner = nullptr, Connection *conexao = nullptr);
    ~TrelCobranca() override;

    static const QStringList Formatos;
    static const QStringList Ordens;

    CaixaData *edtDataInicial, *edtDataFinal;
    QLineEdit *edtCodigoInicial, *edtCodigoFinal;
    QLineEdit *edtAtrasoInicial, *edtAtrasoFinal;
    QLineEdit *edtParcelasInicial, *edtParcelasFinal;
    QLineEdit *edtValorInicial, *edtValorFinal;
    QLineEdit *edtDia;
    QLineEdit *edtEndereco, *edtIBairro;
    FiltroTodos *filtroCliente, *filtroCentroCusto, *filtroFormaRecebimento, *filtroContaReceita, *filtroVendedor,
        *filtroSituacao;
    FiltroNome *filtroBairro, *filtroCidade;   // the client's district and city
    QRadioButton *rdbSpcTodos, *rdbSpcSim, *rdbSpcNao;
    QList<QRadioButton *> rdgFormato;
    QList<QRadioButton *> rdgOrdem;
    QCheckBox *chkEmail;               // "Somente com email"
    QCheckBox *chkRegistrarEmissao;    // "Registrar Emissão das Cartas"
    QPushButton *btnVisualizar, *btnEnviar, *btnCancelar;
    QLabel *txtProgesso;
    QProgressBar *ProgressBar;

    bool EscolherFormato(const QString &texto);
    int Formato() const;
    int Ordem() const;
    bool FormatoCarta() const { return Formato() >= 6 && Formato() <= 8; }

    // "Visualizar" (enviar false) or "Enviar Emails" (enviar true).
    void btnVisualizarClick(bool enviar);
    // Prints the letter of each client of the open selection and starts
    // sending them (the run goes on after the call returns).
    void EnviarCartasCobranca();
    // "Cancelar": stops the sending; the letter being sent is finished.
    void btnCancelarClick();
    // Waits, handling events, for the sending under way to end.
    void AguardarEnvio();
    bool Enviando() const { return m_lote.emAndamento(); }

    // "TX_TITULO", "TX_PERIODO" and "TX_USUARIO".
    QVariant pplConfiguracaoGetFieldValue(const QString &campo) const override;

    // The sender of the letters (by default an SMTP sender over the company's
    // settings); tests may put another in place.
    std::function<std::unique_ptr<orvanel::mail::MailSender>(const orvanel::mail::SmtpConfig &)> CriarRemetente;
    orvanel::mail::SmtpConfig ConfiguracaoSmtp;

    // Clients whose letters the server accepted in the last sending, and
    // those whose letters went whole but were never answered.
    QList<int> ClientesEnviados;
    QList<int> ClientesNaoConfirmados;

signals:
    void envioConcluido();

public:

    DataSet qryRecebimentos;

protected:
    DataSet &Consulta() override { return qryRecebimentos; }
    void MontarSql(SqlRelatorio &sql) override;
    void MontarTextos() override;
    Report &LayoutEscolhido() override;
    QList<DataPipeline *> Pipelines() override { return {&pplRecebimentos}; }
    // Prints the letter of the rows in view (one client's) to the PDF file.
    virtual bool GerarCarta(Report &layout, const QString &arquivo);
    bool FormCloseQuery() override;

private:
    bool LerInteiro(QLineEdit *e, int *valor, bool *informado);
    // The selection's clients once each, in order.
    QList<int> Clientes();
    // The notes of the letters' issue (of the format `formato`).
    void Registrar(const QList<int> &clientes, bool email, int formato, bool naoConfirmado = false);
    void CartaRespondida(int indice, const orvanel::mail::SendResult &r);
    void CartasConcluidas(bool cancelado);
    void LerConfiguracao();

    bool m_enviando = false;
    orvanel::mail::EnvioLote m_lote;
    QList<int> m_clientesLote;       // the client of each message of the run
    QStringList m_enderecosLote;     // and the client with its addresses, as the messages name them
    QStringList m_falhas, m_semConfirmacao;
    QString m_erroCarta;             // why the last letter could not be printed (its layout refused)
    QStringList m_ignorados;         // clients with an address that is not one beside valid ones
    int m_formatoLote = 0;
    Connection &m_conexao;
    std::unique_ptr<DataSet> m_tblClientes, m_tblCentros, m_tblFormas, m_tblReceitas, m_tblVendedores, m_tblSituacoes;
    bool m_vendedorVarejo = false;
    double m_prJuros = 0, m_prMulta = 0;
    QString m_empresa;
    DataSetPipeline pplRecebimentos;
    Report m_layouts[10];
};
