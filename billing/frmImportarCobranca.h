#pragma once
// Importar Recibos: the receipts issued by the collection application, read
// from its own Firebird database, become settled receivables here.
//
// The second database is named in the window (at opening, sistema.ini
// [Integracao] Dir); its login comes from the same section, keys Usuario and
// Senha (by default the collection application's own).  Only two of its
// tables are read: SYS_RECIBOS (the receipts) and SYS_USUARIOS (their
// cashiers' names).
//
// Two small files in the program folder keep the user's choices from one
// use to the next, in the program's tab-delimited text format:
//   "caixas.xml"       the cash map: each cashier of the other application
//                      (ID_ORIGEM) and the current account of this program
//                      that receives its money (ID_DESTINO, a chart row);
//   "preferencia.xml"  one row: the revenue account, cost centre and form
//                      of receipt the imported titles take.
//
// "Processar" writes each listed receipt through the financial data
// module's receivables (so the title rules run): a receipt already imported
// (origin TP_ORIGEM_RECIBO "COB" and the same CD_RECIBO, "00042" for receipt
// 42), looked up in the database inside the run's transaction, is updated,
// any other added; a unique key on origin and number makes a repeat
// impossible, also when two users import at once.  The run is one unit.
// A settled title must belong to accounts, so a receipt is listed at the end
// and left out when its cashier has no row in the cash map, when its CPF or
// CNPJ names no client of this program, or when its number is not a whole
// number; the others go on.  The amount received is the receipt's corrected
// amount; the document is that amount less fine and interest, plus the
// discount, so the title is settled.
#include "mstMaster.h"
#include "db/DataSet.h"
#include "db/MemTable.h"
#include <QDate>
#include <QStringList>
#include <memory>

class CaixaData;
class Connection;
class DBGrid;
class DBLookupCombo;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTabWidget;

class TfrmImportarCobranca : public TmstMaster {
    Q_OBJECT
public:
    explicit TfrmImportarCobranca(QWidget *parent = nullptr);
    ~TfrmImportarCobranca() override;

    // ---- the second database ----
    std::unique_ptr<Connection> conCobranca;
    DataSet tblUsuarios;     // SYS_USUARIOS, all rows
    DataSet tblTitulos;      // SYS_RECIBOS of the period
    // ---- the local files ----
    MemTable tblCaixas;      // ID_ORIGEM, ID_DESTINO
    MemTable tblPreferencia; // ID_RECEITA, ID_CENTROCUSTO, ID_FORMACREDITO

    QTabWidget *pgcPaginas;
    // "Processar"
    QLineEdit *edtBanco;
    QPushButton *btnConectar;
    CaixaData *edtDataInicial;
    CaixaData *edtDataFinal;
    QPushButton *btnVisualizar;
    DBGrid *grdTitulos;
    DBLookupCombo *edtReceita;
    DBLookupCombo *edtCentroCusto;
    DBLookupCombo *edtFormaRecebimento;
    QProgressBar *ProgressBar;
    QPushButton *btnProcessar;
    // "Conciliar Caixas"
    QTableWidget *grdCaixas;
    DBLookupCombo *edtCaixaOrigem;
    DBLookupCombo *edtCaixaDestino;
    QPushButton *btnGravarCaixa;
    QPushButton *btnExcluirCaixa;

    // "Conectar": false (after the message) when the database cannot be opened.
    bool btnConectarClick();
    // "Visualizar": the receipts of the period, from the start day to the
    // whole end day.
    bool btnVisualizarClick();
    // "Processar": imports the listed receipts; the status bar shows the counts.
    void btnProcessarClick();

    // The receipts left out by the last run, one line each.
    QStringList NaoImportados;
    int Inseridos = 0, Atualizados = 0;

    // The cash map: the cashier's destination account is set (a row added or
    // changed) or removed, and the file written (deleted when the map is
    // empty); the receipt list follows.
    bool GravarCaixa(const QVariant &origem, const QVariant &destino);
    bool ExcluirCaixa(const QVariant &origem);
    // The destination account of a cashier, null when unmapped.
    QVariant DestinoDoCaixa(const QVariant &origem) const;
    // The preference row's defaults, written to "preferencia.xml".
    bool GravarPreferencia();

    // Where the two local files are.
    static QString ArquivoCaixas();
    static QString ArquivoPreferencia();

protected:
    void FormClose() override;

private:
    void montarTela();
    void carregarArquivos();
    void mostrarCaixas();
    void atualizarLista();
    bool gravarArquivo(MemTable &tabela, const QString &arquivo);
    QString nomeUsuario(const QVariant &id);

    void fechar();

    bool m_preferenciaAlterada = false;
    bool m_fechada = false;
};
