#pragma once
// Alterdata Exportação WCONT: the settled payables, the received receivables
// and the transfers of a period as journal entries for the outside
// accounting package, in three text files written side by side:
//
//   <pasta>/<yyyy-mm-dd>-<yyyy-mm-dd>_wcont_baixas.txt         payments
//   <pasta>/<yyyy-mm-dd>-<yyyy-mm-dd>_wcont_recebimentos.txt   receipts
//   <pasta>/<yyyy-mm-dd>-<yyyy-mm-dd>_wcont_transferencias.txt transfers
//
// One entry a line: "","debit","credit","dd/mm/yyyy","1234,50","centre",
// "HISTORY","",key -- Windows-1252, CR LF, a double quote inside a field
// doubled, dates and decimal comma the same on every machine.  The debit
// and credit fields carry the reduced codes (CD_PLANOCONTA) of the chart
// rows; a row without a reduced code leaves its field empty and the log
// names it by its classification, as the debit or credit side the file
// writes it on.
//
// A run is one unit: the three files are written and the rows marked as
// exported (TP_EXPORTADO_BAIXA / TP_EXPORTADO "S" and the export time)
// together; a file that cannot be written leaves no mark and no file
// replaced.  "Não Exportados" takes every row not marked "S" (never
// exported rows have no mark at all).
#include "mstMaster.h"
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QStringList>

class CaixaData;
class Connection;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace ExportacaoWCont {

struct Opcoes {
    QDate inicio, fim;
    bool somenteNaoExportados = false;   // " Seleção ": "Não Exportados"
    bool somenteContabilizados = false;  // " Exportar ": "Contabilizados"
    QString pasta;
    QDateTime agora;                     // the export time of the marks
    int idUsuario = 0;                   // the stamps of the marked rows
};

struct Resultado {
    bool ok = false;
    QStringList log;
    QString erro;                        // why the files were not written
    QStringList arquivos;                // payments, receipts, transfers
    int baixas = 0, recebimentos = 0, transferencias = 0;
};

// The file of one kind for the period ("_wcont_baixas.txt" and the like).
QString NomeArquivo(const QString &pasta, const QDate &inicio, const QDate &fim, const QString &sufixo);
// One line of the files, without its CR LF.
QString Linha(const QString &debito, const QString &credito, const QDate &data, double valor, const QString &centro,
              const QString &historico, qint64 chave);
// The history in capitals, accented letters included.
QString Maiusculas(const QString &texto);
// "1234,50": two decimals, decimal comma, no thousands point.
QString Valor(double valor);

// The whole run on `conexao`.
Resultado Exportar(Connection &conexao, const Opcoes &opcoes);

}

class TfrmAlterdataWContExportar : public TmstMaster {
    Q_OBJECT
public:
    explicit TfrmAlterdataWContExportar(QWidget *parent = nullptr, Connection *conexao = nullptr);
    ~TfrmAlterdataWContExportar() override;

    CaixaData *edtDataInicial;
    CaixaData *edtDataFinal;
    QRadioButton *rdbSelecaoTodos;
    QRadioButton *rdbSelecaoNaoExportados;
    QRadioButton *rdbExportarTodos;
    QRadioButton *rdbExportarContabilizados;
    QLineEdit *edtDestino;
    QToolButton *btnDestino;
    QPushButton *btnExportar;
    QPlainTextEdit *memLog;

    // "Exportar": checks the period and the folder, runs the export and
    // shows its log.  True when the files were written.
    bool btnExportarClick();
    // The folder dialog of " Local de Destino ".
    void btnDestinoClick();

private:
    Connection &m_conexao;
};
