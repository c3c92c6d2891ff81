#pragma once
// The supplier registry ("Fornecedores"): one ORV_FORNECEDORES row with its
// contacts, commercial and bank references, payables, product links and the
// client-relations history, all bound to the shared datasets of the data
// modules.  The document and the state registration are checked on leaving
// their fields; names are checked for duplicates while inserting; the
// postal-code lookup fills the address; the search page searches by the
// start of a column ("Exata") or filters by a piece of the name
// ("Aproximada"); the selection page lists the active suppliers that match a
// set of filters; a supplier is deleted with its children in one
// transaction, or not at all when other records point at it.
#include "mstCadastro.h"

class BuscaCep;
class DBComboBox;
class DBDateEdit;
class DBGrid;
class DBLineEdit;
class DBLookupCombo;
class DBMaskEdit;
class DBMemo;
class DBNavigator;
class DBRadioGroup;
class DataSet;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QToolButton;

class TcadFornecedores : public TmstCadastro {
    Q_OBJECT
public:
    explicit TcadFornecedores(QWidget *parent = nullptr);
    ~TcadFornecedores() override;

    // ---- header (always visible) --------------------------------------------------
    QGroupBox *grpCabecalho;
    QLabel *lblNome;
    DBLineEdit *edtNome, *edtFantasia, *edtCodigo;
    DBComboBox *cmbSituacao;

    // ---- pages -----------------------------------------------------------------------
    QWidget *tabInformacoes, *tabFinanceiro, *tabProdutos, *tabDescricao, *tabHistorico, *tabSelecionar;

    // ---- "&Cadastro" --------------------------------------------------------------------
    DBLineEdit *edtEndereco, *edtEmail, *edtWebsite, *edtTelefone, *edtFax, *edtContato, *edtIm, *edtCadastro;
    DBLookupCombo *edtBairro, *edtCidade, *edtEstado, *edtPais;
    DBMaskEdit *edtCep, *edtCnpjcpf;
    DBLineEdit *edtCiIe;
    DBDateEdit *edtData;
    QLabel *lblDocumento, *lblCiIe, *lblData;
    DBRadioGroup *rdgTipoFornecedor;
    DBLookupCombo *cmbPerfil, *cmbSegmento, *cmbAtividade;
    QToolButton *btnPerfil, *btnEmail, *SpeedButton1;
    DBGrid *gridContatos;
    DBNavigator *navContatos;

    // ---- "Informações" ------------------------------------------------------------------
    DBMemo *memSocios, *memObservacoes;
    DBLineEdit *edtLogin, *edtSenha, *edtLembrete;
    class DBCheckBox *chkExtranet;
    DBGrid *gridComerciais, *gridBancos;
    DBNavigator *navComerciais, *navBancos;

    // ---- "Financeiro", "Produtos", "Descrição" ---------------------------------------------
    DBGrid *gridPagamentos, *gridProdutos;
    DBMemo *memDescricao;

    // ---- "&Histórico" -------------------------------------------------------------------------
    DBGrid *gridHistorico;

    // ---- "&Selecionar" ------------------------------------------------------------------------
    QLineEdit *edtSelNome, *edtSelProdutos;
    QComboBox *cmbSelBairro, *cmbSelCidade, *cmbSelEstado, *cmbSelCentroCusto, *cmbSelSegmento, *cmbSelAtividade;
    DBRadioGroup *rdgSelTipo;  // " Tipo Fornecedor "
    QPushButton *btnSelecionar, *btnSelecionarTodos;
    QToolButton *SpeedButton28, *SpeedButton29;  // "Marcar Todos", "Desmarcar Todos"
    DBGrid *grdSelecionar;

    // ---- search page ---------------------------------------------------------------------------
    DBRadioGroup *rdgProcurar;  // " Procurar por: "
    DBRadioGroup *rdgTipo;      // " Tipo ": "Exata", "Aproximada"
    QList<QToolButton *> botoesLetras;

    // ---- menus ------------------------------------------------------------------------------------
    QMenuBar *mnuPrincipal;
    QAction *mnuSelecionarAtivos, *mnuSelecionarInativos, *mnuSelecionarTodos, *mnuSelecionarEmail;
    QAction *BuscarCEP1, *ProdutosComprados1, *RelaodeClientes1, *FichadoCliente1, *mnuImpEtiquetasNome,
        *mnuImpEtiquetasContato;

    // ---- handlers (the window's events; public so callers and tests can run them) ----
    void edtCnpjcpfExit();
    void edtCiIeExit();
    void edtNomeExit();
    void edtFantasiaExit();
    bool edtBairroNotInList(const QString &texto);
    bool edtCidadeNotInList(const QString &texto);
    bool edtEstadoNotInList(const QString &texto);
    bool edtPaisNotInList(const QString &texto);
    void BuscarCEP1Click();
    void ACBrCEPBuscaEfetuada();
    void SpeedButton2Click(QChar letra);
    void rdgProcurarClick();
    void rdgTipoClick();
    void edtProcurarKeyUp();
    void grdProcurarTitleButtonClick(const QString &campo);
    void grdProcurarCalcTitleAttributes();
    void btnEmailClick();
    void SpeedButton1Click();
    void gridHistoricoExit();
    void mnuSelecionarAtivosClick();
    void mnuSelecionarInativosClick();
    void mnuSelecionarTodosClick();
    void mnuSelecionarEmailClick();
    void btnSelecionarClick();
    void btnSelecionarTodosClick();
    void SpeedButton28Click();
    void SpeedButton29Click();
    void grdSelecionarDblClick();
    void ProdutosComprados1Click();
    void RelaodeClientes1Click();
    void FichadoCliente1Click();
    void mnuImpEtiquetasNomeClick();
    void mnuImpEtiquetasContatoClick();

    // The postal-code lookup in use (tests wait for its answer).
    BuscaCep *buscaCep() const { return m_cep; }
    // True while the editing pages accept input.
    bool PaginasHabilitadas() const { return m_paginasHabilitadas; }
    // The column that orders the supplier list now.
    QString Ordem() const { return m_ordem; }

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;
    void dtsDBDataChange() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnConfirmarClick() override;
    void btnCancelarClick() override;
    void btnApagarClick() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // the module's codes of "Adicionar", "Modificar" and "Apagar" (empty: none);
    // each handler checks its own, whatever started it
    QString m_codigosAcao[3];
    void ConferirAcao(int acao) const;
    void montarMenus();
    void montarCabecalho();
    void montarCadastro();
    void montarInformacoes();
    void montarFinanceiro();
    void montarProdutos();
    void montarDescricao();
    void montarHistorico();
    void montarSelecionar();
    void montarProcurar();
    void abrirDataSets();
    void encherListasSelecao();
    void HabilitarPaginas(bool sim);
    void Filtrar(const QString &situacao, QAction *item, const QString &texto);
    void ReabrirAtivos();
    void Ordenar(const QString &campo);
    void marcarSelecao(QAction *item);
    void marcarTodos(const QString &valor);
    void avisarDuplicidade(const char *coluna, const QString &texto, const QString &mensagem);
    bool acrescentarGeografia(DataSet &tabela, const QString &texto);
    void AbrirLista(const QString &classe);
    void imprimirEtiquetas(bool contatos);

    QString m_tipoLigado;  // "F" or "J": how the document edits are bound now
    bool m_paginasHabilitadas = false;
    QString m_ordem = QStringLiteral("TX_NOME");
    BuscaCep *m_cep;
    // what the window found in the shared datasets, put back on close
    QString m_sqlFornecedores, m_filtroFornecedores;
    bool m_filtradoFornecedores = false;
};
