#pragma once
class TrelPagamentos;
// "Pagamentos": o editor de contas a pagar sobre dtmOrvanel->tblPagamentos.
// Lança títulos, propõe encargos e baixa um a um (TBaixaTitulo) ou em lote,
// muda a situação, apaga os lançados à mão, pesquisa e totaliza, imprime o
// recibo, importa títulos de um arquivo texto e abre as parcelas.
//
// Modo de abertura (ModoAbertura): vazio pelo menu, "CAIXA" pelo movimento de
// caixa e "BANCARIO" pelo movimento bancário, que lançam um título do dia da
// conta corrente da lista de contas de caixa ou bancárias.
//
// O que a janela troca nos DataSets compartilhados (SQL, parâmetros e filtro
// de tblPagamentos, SQL de tblPlanoContas) e o ContextoEdicao do módulo
// voltam ao que eram quando ela fecha.
//
// Só "&Pagamento" é montada quando a janela abre.  "Cheques", "Observações",
// "Baixar Vários" e os filtros de "Pesquisar" estão na barra desde o início
// (vazias) e são montadas na primeira vez em que aparecem ou em que o código
// precisa delas (garantir*); até lá os ponteiros dos seus controles são nulos.
#include "Baixa.h"
#include "db/DataSet.h"
#include "db/MemTable.h"
#include "money/Currency.h"
#include "mstCadastro.h"
#include <QDate>

class DBCheckBox;
class EscritaGuardada;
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
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QCheckBox;
class QDateEdit;
struct Report;

// Texto de um valor com duas casas no formato brasileiro ("1.234,50").
QString FormatarValorPagamento(Currency valor);

// O leiaute do "Recibo de Pagamento" (A4, milímetros, margens de 6 mm) sobre
// o pipeline "Pagamento" (o título corrente) e "Empresa".
Report LayoutReciboPagamento();

// O leiaute "Relação de Cheques" (A4) sobre o pipeline "Cheques": os cheques
// de clientes que pagaram o título corrente.
Report LayoutRelacaoCheques();

class TmovPagamentos : public TmstCadastro {
    Q_OBJECT
public:
    explicit TmovPagamentos(QWidget *parent = nullptr);
    ~TmovPagamentos() override;

    // "", "CAIXA" ou "BANCARIO"; definido antes de mostrar a janela.
    QString ModoAbertura;

    // ---- menu --------------------------------------------------------------------
    QMenuBar *mnuPrincipal;
    QAction *mnuFavorecidoNomeFantasia;
    QAction *Aberto1, *Protestado1, *Suspenso1, *Cancelado1;
    QAction *mnuSelecionarReais, *mnuSelecionarPrevistos;
    QAction *mnuSelecionarTodos, *mnuSelecionarAbertos, *mnuSelecionarBaixados, *Cancelados1;
    QAction *mnuImpRecibo;
    QAction *ImportarPagamentos1;
    QAction *AcertarApropriaodeCustos1;

    // ---- página "&Pagamento" ----------------------------------------------------------
    QGroupBox *grpPagamento;
    QGroupBox *pnlAceite;
    QGroupBox *pnlBaixa;
    QWidget *tabCheques, *tabObservacoes, *tabBaixarVarios;
    DBLookupCombo *cmbFavorecido;          // por nome (tblContasCredito)
    DBLookupCombo *cmbFavorecidoFantasia;  // por nome fantasia (tblFornecedores)
    DBLookupCombo *cmbContaDespesa, *cmbCentroCusto, *cmbTipoDocumento, *cmbFormaCredito;
    DBLineEdit *edtDescricao, *edtDocumento, *edtParcela, *edtParcelas, *edtReferencia, *edtProtesto,
        *edtLocalPagamento;
    DBDateEdit *edtDataLancamento, *edtDataEmissao, *edtDataVencimento;
    QLineEdit *edtDia;
    DBCurrencyEdit *edtValorDocumento;
    DBPercentEdit *edtPrMulta, *edtPrJuros, *edtPrDescontoDia, *edtPrDescontoFixo;
    DBCurrencyEdit *edtVlMulta, *edtVlJuros, *edtVlDescontoDia, *edtVlDescontoFixo, *edtTaxa;
    DBCheckBox *chkCusto, *chkContabilizar, *chkAprovado, *chkConferido, *chkNotaFiscal, *chkCobranca,
        *chkPrioridade, *chkPrevisao;
    QPushButton *btnLancarPagamentos;      // "Parcelas"
    // baixa
    DBLookupCombo *cmbContaCorrente, *cmbFormaDebito, *cmbTipoPagamento;
    DBLineEdit *edtDocumentoDebito;
    DBDateEdit *edtDataPagamento, *edtDataDebito;
    DBCurrencyEdit *edtMulta, *edtJuros, *edtDesconto, *edtValorPago;
    DBCheckBox *chkLiberado;
    DBComboBox *cmbSituacao;
    QPushButton *btnBaixaDataAtual, *btnBaixaVencimento;
    DBMemo *memObservacao{};
    DBGrid *grdCheques{};
    // página "Cheques"
    DBCurrencyEdit *edtValorCheques{}, *edtValorComplemento{}, *edtValorPagoCheques{};
    QPushButton *btnAdicionarCheque{}, *btnRemoverCheque{}, *btnImprimirCheques{};

