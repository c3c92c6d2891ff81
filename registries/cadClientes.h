#pragma once
// The client registry ("Clientes"): one ORV_CLIENTES row with its contacts,
// commercial and bank references, the client-relations history and the
// work-orders equipment, all bound to the shared datasets of the data
// modules.  A new client starts from its CPF or CNPJ; the document, the state
// registration, the state and the city are checked on leaving their fields;
// names are checked for duplicates while inserting; the postal-code lookup
// fills the address; a client is deleted with its children in one
// transaction, or not at all when other records point at it.
#include "mstCadastro.h"
#include "FiltroClientes.h"

#include <QPointer>
#include <QSet>

class BuscaCep;
class DBComboBox;
class DBCurrencyEdit;
class DBDateEdit;
class DBGrid;
class DBLineEdit;
class DBLookupCombo;
class DBMaskEdit;
class DBMemo;
class DBNavigator;
class DBRadioGroup;
class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QGroupBox;
class QLabel;
class QMenuBar;
class QToolButton;

class TcadClientes : public TmstCadastro {
    Q_OBJECT
public:
    explicit TcadClientes(QWidget *parent = nullptr);
    ~TcadClientes() override;

    // ---- header (always visible) --------------------------------------------------
    QGroupBox *grpCabecalho;
    QLabel *lblNome;
    DBLineEdit *edtNome, *edtFantasia, *edtCodigo;
    DBComboBox *cmbSituacao;

    // ---- pages -----------------------------------------------------------------------
    QWidget *tabInformacoes, *tabEnderecos, *tabFinanceiro, *tabFaturamento, *tabHistorico;
    class QTabWidget *pcInformacoes;
    QWidget *tabAdicionais, *tabComerciais, *tabEquipamentos;

    // ---- "&Cadastro" --------------------------------------------------------------------
    DBLineEdit *edtEndereco, *edtNumero, *edtComplemento, *edtPais, *edtCodigoPais, *edtEmail, *edtWebsite,
        *edtTelefone, *edtCelular, *edtFax, *edtIm, *edtCadastro;
    DBComboBox *edtBairro, *edtCidade, *edtEstado;
    DBLookupCombo *cmbPais;
    DBMaskEdit *edtCep, *edtDocumento;
    DBLineEdit *edtCiIe;
    DBDateEdit *edtData;
    QLabel *lblDocumento, *lblCiIe, *lblData;
    DBRadioGroup *rdgTipo;
    DBLookupCombo *cmbPerfil;
    QToolButton *btnPerfil, *btnEmail, *SpeedButton1;
    DBGrid *gridContatos;
    DBNavigator *navContatos;

    // ---- "Informações" ------------------------------------------------------------------
    DBMemo *memSocios, *memObservacoes1, *memObservacoes2;
    DBLookupCombo *cmbSegmento, *cmbAtividade;
    DBLineEdit *edtLogin, *edtSenha;
    class DBCheckBox *chkInternet;
    DBGrid *gridComerciais, *gridBancos, *gridEquipamentos;
    DBNavigator *navComerciais, *navBancos, *navEquipamentos;

    // ---- "&Endereços" ----------------------------------------------------------------------
    DBComboBox *cmbCobEstado, *cmbEntEstado;

    // ---- "&Financeiro" ----------------------------------------------------------------------
    DBCurrencyEdit *wwDBEdit3;  // credit limit
    DBCurrencyEdit *edtDisponivel;
    DBGrid *gridRecebimentos;

    // ---- "Faturamento" ----------------------------------------------------------------------
    DBComboBox *cmbTabela;

    // ---- "&Histórico" -------------------------------------------------------------------------
    DBGrid *gridHistorico;
    DBLookupCombo *edtAtendente;

    // ---- search page ---------------------------------------------------------------------------
    DBRadioGroup *rdgProcurar;
    QList<QToolButton *> botoesLetras;

    // ---- "Selecionar" page ---------------------------------------------------------------
    QWidget *tabSelecionar;
    QComboBox *cmbSelSituacao, *cmbSelBairro, *cmbSelCidade, *cmbSelEstado, *cmbSelPerfil, *cmbSelVendedor,
        *cmbSelLoja, *cmbSelSegmento;
    QLineEdit *edtSelNome, *edtSelEndereco, *edtSelTelefone, *edtSelDiaInicio, *edtSelDiaTermino, *edtSelMes,
        *edtSelVendaInicio, *edtSelVendaFim;
    QPushButton *btnSelecionar;
    QToolButton *SpeedButton28, *SpeedButton29;
    DBGrid *grdSelecionar;
    void btnSelecionarClick();
    void SpeedButton28Click();
    void SpeedButton29Click();
    void grdSelecionarDblClick();
    // The filters the page's controls give.  False, with the message to show,
    // when a day, month or date cannot be read.
    bool FiltroSelecao(FiltroClientes *filtro, QString *mensagem) const;

