#pragma once
#include "mstMaster.h"
// What every listing report window has in common: the user picks filters,
// presses "Visualizar", and the window writes one SQL statement, opens its
// query with it, fills the header texts served through the "Configuracao"
// pipeline and previews one of its layouts (VisualizarRelatorio).
//
// The statement starts from the report's base (a fixed first condition, or
// WHERE 1=1) and gains one AND clause per active filter, in the window's
// order; the values the user chose always travel as bound parameters.
//
//   SqlRelatorio sql(QStringLiteral(" SELECT * FROM ORV_CHEQUES  WHERE 1 = 1 "));
//   if (filtroConta.Ativo()) sql.Igual(QStringLiteral(" AND ORV_CHEQUES.ID_CONTABANCARIA = "), filtroConta.Chave());
//   sql.Periodo(QStringLiteral("ORV_CHEQUES.DT_EMISSAO"), edtEmissaoInicial->Data(), edtEmissaoFinal->Data());
//   sql.Texto(QStringLiteral(" ORDER BY ORV_CHEQUES.ID_CONTABANCARIA, ORV_CHEQUES.CD_CHEQUE"));
//   sql.Aplicar(qryCheques);
#include "VisualizarRelatorio.h"
#include "report/DataPipeline.h"
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QVariantMap>
#include <initializer_list>
#include <memory>

class Connection;
class DataSet;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

// ---- SQL of a run --------------------------------------------------------

class SqlRelatorio {
public:
    explicit SqlRelatorio(const QString &base = QString()) : m_sql(base) {}

    // Text of the program's own (columns, tables, fixed conditions, ORDER BY).
    SqlRelatorio &Texto(const QString &texto);
    // `antes` followed by a bound value, then `depois`:
    //   Igual(" AND ORV_PAGAMENTOS.ID_CONTA_CREDITO = ", 42)
    SqlRelatorio &Igual(const QString &antes, const QVariant &valor, const QString &depois = QString());
    // Codes and numbers by prefix: " AND coluna LIKE" the text followed by %.
    //   Prefixo("ORV_RECEBIMENTOS.CD_DEBITO", "0012")
    SqlRelatorio &Prefixo(const QString &coluna, const QString &texto);
    // Free text by containment (% on both sides); with `maiusculas` both the
    // column and the text are upper-cased.  Typed % and _ stay wildcards.
    SqlRelatorio &Contem(const QString &coluna, const QString &texto, bool maiusculas = false);
    // The period on a date column: " AND coluna >= inicio" and the whole end
    // day (" AND coluna < the day after"); an empty date adds nothing.
    SqlRelatorio &Periodo(const QString &coluna, const QDate &inicio, const QDate &fim);
    // Receivables and payables leave out cancelled and suspended titles.
    SqlRelatorio &ExcluirCanceladosSuspensos(const QString &coluna = QStringLiteral("TP_SITUACAO"));
    // "Todos" / "Sim" / "Não" of a flag column: "Sim" adds coluna = 'S', "Não" coluna <> 'S'.
    SqlRelatorio &SimNao(const QString &coluna, const QString &escolha);

    // A bound value's placeholder, for text put together by the caller (the
    // same placeholder may appear more than once).
    QString Parametro(const QVariant &valor);

    QString Sql() const { return m_sql; }
    const QVariantMap &Parametros() const { return m_parametros; }
    // Replaces the query's SQL and parameters (the query is closed).
    void Aplicar(DataSet &consulta) const;

private:
    QString m_sql;
    QVariantMap m_parametros;
};

// The cost split lines as a derived table, each with its share of its
// payable's amounts: the document value, the paid amount, the interest, the
// fine and the discount are divided among the lines in the proportion of the
// lines' own amounts, rounded to cents, the remainder on the last line (by
// key), so the shares of each amount add up to the payable's.  A payable
// whose lines hold nothing puts the whole on its last line.  Columns:
// `ID_CUSTO`, `ID_PAGAMENTO`, `ID_CONTA_DESPESA`, `ID_CENTROCUSTO`,
// `VL_PAGAMENTO` (the line's own amount) and `VL_DOCUMENTO_RATEIO`,
// `VL_PAGAMENTO_RATEIO`, `VL_JUROS_RATEIO`, `VL_MULTA_RATEIO`,
// `VL_DESCONTO_RATEIO`.  `titulos`, when given, is a condition on the
// payable (alias P) that keeps only the payables whose lines are wanted (a
// report's period), so the engine reads and sorts only those; a payable is
// kept or left whole, so its shares stay the same.
QString RateioPagamentos(const QString &titulos = QString());