    // ---- página "Baixar Vários" --------------------------------------------------------
    DBGrid *grdPagamentos{};
    QCheckBox *chkAbertos{};
    QDateEdit *edtBaixaData{};
    DBLookupCombo *cmbBaixaConta{}, *cmbBaixaForma{}, *cmbBaixaTipo{};
    QPushButton *btnBaixarTodos{};           // "Baixar Todos"
    QLineEdit *edtLoteValorTotal{}, *edtLoteValorAPagar{};

    // ---- página "Pesquisar" --------------------------------------------------------------
    DataSet tblSelecionarContaCredito, tblSelecionarCentroCusto, tblSelecionarTipoDocumento;
    DBLookupCombo *cmbSelFavorecido{}, *cmbSelCentroCusto{}, *cmbSelContaDespesa{}, *cmbSelTipoDocumento{},
        *cmbSelContaCorrente{};
    QLineEdit *edtSelValor{}, *edtSelDocumento{}, *edtSelReferencia{}, *edtSelLancamento{};
    QComboBox *cmbSelReferencia{};           // "Vencimento", "Pagamento", "Emissão", "Lançamento"
    QLineEdit *edtSelDataInicial{}, *edtSelDataFinal{};   // dd/mm/aaaa, vazias sem limite
    QComboBox *cmbSelFormato{};              // "Pagamentos em Aberto", ... "Todos os Pagamentos"
    QComboBox *cmbSelCusto{}, *cmbSelContabilizado{};     // "Sim", "Não", "Todos"
    QPushButton *btnSelecionar{}, *btnSelecionarImprimir{};
    QLineEdit *edtTotal{}, *edtTotalAPagar{}, *edtTotalPago{};   // "Valor Total", "Valor a Pagar", "Valor Pago"

    // the in-memory table of the text import
    MemTable txtPagamentos{QStringLiteral("txtPagamentos")};

    // Each hidden page built when it is still empty; the page's controls
    // exist from then on.
    void garantirCheques();
    void garantirObservacoes();
    void garantirBaixarVarios();
    void garantirPesquisa();
    // Whether the page was built (shown or needed) since the window opened.
    bool chequesMontada() const;
    bool observacoesMontada() const;
    bool baixarVariosMontada() const;
    bool pesquisaMontada() const;

