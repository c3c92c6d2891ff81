#pragma once
// Relatório de Cobrança: the open receivables of clients in debt, as a
// ranking of the largest debtors, lists and totals per client, district,
// city and region, three collection letters and a delivery protocol.  The
// letters can be mailed, one PDF letter per client through the company's
// SMTP server, and their issue recorded in each client's notes.
//
// Letters are grouped by the client's key, never by name: two clients with
// the same name get a letter each with their own titles.  A letter counts as
// sent, and its note is written, only when the server accepted it.
#include "relPadrao.h"
#include "relRecebimentos.h"
#include "db/DataSet.h"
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
    QPushButton *btnVisualizar, *btnEnviar;
    QLabel *txtProgesso;
    QProgressBar *ProgressBar;

    bool EscolherFormato(const QString &texto);
    int Formato() const;
    int Ordem() const;
    bool FormatoCarta() const { return Formato() >= 6 && Formato() <= 8; }

    // "Visualizar" (enviar false) or "Enviar Emails" (enviar true).
    void btnVisualizarClick(bool enviar);
    // Sends the letter of each client of the open selection.
    void EnviarCartasCobranca();

    // "TX_TITULO", "TX_PERIODO" and "TX_USUARIO".
    QVariant pplConfiguracaoGetFieldValue(const QString &campo) const override;

    // The sender of the letters (by default an SMTP sender over the company's
    // settings); tests may put another in place.
    std::function<std::unique_ptr<orvanel::mail::MailSender>(const orvanel::mail::SmtpConfig &)> CriarRemetente;
    orvanel::mail::SmtpConfig ConfiguracaoSmtp;

    // Clients whose letters the server accepted in the last sending.
    QList<int> ClientesEnviados;

    DataSet qryRecebimentos;

protected:
    DataSet &Consulta() override { return qryRecebimentos; }
    void MontarSql(SqlRelatorio &sql) override;
    void MontarTextos() override;
    Report &LayoutEscolhido() override;
    QList<DataPipeline *> Pipelines() override { return {&pplRecebimentos}; }
    // Prints the letter of the rows in view (one client's) to the PDF file.
    virtual bool GerarCarta(Report &layout, const QString &arquivo);

private:
    bool LerInteiro(QLineEdit *e, int *valor, bool *informado);
    // The selection's clients once each, in order.
    QList<int> Clientes();
    void Registrar(const QList<int> &clientes, bool email);
    void LerConfiguracao();

    bool m_enviando = false;
    Connection &m_conexao;
    std::unique_ptr<DataSet> m_tblClientes, m_tblCentros, m_tblFormas, m_tblReceitas, m_tblVendedores, m_tblSituacoes;
    bool m_vendedorVarejo = false;
    double m_prJuros = 0, m_prMulta = 0;
    QString m_empresa;
    DataSetPipeline pplRecebimentos;
    Report m_layouts[10];
};
