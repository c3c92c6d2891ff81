#pragma once
class TrelRecebimentos;
// "Recebimentos": o editor das contas a receber.  Cada linha de
// ORV_RECEBIMENTOS é um título (o que um cliente deve, ou uma parcela disso),
// editado direto em dtmOrvanel->tblRecebimentos.
//
// Páginas: "&Recebimento" (aceite e baixa), "Detalhes" (mensagens do boleto,
// cheque com a leitura da linha CMC7, nota fiscal eletrônica), "Selecionar
// Cheques", "Baixar Vários" e "Selecionar".  Menus de situação, seleção de
// tipo e situação, e as impressões (recibo, nota fiscal, duplicata e
// cobrança pela janela de impressão de cobrança).
//
// Regras próprias desta tela:
// - a condição de recebimento (ID_FORMA_DEBITO) dá multa, juros, conta de
//   receita e vencimento pelo prazo (com "U", sábado e domingo vão para a
//   segunda-feira); título sem condição fica sem multa e sem juros;
// - ao sair do valor ou das datas, os valores do boleto, as mensagens
//   (TL_MENSAGENS por MensagemBoleto) e o desconto da taxa do cartão;
// - o pagamento da taxa do cartão é gravado depois do título (procurado por
//   ID_RECEBIMENTO no banco) e apagado com ele;
// - a forma de recebimento da baixa numera o documento pelo contador da
//   conta (NumerarDocumento, em transação própria).
//
// ModoAbertura: vazio (menu), "CAIXA" ou "BANCARIO" (movimentos do dia).
//
// Só "&Recebimento" é montada quando a janela abre.  As outras páginas estão
// na barra desde o início (vazias) e são montadas na primeira vez em que
// aparecem ou em que o código precisa delas (garantir*); até lá os ponteiros
// dos seus controles são nulos.
#include "Baixa.h"
#include "db/DataSet.h"
#include "mstCadastro.h"
#include "money/Currency.h"

class DataPipeline;
class DBCheckBox;
class DBComboBox;
class DBCurrencyEdit;
class DBDateEdit;
class DBGrid;
class DBLineEdit;
class DBLookupCombo;
class DBMemo;
class DBPercentEdit;
class LazyPage;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QToolButton;
struct Report;
class TfrmCobrancaImpressao;

class TmovRecebimentos : public TmstCadastro {
    Q_OBJECT
public:
    explicit TmovRecebimentos(QWidget *parent = nullptr);
    ~TmovRecebimentos() override;

    QString ModoAbertura;

    // ---- menus ----
    QMenuBar *mnuPrincipal;
    QAction *mnuAberto, *mnuProtestado, *mnuSuspenso, *mnuCancelado;
    QAction *mnuSelecionarReais, *mnuSelecionarPrevistos;
    QAction *mnuSelecionarTodos, *mnuSelecionarAbertos, *mnuSelecionarBaixados;
    QAction *mnuImpRecibo, *mnuNotaFiscal, *mnuFaturaDuplicata, *mnuCobrancaParcela, *mnuCobrancaTodas;

    // ---- "&Recebimento" ----
    QWidget *tbsRecebimento;
    QGroupBox *grpRecebimento;
    QGroupBox *pnlAceite;
    DBLookupCombo *edtCliente, *edtContaReceita, *edtCentroCusto, *edtTipoDocumento, *edtCondicaoRecebimento;
    QToolButton *btnContaDebito, *RxSpeedButton4;
    DBLineEdit *edtDescricao, *edtDocumento, *edtParcela, *edtParcelas, *edtReferencia, *edtProtesto;
    DBDateEdit *edtDataLancamento, *edtDataEmissao, *edtDataVencimento;
    QLabel *lblDia;
    DBCurrencyEdit *edtValorDocumento;
    DBPercentEdit *edtPercMulta, *edtPercJuros, *edtPercDescontoDia, *edtPercDescontoFixo;
    DBCurrencyEdit *edtValorMulta, *edtValorJuros, *edtValorDescontoDia, *edtValorDescontoFixo, *edtTaxaBancaria;
    DBCheckBox *chkConferido, *chkContabilizar, *chkCusto, *chkNotaFiscal, *chkCobranca, *chkPrevisao;
    QPushButton *btnParcelas, *btnApropriacao;