    // ---- operações --------------------------------------------------------------------------
    // Totais dos títulos carregados.
    void TotalizarSelecao();
    Currency TotalAPagar() const { return m_aPagar; }
    Currency TotalPago() const { return m_pago; }
    // "Selecionar" da pesquisa: monta o SQL, abre e totaliza.  False quando um
    // valor digitado não pôde ser lido (a mensagem já foi mostrada).
    bool Selecionar();
    // O SQL e os valores da pesquisa como os filtros estão; false (com a
    // mensagem) quando um valor digitado não pode ser lido.
    bool MontarPesquisa(QString &sql, QMap<QString, QVariant> &valores);
    // "Baixa na Data Atual", "Baixa no Vencimento", saída de "Valor Documento".
    void BaixaDataAtual();
    void BaixaVencimento();
    void CalcularEncargos();
    // Entrada em "Valor Pago": documento + tarifa + multa + juros - desconto.
    void ProporValorPago();
    // Saída de um percentual do boleto: o valor correspondente.
    void CalcularPercentual(const char *percentual, const char *valor);
    // Saída de "Documento": aviso de documento já lançado.
    void VerificarDocumento();
    // Whether a payable holds the document typed (a row when one does): the
    // check on leaving the document box and the import's, answered by its index.
    static QString SqlDocumentoExistente();
    // "Selecionar Tipo" e "Selecionar Situação".
    void SelecionarTipo(const QString &tipo);
    void SelecionarSituacao(const QString &situacao);
    // "Operações".
    void ModificarParaAberto();
    void ModificarParaProtestado();
    void ModificarParaSuspenso();
    void CancelarPagamento();
    // Página "Baixar Vários".
    void grdPagamentosDblClick(bool daGrade = true);
    void BaixarTodos();
    void chkAbertosClick();
    // "Importar Pagamentos": o diálogo e então ImportarArquivo.
    void ImportarPagamentosClick();
    bool ImportarArquivo(const QString &arquivo);
    // "Recibo de Pagamento".
    void ImprimirRecibo();
    // "Imprimir" of the search: the search runs, then the payables report
    // receives its filters and runs.
    void btnSelecionarImprimirClick();
    // Fills the payables report from the search's filters.
    void PrepararRelatorio(TrelPagamentos &rel);
    // "Favorecido pelo Nome Fantasia".
    void AlternarNomeFantasia();
    bool NomeFantasia() const { return m_fantasia; }
    // "Parcelas".
    void btnLancarPagamentosClick();
    // "Apropriação de Custos" e "Acertar Apropriação de Custos".
    void SpeedButton5Click();
    void AcertarApropriaodeCustos1Click();
    // Página "Cheques".
    void btnAdicionarChequeClick();
    void btnRemoverChequeClick();
    void btnImprimirChequesClick();
    void CalcularValorCheques();
    // Saídas de "Valor Complemento" e dos dois "Valor Pago".
    void SairValorComplemento();
    void SairValorPago();
    QPushButton *btnApropriacao() const { return m_btnApropriacao; }
    // O favorecido que recebe o foco (o visível).
    DBLookupCombo *FavorecidoVisivel() const;

    // Respostas de "não está na lista" dos lookups (públicas para os testes).
    bool NovoFornecedor(const QString &texto);
    bool NovoTipoDocumento(const QString &texto);
    bool NovaFormaPagamento(const QString &texto);
    bool NovoTipoPagamento(const QString &texto);

protected:
    void FormShow() override;
    void FormClose() override;
    void dtsDBDataChange() override;
    void pcClientesChange() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnConfirmarClick() override;
    void btnCancelarClick() override;
    void btnApagarClick() override;

private:
    bool chequesComoMostrados(EscritaGuardada *g);
    void montarTela();
    void montarPagina();
    void montarBaixarVarios();
    void montarPesquisa();
    void montarCheques();
    void montarObservacoes();
    void habilitarObservacao(bool habilitar);
    void mostrarTotais();
    void gravarEVoltarAEdicao(bool tambemEdicao);
    void montarMenu();
    void ligarEventos();
    void habilitarEdicao(bool habilitar);
    void mudarSituacao(const QString &situacao);
    void marcarEmCobranca(const QString &nova, const QString &estado);
    bool temAcesso(const char *codigo) const;
    void estreitar(DBLookupCombo *combo, DataSet &lista);
    void mostrarFavorecido();
    bool novoCodigo(DataSet &tabela, const QString &texto);
    bool apagarTitulo(const QVariant &id);
    void aplicarBaixaLote();
    // "Adicionar" without the navigator's own action
    void novoTitulo();

    // o que a janela encontrou nos DataSets compartilhados
    QString m_sqlPagamentos, m_filtroPagamentos, m_sqlPlanoContas, m_contextoAntes;
    bool m_pagamentosFiltrado = false, m_pagamentosAtivo = false, m_planoContasAtivo = false;
    bool m_devolvido = false;
    bool m_fantasia = false;
    Currency m_aPagar, m_pago;
    QPushButton *m_btnApropriacao = nullptr;
    // what the pages built later take from the window as it stands
    bool m_observacaoHabilitada = false;
    bool m_totaisMostrados = false;
    LazyPage *m_cheques = nullptr;
    LazyPage *m_observacoes = nullptr;
    LazyPage *m_baixarVarios = nullptr;
    LazyPage *m_pesquisa = nullptr;
};