// The payables as a derived table, one row per cost line: a payable whose
// cost is split gives one row per split line with the line's expense account,
// cost centre and its shares of the document value and of the paid amount
// (RateioPagamentos); the others keep their own row.  `colunas` are further
// columns of the payable itself.  The rows carry `ID_CONTA_DESPESA`,
// `ID_CENTROCUSTO`, `VL_DOCUMENTO` and `VL_PAGAMENTO` besides them.
QString PagamentosPorCusto(const QStringList &colunas);

// ---- header texts ----------------------------------------------------------

// "Período: Todos", "Período: Após 01/03/2026", "Período: Até 31/03/2026",
// "Período: 01/03/2026 a 31/03/2026": the dates as the boxes show them.
QString TextoPeriodo(const QString &inicio, const QString &fim);
QString TextoPeriodo(const QDate &inicio, const QDate &fim);
// The labels of the active filters joined by single blanks (empty labels
// take no room) and trimmed.
QString TextoTitulo(const QStringList &rotulos);

// ---- filter controls -------------------------------------------------------

// A date box that may stay empty ("  /  /    " means no date).
class CaixaData : public QLineEdit {
    Q_OBJECT
public:
    explicit CaixaData(QWidget *parent = nullptr);
    QDate Data() const;   // null when empty or not a date
    void setData(const QDate &data);
    void Limpar() { setData(QDate()); }
    // The date as the box shows it, "" when empty.
    QString Texto() const;
};

// Before a run: every visible, enabled date box of `janela` is empty or holds
// a date, and every unbound amount or date box of the platform reads
// (confirmTypedValues).  Otherwise the first box that does not is named in a
// message ("'31/02/2027' não é uma data válida."), takes the focus, and the
// answer is false: nothing runs.
bool FiltrosLegiveis(QWidget *janela);

// The two boxes of a period: before a run, an end before its start is
// refused naming the period ("Período: a data final (...) é anterior à data
// inicial (...).").  GrupoDatas ties its own pair; FiltrosLegiveis checks
// them, and PeriodosEmOrdem checks them alone (visible, enabled pairs).
void LigarPeriodo(CaixaData *inicio, CaixaData *fim, const QString &nome);
bool PeriodosEmOrdem(QWidget *janela);

// Start of the month and today, the dates the receivables, payables and
// collection windows open with.
void DatasPadrao(CaixaData *inicio, CaixaData *fim);

// A "Todos"/"Todas" check with its lookup combo.  Entering the combo unticks
// the check; ticking or entering the check clears the combo.  The filter is
// active while the check is unticked and a row is chosen; choosing a row
// positions the lookup dataset on it.
class FiltroTodos : public QObject {
    Q_OBJECT
public:
    FiltroTodos(QCheckBox *todos, QComboBox *combo, DataSet *lookup, const QString &campoChave,
                const QString &campoTexto, const QString &rotulo, QObject *parent = nullptr);

    // Fills the combo again from the lookup dataset (in its order).
    void Recarregar();
    bool Ativo() const;
    QVariant Chave() const;
    QString Texto() const;
    // rotulo + text while active ("Cliente: " + name), else "".
    QString Rotulo() const;
    // Chooses the row with this key (unticking the check); false when absent.
    bool Escolher(const QVariant &chave);
    void MarcarTodos();