    // ---- menus ------------------------------------------------------------------------------------
    QMenuBar *mnuPrincipal;
    QAction *mnuSelecionarAtivos, *mnuSelecionarInativos, *mnuSelecionarBloqueados, *mnuSelecionarEmail;
    QAction *mnuBuscarpeloCEP, *ExportarClientesExcel1;
    QAction *mnuImpressaoRelacaoClientes, *FichadeCliente1, *mnuImpressaoFormularioCliente, *FichaFinanceira1,
        *mnuImpEtiquetasNome, *mnuImpEtiquetasContatos, *ConverterClienteparaPotencial1, *VerificarCdigos1,
        *MostrarClientessemCodigoIBGE1;

    // ---- handlers (the window's events; public so callers and tests can run them) ----
    void edtDocumentoExit();
    void edtCiIeExit();
    void edtEstadoExit();
    void edtCidadeExit();
    void edtNomeExit();
    void edtFantasiaExit();
    bool edtBairroNotInList(const QString &texto);
    bool edtCidadeNotInList(const QString &texto);
    bool edtEstadoNotInList(const QString &texto);
    bool edtPaisNotInList(const QString &texto);
    void mnuBuscarpeloCEPClick();
    void ACBrCEPBuscaEfetuada();
    void SpeedButton2Click(QChar letra);
    void rdgProcurarClick();
    void btnEmailClick();
    void SpeedButton1Click();
    void wwDBEdit3Exit();
    void gridHistoricoExit();
    void edtAtendenteEnter();
    void edtAtendenteExit();
    void mnuSelecionarAtivosClick();
    void mnuSelecionarInativosClick();
    void mnuSelecionarBloqueadosClick();
    void mnuSelecionarEmailClick();

    // Fills a district, city or state combo with the values the clients
    // use, once per window (when the combo is first entered).
    void CarregarListaDistinta(DBComboBox *combo);

    // The postal-code lookup in use (tests wait for its answer).
    BuscaCep *buscaCep() const { return m_cep; }
    // True while the editing pages accept input.
    bool PaginasHabilitadas() const;

protected:
    void FormShow() override;
    void FormClose() override;
    void dtsDBDataChange() override;
    void btnNovoClick() override;
    void btnModificarClick() override;
    void btnConfirmarClick() override;
    void btnCancelarClick() override;
    void btnApagarClick() override;

private:
    // the module's codes of "Adicionar", "Modificar" and "Apagar" (empty: none);
    // each handler checks its own, whatever started it
    QString m_codigosAcao[3];
    void ConferirAcao(int acao) const;
    void montarCabecalho();
    void montarCadastro();
    void montarInformacoes();
    void montarEnderecos();
    void montarFinanceiro();
    void montarFaturamento();
    void montarHistorico();
    void montarProcurar();
    void montarSelecionar();
    void CarregarListasSelecao();
    void montarMenus();
    void abrirDataSets();
    void HabilitarPaginas(bool sim);
    void Listar(const QString &situacao, QAction *item, const QString &texto);
    void marcarSelecao(QAction *item);
    void avisarDuplicidade(const char *coluna, const QString &texto, const QString &mensagem);
    bool acrescentarGeografia(class DataSet &tabela, const QString &texto, DBComboBox *combo);
    void enviarEmail(const QString &endereco);
    // Opens a registry of the window table modally ("Opção em Desenvolvimento"
    // while it does not exist yet).
    void AbrirLista(const QString &classe);

    QString m_tipoLigado;  // "F" or "J": how the document edits are bound now
    QVariant m_limiteAntes; // credit limit when the edit entered the limit field
    bool m_paginasHabilitadas = false;
    BuscaCep *m_cep;
    // what the window found in the shared datasets, put back on close
    QString m_sqlClientes, m_sqlPlanoContas;
    QSet<DBComboBox *> m_listasCarregadas;
    bool m_filtradoClientes = false;
    QString m_filtroClientes;
};
