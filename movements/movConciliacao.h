#pragma once
// Conciliação Bancária: o extrato OFX de uma conta bancária numa tabela de
// trabalho do banco de rascunho, ao lado dos pagamentos, recebimentos,
// transferências e cheques do mesmo período.  Uma linha do extrato que ainda
// não tem título vira um pagamento (débito) ou recebimento (crédito) baixado
// nesta conta, e a linha fica conciliada.  Quem compara linhas e títulos é o
// usuário; nada é casado sozinho.
//
// A conta é a corrente da lista de contas bancárias do dtmOrvanel quando a
// janela é criada (a escolha do menu).  As quatro listas compartilhadas
// recebem o período enquanto a janela está aberta e voltam como estavam ao
// fechar.  A tabela de trabalho tem nome único por leitura e é apagada quando
// outra leitura a substitui e quando a janela fecha.
#include "db/DataSet.h"
#include "mstMaster.h"
#include <QDate>
#include <QVariant>
#include <initializer_list>
#include <utility>

class DBGrid;
class DBLookupCombo;
class QAction;
class QDateEdit;
class QMenuBar;
class QPushButton;
class QTabWidget;

class TmovConciliacao : public TmstMaster {
    Q_OBJECT
public:
    explicit TmovConciliacao(QWidget *parent = nullptr);
    ~TmovConciliacao() override;

    // the statement, on the scratch connection
    DataSet tblConciliacao;

    QMenuBar *mnuPrincipal;
    QAction *mnuImportarArquivo;
    QAction *mnuCalculadora;

    DBGrid *grdConciliacao;
    QDateEdit *edtDataInicial;
    QDateEdit *edtDataFinal;
    QPushButton *btnSelecionarPeriodo;
    QPushButton *btnTodos;
    QPushButton *btnConciliados;
    QPushButton *btnNaoConciliados;

    QTabWidget *pgcTitulos;
    QWidget *tabPagamentos;
    QWidget *tabRecebimentos;
    QWidget *tabTransferencias;
    QWidget *tabCheques;
    DBGrid *grdPagamentos;
    DBGrid *grdRecebimentos;
    DBGrid *grdCheques;
    DBLookupCombo *cmbContaDespesa;
    DBLookupCombo *cmbFavorecido;
    DBLookupCombo *cmbFormaPagamento;
    DBLookupCombo *cmbCliente;
    DBLookupCombo *cmbContaReceita;
    DBLookupCombo *cmbFormaRecebimento;
    QPushButton *btnAdicionarPagamento;
    QPushButton *btnAdicionarRecebimento;

    // "Importar Arquivo": the open dialog, then ImportarArquivo(file).
    void ImportarArquivoClick();
    // Reads the statement `arquivo` into a new work table.  False when
    // nothing was imported (the message was shown).
    bool ImportarArquivo(const QString &arquivo);
    // "&Selecionar Período": the four shared lists for the period's dates.
    void SelecionarPeriodo();
    // "Adicionar": a settled title from the current statement line.
    void AdicionarClick();
    // The pages follow the type of the current statement line.
    void PaginasDaLinha();
    // "Calculadora".
    void CalculadoraClick();

    // The work table of the last reading ("" before the first).
    QString TabelaTrabalho() const { return m_tabela; }

protected:
    void FormActivate() override;
    void FormClose() override;

private:
    struct ListaGuardada {
        DataSet *lista;
        QString sql;
        bool ativa;
        bool filtrada;
        QString filtro;
        DataSet *mestre;
        QMap<QString, QString> ligacoes;
    };
    void montarTela();
    void guardarListas();
    void devolverListas();
    void apagarTabela();
    bool criarTabela(const QString &nome);
    void filtrar(const QString &situacao);
    bool escolhasFeitas(std::initializer_list<std::pair<DBLookupCombo *, const char *>> exigidas);
    bool gravarTitulo(DataSet &titulo, const QString &chave);
    bool adicionarPagamento();
    bool adicionarRecebimento();
    bool marcarLinha();

    QList<ListaGuardada> m_guardadas;
    bool m_devolvidas = false;
    QString m_tabela;
    // the bank account chosen when the window was opened
    QVariant m_idConta;
    QVariant m_contaPlano;
    QString m_codigoBanco;
    QString m_descricaoConta;
};