    QGroupBox *pnlBaixa;
    DBLookupCombo *edtContaCorrente, *edtFormaRecebimento, *edtTipoRecebimento;
    DBLineEdit *edtDocumentoBaixa;
    DBDateEdit *edtDataRecebimento, *edtDataCredito;
    DBCurrencyEdit *edtValorMultaBaixa, *edtValorJurosBaixa, *edtValorDesconto, *edtValorRecebido;
    DBComboBox *cmbSituacao;
    QPushButton *btnBaixaDataAtual, *btnBaixaVencimento;

    // ---- "Detalhes" (montada por garantirDetalhes) ----
    QWidget *tbsDetalhes{};
    DBMemo *memMensagens{}, *memObservacao{}, *memInstrucoes{};
    DBLineEdit *edtBanco{}, *edtAgencia{}, *edtConta{}, *edtCheque{}, *edtEmitente{}, *edtDocumentoEmitente{},
        *edtChequeObservacao{};
    QLineEdit *edtLeituraCheque{};   // a linha CMC7 do leitor (escondido)
    DBCurrencyEdit *edtValorCheque{};
    DBDateEdit *edtVencimentoCheque{}, *edtRecebimentoCheque{}, *edtDevolucao{}, *edtCompensacao{};
    DBLookupCombo *edtAlinea1{}, *edtAlinea2{};
    DBDateEdit *edtNfeEmissao{};
    DBLineEdit *edtNfeNumero{}, *edtNfeProtocolo{}, *edtPagamento{};

    // ---- "Selecionar Cheques" (garantirCheques) ----
    QWidget *tbsCheques{};
    DBLookupCombo *edtChqCliente{};
    QLineEdit *edtChqValor{}, *edtChqBanco{}, *edtChqAgencia{}, *edtChqCheque{}, *edtChqConta{}, *edtChqNome{},
        *edtChqDocumento{}, *edtChqInicial{}, *edtChqFinal{};
    QPushButton *SpeedButton3{};   // "&Selecionar"
    DBGrid *grdCheques{};

    // ---- "Baixar Vários" (garantirBaixarVarios) ----
    QWidget *tbsBaixarVarios{};
    QLineEdit *edtBxInicial{}, *edtBxFinal{}, *edtBxDocumento{}, *edtBxData{};
    QCheckBox *chkBxTodos{};
    DBLookupCombo *edtBxCliente{}, *edtBxCondicao{}, *edtBxCentroCusto{};
    DBLookupCombo *edtBxConta{}, *edtBxForma{}, *edtBxTipo{};
    QPushButton *btnFiltrar{}, *btnTodos{}, *btnBaixarTodos{};
    DBGrid *grdRecebimentos{};
    QLabel *lblBxTotal{}, *lblBxReceber{}, *lblBxRecebido{};

    // ---- "Selecionar" (garantirSelecionar; a grade da página é a do cadastro) ----
    QWidget *tbsSelecionar{};
    DBLookupCombo *edtSelCliente{}, *edtSelCentroCusto{}, *edtSelContaCorrente{};
    QLineEdit *edtSelValor{}, *edtSelDocAceite{}, *edtSelDocBaixa{}, *edtSelLancamento{}, *edtSelInicial{}, *edtSelFinal{};
    QComboBox *cmbSelReferencia{}, *cmbSelFormato{};
    QPushButton *btnSelecionar{}, *btnSelecionarImprimir{};
    QLabel *lblSelTotal{}, *lblSelReceber{}, *lblSelRecebido{};

    // datasets próprios das pesquisas
    DataSet tblSelecionarCliente;
    DataSet tblSelecionarCentroCusto;

    // Each hidden page built when it is still empty; the page's controls
    // exist from then on.
    void garantirDetalhes();
    void garantirCheques();
    void garantirBaixarVarios();
    void garantirSelecionar();
    // Whether the page was built (shown or needed) since the window opened.
    bool detalhesMontada() const;
    bool chequesMontada() const;
    bool baixarVariosMontada() const;
    bool selecionarMontada() const;

    // ---- operações ----
    void Aberto1Click();
    void Protestado1Click();
    void Suspenso1Click();
    void Baixada1Click();
    void mnuSelecionarReaisClick();
    void mnuSelecionarPrevistosClick();
    void mnuSelecionarTodosClick();
    void mnuSelecionarAbertosClick();
    void mnuSelecionarBaixadosClick();
    void mnuImpReciboClick();
    void NotaFiscal1Click();
    void FaturaDuplicata1Click();
    void Cobranadestaparcela1Click();
    void Cobranadetodasasparcelas1Click();

