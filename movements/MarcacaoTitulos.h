#pragma once
// What the four windows that mark open titles before they are paid or
// received share (conference of payments and of receipts, release and
// planning of payments): the shared list of titles of the financial data
// module read with the window's own selection, the two date boxes and the
// party box of "&Selecionar", the grid whose check boxes and lists write the
// title's columns (each changed row is posted when the grid leaves it, or
// when the window closes), and "Visualizar", which opens the payables or
// receivables window over the title of the grid.
//
// The selection goes to the database as a query with bound values; the
// list's SQL, filter and state, and the filters of the party lists, are put
// back when the window closes, so no window decides what the next one lists.
#include "ListaCompartilhada.h"
#include "mstMaster.h"

#include <QDate>
#include <QMap>
#include <QVariant>
#include <memory>
#include <vector>

class DataSet;
class DBGrid;
class DBLookupCombo;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class TMarcacaoTitulos : public TmstMaster {
    Q_OBJECT
public:
    enum class Tipo { ConferenciaPagamentos, ConferenciaRecebimentos, LiberacaoPagamentos, PlanejamentoPagamentos };

    QLabel *lblPeriodo;
    QLineEdit *edtDataInicial, *edtDataFinal;   // "dd/mm/aaaa"; empty: no bound on that side
    QLabel *lblParte;
    DBLookupCombo *cmbParte;                    // "Favorecido" or "Cliente"
    QPushButton *btnSelecionar;                 // "&Selecionar"
    QPushButton *btnVisualizar;                 // "Visualizar Pagamento" / "Visualizar Recebimento"
    DBGrid *grdTitulos;

    // "&Selecionar".  False (after a message) when a date box holds text that
    // is not a date; nothing is read then.
    bool Selecionar();
    // "Visualizar ...": the title window over the title of the grid.
    void Visualizar();

    DataSet &Titulos() const;
    Tipo tipo() const { return m_tipo; }

protected:
    TMarcacaoTitulos(const QString &nome, Tipo tipo, QWidget *parent);
    ~TMarcacaoTitulos() override;

    // Reads the list with the window's condition (after the base one) and
    // the boxes' values; `condicao` holds " AND ..." clauses of our own.
    bool Abrir(const QString &condicao, const QMap<QString, QVariant> &valores);
    // A clause of the window's own added to "&Selecionar" (" AND ...").
    virtual QString CondicaoPropria() const { return {}; }
    // Runs after every selection (totals).
    virtual void DepoisDeSelecionar() {}
    // The grid's columns; only the fields in `editaveis` can be changed
    // there (the others are read-only while the window is open).
    void Colunas(const QStringList &campos, const QStringList &titulos, const QStringList &editaveis);
    void FormClose() override;

    QVBoxLayout *corpo;
    QHBoxLayout *linhaFiltros;
    QHBoxLayout *linhaBotoes;

private:
    Tipo m_tipo;
    std::unique_ptr<ListaCompartilhada> m_lista;
    std::vector<std::unique_ptr<FiltroCompartilhado>> m_filtros;
    void protegerColunas();
    void liberarColunas();
    QString m_sql;
    QMap<QString, QVariant> m_valores;
    QStringList m_somenteLeitura;
    QMap<QString, bool> m_leituraAntes;
    bool m_fechada = false;
};

// A date typed in a filter box ("dd/mm/aaaa"): empty gives a null date and
// true; text that is not a date shows "'<texto>' não é uma data válida.",
// puts the focus in the box and gives false.
bool LerDataFiltro(QLineEdit *caixa, QDate &data);
// A date box of the filters ("99/99/9999").
QLineEdit *CaixaDataFiltro(QWidget *pai, const char *nome);

// Opens the payables ("TmovPagamentos") or receivables ("TmovRecebimentos")
// window modally over the title `id` of the shared list `lista`, as from the
// menu; the window puts the list back as it found it when it closes, and
// the list is then read again with `reabrir` and put on the same title.
// The items of a grid pick list ("text<TAB>key") from the rows of a list.
QStringList ItensLista(DataSet &lista, const QString &chave, const QString &texto);

void VisualizarTitulo(QWidget *dono, const QString &classe, DataSet &lista, const QString &chave, const QVariant &id,
                      const std::function<void()> &reabrir);
