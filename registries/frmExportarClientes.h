#pragma once
// "Exportar Cadastro Excel": the clients that match the selection filters of
// the client window, as an e-mail list ("Lista de E-Mails": the e-mail of each
// client and of each of its contacts, with the client's name, ordered by name)
// or as the full registry ("Cadastro Completo", 18 columns), written to an
// .xlsx workbook or to CSV text ("," or ";", Windows-1252, CR LF, no title row).
#include "FiltroClientes.h"

#include <QDialog>

class DataSet;
class QRadioButton;
class QPushButton;

namespace ExportacaoClientes {

enum class Formato { Excel, CsvVirgula, CsvPontoVirgula };
enum class Tipo { ListaEmails, CadastroCompleto };

// The statement of a kind of export under the filter, with its values bound
// into `ds` (which it does not open).
void Preparar(DataSet &ds, Tipo tipo, const FiltroClientes &filtro);
// Every row of an open dataset, every column in order.  False with *erro when
// the file cannot be written (nothing is left under that name then).
bool GravarCsv(DataSet &ds, const QString &arquivo, char separador, QString *erro);
bool GravarXlsx(DataSet &ds, const QString &arquivo, QString *erro);

}

class TfrmExportarClientes : public QDialog {
    Q_OBJECT
public:
    // The filters come from the client window that opens this one (its
    // FiltroSelecao); with another owner, from setFiltro.
    explicit TfrmExportarClientes(QWidget *parent = nullptr);

    void setFiltro(const FiltroClientes &f) { m_filtro = f; m_filtroValido = true; }

    QRadioButton *rdbExcel, *rdbCsvVirgula, *rdbCsvPontoVirgula;
    QRadioButton *rdbListaEmails, *rdbCadastroCompleto;
    QPushButton *Button1;

    void Button1Click();

private:
    FiltroClientes m_filtro;
    bool m_filtroValido = true;
    QString m_erroFiltro;
};
