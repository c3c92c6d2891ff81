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
// fechar.
//
// A tabela de trabalho é uma só, ORV_CONCILIACAO, criada uma vez no banco de
// rascunho quando falta, como tabela temporária global que guarda as linhas
// até a conexão terminar: cada conexão (outro computador, outra cópia do
// programa) vê só as suas, e nada delas é gravado nas páginas do banco.  Uma
// importação não muda a estrutura do banco: numa só transação, as linhas da
// leitura anterior da janela saem e as do arquivo entram com um número de
// leitura novo (ID_LEITURA), pelo qual a janela lê e edita as suas, de modo
// que duas janelas abertas no mesmo programa não veem as linhas uma da outra.
// Ao fechar, a janela apaga as linhas da sua leitura.
//
// Uma linha do extrato vira título uma vez só: o título e o registro da linha
// em ORV_EXTRATO_APLICADO (conta e FITID, ou data, valor e documento quando o
// banco não dá FITID) são gravados numa transação, que antes procura a linha
// ali; a chave única da tabela barra um segundo título mesmo quando dois
// usuários conciliam a mesma linha ao mesmo tempo.  As linhas já aplicadas
// chegam conciliadas numa nova leitura do arquivo.
#include "db/DataSet.h"
#include "mstMaster.h"
#include <QDate>
#include <QHash>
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
    // Reads the statement `arquivo` into the work table as a new reading,
    // in place of the window's last one.  False when nothing was imported
    // (the message was shown).
    bool ImportarArquivo(const QString &arquivo);
    // "&Selecionar Período": the four shared lists for the period's dates.
    void SelecionarPeriodo();
    // "Adicionar": a settled title from the current statement line.
    void AdicionarClick();
    // The pages follow the type of the current statement line.
    void PaginasDaLinha();
    // "Calculadora".
    void CalculadoraClick();

    // The work table, in the scratch database.
    static const QString Tabela;
    // The work table once a statement was read ("" before the first).
    QString TabelaTrabalho() const { return m_leitura ? Tabela : QString(); }
    // The key of the last reading in the work table (0 before the first).
    int Leitura() const { return m_leitura; }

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
    void apagarLeitura();
    bool prepararTabela();
    void filtrar(const QString &situacao);
    bool escolhasFeitas(std::initializer_list<std::pair<DBLookupCombo *, const char *>> exigidas);
    bool gravarTitulo(DataSet &titulo, const QString &chave);
    bool adicionarPagamento();
    bool adicionarRecebimento();
    bool marcarLinha();
    void desmarcarLinha();
    bool tabelaAplicadas();

    QList<ListaGuardada> m_guardadas;
    bool m_devolvidas = false;
    int m_leitura = 0;
    QHash<int, QString> m_chaves;   // each line of the reading: its name among the applied lines
    // the bank account chosen when the window was opened
    QVariant m_idConta;
    QVariant m_contaPlano;
    QString m_codigoBanco;
    QString m_descricaoConta;
};