    QCheckBox *chkTodos() const { return m_todos; }
    QComboBox *cmbLookup() const { return m_combo; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Posicionar();
    QCheckBox *m_todos;
    QComboBox *m_combo;
    DataSet *m_lookup;
    QString m_campoChave, m_campoTexto, m_rotulo;
};

// ---- the filter panel of the report windows ----------------------------------

// " Período ": the two dates with "até" between them.
void GrupoPeriodo(QWidget *pai, QVBoxLayout *corpo, CaixaData *&inicio, CaixaData *&fim);
// The same pair of dates under another title (" Emissão ", " Vencimento "...).
void GrupoDatas(QWidget *pai, QVBoxLayout *corpo, const QString &titulo, CaixaData *&inicio, CaixaData *&fim);
// A group with a "Todos"/"Todas" check and its lookup combo.
void GrupoTodos(QWidget *pai, QVBoxLayout *corpo, const QString &titulo, const QString &todos, QCheckBox *&chk,
                QComboBox *&cmb);
// GrupoTodos with its FiltroTodos over the lookup dataset (owned by `dono`).
FiltroTodos *GrupoFiltroTodos(QWidget *pai, QVBoxLayout *corpo, const QString &titulo, const QString &todos, DataSet *lookup,
                              const QString &campoChave, const QString &campoTexto, const QString &rotulo, QObject *dono);
// Radio buttons under a title laid out in `colunas` columns, appended to
// `botoes` in the order of `textos`; the first starts checked.
void GrupoEscolhas(QWidget *pai, QVBoxLayout *corpo, const QString &titulo, const QStringList &textos,
                   QList<QRadioButton *> &botoes, int colunas);
// The index of the checked button (0 when none is).
int Escolhido(const QList<QRadioButton *> &botoes);

// Days a title due on `vencimento` is late today (0 when not due yet or
// without a date).
int DiasAtraso(const QDate &vencimento);
// Checks the button of `texto` (botoes in the order of textos); false when
// the text is not one of them.
bool Escolher(const QList<QRadioButton *> &botoes, const QStringList &textos, const QString &texto);
// A read-only dataset over the connection with this SQL, not yet opened (the
// lookups and lists of the filter panel).
std::unique_ptr<DataSet> ListaLeitura(Connection &conexao, const QString &sql);
// The first column of every row of the SQL as text (the choices of a filter
// combo); empty when it cannot be read.
QStringList Nomes(Connection &conexao, const QString &sql);
// The filter panel in two columns side by side, so a tall panel fits a small
// screen; the weights share the width between them.  `raiz` is the panel's
// own layout, for what spans both columns below them.
struct DuasColunas {
    QVBoxLayout *raiz = nullptr, *esquerda = nullptr, *direita = nullptr;
};
DuasColunas FiltrosEmDuasColunas(QWidget *painel, int pesoEsquerda = 1, int pesoDireita = 1);
// A row of radio buttons under a title; the first starts checked.
void GrupoOpcoes(QWidget *pai, QVBoxLayout *corpo, const QString &titulo, std::initializer_list<QRadioButton **> botoes,
                 const QStringList &textos);
// " Opções ": the "Custo" and "Contabilizado" choices (Todos, Sim, Não); the
// caller may add more to the returned row.
QHBoxLayout *GrupoCustoContabilizado(QWidget *pai, QVBoxLayout *corpo, QComboBox *&custo, QComboBox *&contabilizado);
// The "Visualizar" button at the foot of the panel.
QPushButton *BotaoVisualizar(QWidget *pai, QVBoxLayout *corpo);

// ---- the window --------------------------------------------------------------

// What a listing says when no row matches its filter.
inline const QString NadaEncontrado = QStringLiteral("Nenhum registro encontrado com os filtros informados.");

class TrelPadrao : public TmstMaster {
    Q_OBJECT
public:
    explicit TrelPadrao(QWidget *owner = nullptr, const QString &nome = QStringLiteral("relPadrao"));
    ~TrelPadrao() override;

    // Header texts of the last run, served through "Configuracao".
    QString Titulo;
    QString Periodo;

    DataPipeline &pplConfiguracao() { return *m_pplConfiguracao; }
    // "TX_TITULO" and "TX_PERIODO"; nothing for any other name.  Windows that
    // serve more (TX_USUARIO, TX_COLUNA_01...) extend it.
    virtual QVariant pplConfiguracaoGetFieldValue(const QString &campo) const;

    // "Visualizar": hourglass, build the SQL, open the query, fill the texts,
    // preview the chosen layout, close the query.  A query that fails to open
    // (the error went to the connection's handler) previews nothing.
    void btnVisualizarClick();

protected:
    // What each report window gives.
    virtual DataSet &Consulta() = 0;
    virtual void MontarSql(SqlRelatorio &sql) = 0;
    virtual void MontarTextos() = 0;
    virtual Report &LayoutEscolhido() = 0;
    // The layouts' data besides "Configuracao".
    virtual QList<DataPipeline *> Pipelines() = 0;
    // Shows the layout (VisualizarRelatorio); the pipelines include "Configuracao".
    virtual void Exibir(Report &layout, const QList<DataPipeline *> &pipelines);

private:
    std::unique_ptr<CallbackPipeline> m_pplConfiguracao;
};

// ---- layouts -----------------------------------------------------------------

// The label on the right of the common header.
enum class RotuloSistema {
    Brivasol,   // the fixed text "Sistema Brivasol"
    Sistema,    // "Sistema " + TX_SISTEMA of the pipeline "Sistema"
};

// The common page header: the layout's name on the left, the system label on
// the right, the company name (pipeline "Empresa"), then TX_TITULO (left) and
// TX_PERIODO (centred) of "Configuracao" and a rule.  The band is
// AlturaCabecalhoPadrao high; the caller adds its column headings below and
// raises the band's height.
Band &CabecalhoPadrao(Report &layout, RotuloSistema rotulo);
constexpr double AlturaCabecalhoPadrao = 26;
// The common page footer: a rule, the print date and time, "Página n de m".
Band &RodapePadrao(Report &layout);
// Width of the printable area of the layout's paper, in millimetres.
double LarguraUtil(const Report &layout);

// The header fields of the column reports (cash flow, income statement):
// "TX_TITULO", "TX_PERIODO" and "TX_COLUNA_n" (1-based; empty past the last
// column), any case; other names give no value.
QVariant CampoCabecalhoColunas(const QString &campo, const QString &titulo, const QString &periodo,
                               const QStringList &colunas);
