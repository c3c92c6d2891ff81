#pragma once
// Cobrança telefônica: seleciona os clientes a chamar (por débitos vencidos ou
// por agendamento no histórico), mostra os débitos de um cliente com juros e
// multa até hoje, registra o contato no histórico e faz o acordo de
// pagamento: entrada opcional e parcelas mensais que substituem os débitos
// marcados.
//
// Páginas: "Seleção", "Agendamento", "Cobrança", "Acordo".
//
// O acordo em simulação são os títulos do cliente com TP_LANCAMENTO "DEB",
// ID_LANCAMENTO = ID_CLIENTE e TP_RECEBIMENTO "S"; confirmado, "R".
// "Apagar Simulação" apaga só os títulos "S"; simular de novo troca a
// simulação anterior, numa só transação.
//
// Os números dos documentos das parcelas sem numeração automática são "99",
// a parcela em dois dígitos e o código do cliente em seis; a partir do
// segundo acordo do cliente seguem-se dois dígitos do número do acordo (o
// contador "ORV_ACORDOS_" + ID_CLIENTE), para que dois acordos nunca tenham o
// mesmo documento.  Simular de novo mantém o número do acordo em simulação.
// As parcelas somam o valor parcelado: o resto do arredondamento vai na
// última.
//
// Confirmar o acordo vale só para o que foi simulado: com uma caixa alterada
// depois da simulação, ou um débito recebido, alterado ou cancelado por outro
// usuário desde que a lista foi lida (valor, situação e carimbo, conferidos
// dentro da transação da confirmação), a confirmação é recusada até que se
// simule de novo.
// Os débitos cancelados e os títulos do acordo tornados reais são gravados
// numa só transação; recusada uma escrita, nada muda e a simulação continua.
// A baixa da entrada vem depois, com o acordo já gravado.
//
// Dois passos ficam em funções trocáveis (os testes respondem por elas):
// - BaixarEntrada: a baixa da entrada, com o recebimento corrente de
//   dtmOrvanel->tblRecebimentos em edição.  Por padrão abre, modal, a janela
//   registrada como "TcadAssinantesBaixa"; true quando a baixa foi aceita.
//   Sem essa janela, a entrada fica em aberto.
// - PedirSenha: o código de autorização digitado, ou nada quando o pedido foi
//   cancelado.  Por padrão a janela "TfrmAutenticacao" (lendo edtSenha quando
//   confirmada) ou, sem ela, uma caixa de texto.
#include "db/DataSet.h"
#include "money/Currency.h"
#include "mstMaster.h"
#include <QDate>
#include <functional>
#include <optional>

class DBDateEdit;
class DBGrid;
class DBLookupCombo;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
struct Report;

class TmovCobranca : public TmstMaster {
    Q_OBJECT
public:
    explicit TmovCobranca(QWidget *parent = nullptr);
    ~TmovCobranca() override;

    QTabWidget *pageCobranca;

    // ---- "Seleção" ----
    QCheckBox *chkTodosClientes;      // "Todos"
    DBLookupCombo *edtCliente;        // por nome
    DBLookupCombo *edtCodigoCliente;  // por código
    QCheckBox *chkTodasCidades;       // "Todas"
    QComboBox *edtCidade;
    DBDateEdit *edtVencimentoInicial, *edtVencimentoFinal;
    QCheckBox *chkIncluirAVencer;     // "Incluir Débitos a Vencer"
    QLineEdit *edtDiasInicial, *edtDiasFinal;
    QLineEdit *edtValorInicial, *edtValorFinal;
    QPushButton *btnVisualizar;       // "Selecionar"
    DBGrid *grdClientes;

    // ---- "Agendamento" ----
    DBLookupCombo *edtSituacao;
    DBDateEdit *edtAgendaInicial, *edtAgendaFinal;
    QPushButton *SpeedButton1;        // "&Selecionar"
    DBGrid *grdAgendamento;

    // ---- "Cobrança" ----
    QLabel *lblNome, *lblTelefone, *lblCelular;
    QLineEdit *edtJuros, *edtMulta;
    DBDateEdit *edtDataCalculo;
    QLabel *lblDebitos, *lblValorDebitos;
    QLabel *lblTotalDocumento, *lblTotalJuros, *lblTotalMulta, *lblTotalGeral;
    DBGrid *grdDebitos;
    QPushButton *btnTodos, *btnSelecionados, *Button1;
    DBGrid *gridHistorico;