    void edtCondicaoRecebimentoExit();
    void edtValorDocumentoExit();
    void edtFormaRecebimentoExit();
    void edtContaReceitaExit();
    void edtCentroCustoExit();
    // Saída de "Documento": avisa quando outro recebimento tem o mesmo documento.
    void edtDocumentoExit();
    // Saída de um dos percentuais do boleto: o valor dele sobre o documento.
    void edtPercentualExit(const char *percentual, const char *valor);
    void edtBancoChange();
    // Uma tecla no campo da leitura; true quando a linha foi lida (a tecla não entra).
    bool edtLeituraChequeKeyPress(QChar tecla);
    void btnBaixaDataAtualClick();
    void btnBaixaVencimentoClick();
    void btnLancarPagamentosClick();
    void btnContaDebitoClick();
    void RxSpeedButton4Click();

    // False when a typed filter was refused (nothing was searched).
    bool btnSelecionarClick();
    void btnSelecionarImprimirClick();
    // Fills the receivables report from the search's filters.
    void PrepararRelatorio(TrelRecebimentos &rel);
    void SpeedButton3Click();
    void btnFiltrarClick();
    void btnTodosClick();
    void btnBaixarTodosClick();
    // Duplo clique na grade de "Baixar Vários" (`daGrade`: veio da própria grade).
    void grdRecebimentosDblClick(bool daGrade = true);
    void grdProcurarDblClick();

    // Totais dos títulos carregados.
    void TotalizarSelecao();
    Currency ValorTotal() const { return m_aReceber + m_recebido; }
    Currency ValorReceber() const { return m_aReceber; }
    Currency ValorRecebido() const { return m_recebido; }

    // O vencimento pelo prazo: emissão + dias; com `uteis` ("U"), domingo
    // passa a segunda e sábado passa a segunda.
    static QDate VencimentoPrazo(const QDate &emissao, int dias, bool uteis);
    // Texto digitado num LIKE de prefixo: '\', '%' e '_' escapados com '\'.
    static QString PrefixoLike(const QString &texto);
    // Whether a receivable holds the document typed (a row when one does):
    // the check run on leaving the document box, answered by its index.
    static QString SqlDocumentoExistente();

protected:
    void FormShow() override;
    void FormClose() override;
    void dtsDBDataChange() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnConfirmarClick() override;
    void btnCancelarClick() override;
    void btnApagarClick() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    // Mostra um relatório (a visualização do sistema).
    virtual void ExibirRelatorio(Report &relatorio, const QList<DataPipeline *> &pipelines);
    // Pede a impressão à janela de cobrança já preenchida.
    virtual void VisualizarCobranca(TfrmCobrancaImpressao &frm);

private:
    void ligarNovosCadastros();
    bool novoCliente(const QString &nome);
    bool novoCodigo(DataSet &tabela, const QString &prefixo, const QString &sufixo, const QString &nome);
    void montarMenus();
    void montarRecebimento();
    void montarDetalhes();
    void montarCheques();
    void montarBaixarVarios();
    void prepararSelecionar();
    void montarSelecionar();
    void abrirTabelas();
    void habilitarEdicao(bool ativa);
    void habilitarDetalhes();
    void mostrarTotais();
    void mudarSituacao(const QString &nova);
    void marcarEmCobranca(const QString &nova, const QString &estado);
    void carregarTipo(const QString &tipo);
    void filtrarSituacao(const QString &situacao, QAction *item, const QString &texto);
    void aplicarMultaJuros(const QVariant &idForma, bool escolhida);
    void escreverMensagens();
    void gravarTaxaCartao(const QVariantMap &titulo);
    void baixarLinha(bool daGrade);
    void imprimirCobranca(bool todas, const QString &tipoDocumento);
    bool abrirSql(DataSet &ds, const QString &sql, const QVariantMap &valores);

    Currency m_aReceber, m_recebido;
    // o que as tabelas compartilhadas tinham antes desta tela
    QString m_sqlAnterior, m_filtroAnterior;
    bool m_filtradoAnterior = false;
    bool m_ativoAnterior = false;
    DataSet::Event m_afterPostAnterior;
    bool m_fechando = false;
    bool m_montada = false;
    // what the pages built later take from the window as it stands
    bool m_edicaoAtiva = false;
    bool m_totaisMostrados = false;
    LazyPage *m_detalhes = nullptr;
    LazyPage *m_cheques = nullptr;
    LazyPage *m_baixarVarios = nullptr;
    LazyPage *m_selecionar = nullptr;
};