    // ---- "Acordo" ----
    QLabel *lblNomeCompleto;
    DBGrid *grdSelecionados;
    QLineEdit *edtValorAcordo, *edtParcelas, *edtTxCorreio, *edtTxBancaria, *edtValorDesconto, *edtPercDesconto,
        *edtValorEntrada, *edtPercJuros;
    DBLookupCombo *edtContaCorrente, *edtReceita, *edtFormaRecebimento;
    DBDateEdit *edtPrimeiroVencimento;
    QCheckBox *edtIncluirRemessa;     // "Incluir na Remessa"
    QPlainTextEdit *memObservacao;
    QLabel *lblStatus;
    DBGrid *grdParcelas;
    QPushButton *btnRecebimentos, *btnApagarSimulacao, *SpeedButton3, *SpeedButton5, *SpeedButton2;

    DataSet qrySelecionarCliente;
    DataSet tblParcelas;

    // O código que autoriza o desconto (sistema.ini [Cobranca] Autorizacao, "6294" por padrão).
    QString CodigoAutorizacao;
    std::function<bool()> BaixarEntrada;
    std::function<std::optional<QString>()> PedirSenha;
    // Mostra um relatório (por padrão a visualização do sistema).
    std::function<void(Report &, DataSet &parcelas)> Visualizar;

    // ---- handlers ----
    bool btnVisualizarClick();
    bool SpeedButton1Click();
    bool btnTodosClick(bool somenteSelecionados = false);
    void tabCobrancaEnter();
    void edtJurosExit();
    void grdDebitosDblClick();
    void Button1Click();
    void gridHistoricoExit();
    void TabSheet2Show();
    void TabSheet2Hide();
    void edtValorDescontoExit();
    void edtPercDescontoExit();
    bool btnRecebimentosClick();
    bool apagarAcordo();
    bool SpeedButton3Click();
    void SpeedButton5Click();
    void SpeedButton2Click();
    void SenhadeAutorizao1Click();
    void edtIncluirRemessaClick();

    // O cliente corrente de dtmOrvanel->tblClientes.
    QVariant IdCliente() const;
    // O layout "Formulário de Acordo".
    static Report RelatorioAcordo();

protected:
    void showEvent(QShowEvent *e) override;
    void FormClose() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void FormShow();
    void CalcularAcordo();
    void AbrirParcelas(const QString &tipo);
    bool EditarRecebimento(const QVariant &id, const std::function<void(DataSet &)> &alterar, bool postar = true);
    bool CondicoesDebitos(QString &sql, QVariantMap &valores);
    bool LerDias(int &d1, bool &tem1, int &d2, bool &tem2);
    bool LerValorTotal(QLineEdit *e, std::optional<Currency> &valor);
    void EntregarTaxas();
    QString DocumentoParcela(int parcela, const QString &sufixo) const;
    QString SufixoAcordo(const QVariant &cliente);
    QVariantList DebitosMarcados(QList<QVariantList> *lidos = nullptr);
    bool DebitosComoSimulados(const QList<QVariantList> &lidos);

    // O que a última simulação usou: a confirmação só vale para ela.
    struct Simulacao {
        QVariant cliente;
        Currency acordo, entrada, txCorreio, txBancaria, desconto;
        int parcelas = 0;
        double juros = 0;
        QDate primeiroVencimento;
        bool remessa = false;
        QVariant conta;
        QVariant forma;         // "Condição de Recebimento"
        QVariantList debitos;
        // cada débito marcado como a lista o mostrou: chave, valor, situação,
        // carimbo e data de recebimento (a confirmação os exige iguais no banco)
        QList<QVariantList> lidos;
        QVariantList titulos;   // as chaves dos títulos simulados
        bool operator==(const Simulacao &o) const;
    };
    std::optional<Simulacao> SimulacaoAtual();
    std::optional<Simulacao> m_simulacao;

    bool m_mostrado = false;
    int m_paginaAnterior = 0;
    bool m_somenteSelecionados = false;
    QString m_sqlRecebimentos;      // o texto de tblRecebimentos antes da janela
    QString m_sqlClientes;          // o texto de tblClientes antes da janela
    QString m_sqlDebitos;           // o texto de tblClientesRecebimentos antes da janela
    bool m_restaurado = false;
    void Restaurar();
    QVariantMap m_parametrosDebitos;
};
