#include "frmExportarClientes.h"

#include "cadClientes.h"
#include "db/DataSet.h"
#include "dtmOrvanel.h"
#include "text/Cp1252.h"
#include "ui/Cursor.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QVBoxLayout>

#include <xlsxwriter.h>

namespace {

QString S(const char *t) { return QString::fromUtf8(t); }

void vincular(DataSet &ds, const ClausulasFiltro &c)
{
    for (auto it = c.valores.begin(); it != c.valores.end(); ++it) ds.setParam(it.key(), it.value());
}

// The text of a value as the export writes it: dates dd/mm/yyyy, times with
// ':', amounts with '.' thousands and ',' decimals.
QString texto(const QVariant &v)
{
    if (v.isNull() || !v.isValid()) return {};
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime d = v.toDateTime();
        return d.time() == QTime(0, 0) ? d.date().toString(QStringLiteral("dd/MM/yyyy"))
                                       : d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::Double:
    case QMetaType::Float: return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v.toDouble(), 'f', 2);
    default: return v.toString();
    }
}

// A field enclosed in quotes only when it holds the separator, a quote or a
// line break (quotes inside doubled).
QString campoCsv(const QString &t, char separador)
{
    if (!t.contains(QLatin1Char(separador)) && !t.contains(u'"') && !t.contains(u'\r') && !t.contains(u'\n'))
        return t;
    QString r = t;
    r.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + r + u'"';
}

} // namespace

void ExportacaoClientes::Preparar(DataSet &ds, Tipo tipo, const FiltroClientes &filtro)
{
    ds.clearParams();
    if (tipo == Tipo::ListaEmails) {
        const ClausulasFiltro a = ClausulasClientes(filtro, QStringLiteral("A"));
        const ClausulasFiltro b = ClausulasClientes(filtro, QStringLiteral("B"));
        // one union, ordered by the client's name (a birth-month filter does
        // not order the list: the ordering belongs to the whole union)
        ds.setSql(QStringLiteral("SELECT ORV_CLIENTES.TX_EMAIL AS EMAIL, ORV_CLIENTES.TX_NOME AS NOME "
                                 "FROM ORV_CLIENTES WHERE 1=1") +
                  a.sql +
                  QStringLiteral(" UNION SELECT ORV_CLIENTES_CONTATOS.TX_EMAIL AS EMAIL, ORV_CLIENTES.TX_NOME AS NOME "
                                 "FROM ORV_CLIENTES, ORV_CLIENTES_CONTATOS "
                                 "WHERE ORV_CLIENTES.ID_CLIENTE = ORV_CLIENTES_CONTATOS.ID_CLIENTE") +
                  b.sql + QStringLiteral(" ORDER BY 2, 1"));
        vincular(ds, a);
        vincular(ds, b);
        return;
    }
    const ClausulasFiltro c = ClausulasClientes(filtro, QStringLiteral("F"));
    ds.setSql(QStringLiteral(
                  "SELECT ORV_CLIENTES.TX_NOME AS NOME, ORV_CLIENTES.TX_FANTASIA AS FANTASIA, "
                  "ORV_CLIENTES.TX_ENDERECO AS ENDERECO, ORV_CLIENTES.NR_NUMERO AS NUMERO, "
                  "ORV_CLIENTES.TX_COMPLEMENTO AS COMPLEMENTO, ORV_CLIENTES.TX_BAIRRO AS BAIRRO, "
                  "ORV_CLIENTES.TX_CIDADE AS CIDADE, ORV_CLIENTES.TX_ESTADO AS ESTADO, ORV_CLIENTES.TX_CEP AS CEP, "
                  "ORV_CLIENTES.TX_TELEFONE AS TELEFONE, ORV_CLIENTES.TX_CELULAR AS CELULAR, "
                  "ORV_CLIENTES.TX_EMAIL AS EMAIL, ORV_CLIENTES.TX_WEBSITE AS WEBSITE, ORV_CLIENTES.TX_CNPJ AS CNPJ, "
                  "ORV_CLIENTES.TX_IE AS IE, ORV_CLIENTES.TP_SITUACAO AS SITUACAO, "
                  "CRM_SEGMENTOS.TX_DESCRICAO AS SEGMENTO, CRM_ATIVIDADES.TX_DESCRICAO AS ATIVIDADE "
                  "FROM ORV_CLIENTES "
                  "LEFT OUTER JOIN CRM_SEGMENTOS ON CRM_SEGMENTOS.ID_SEGMENTO = ORV_CLIENTES.ID_SEGMENTO "
                  "LEFT OUTER JOIN CRM_ATIVIDADES ON CRM_ATIVIDADES.ID_ATIVIDADE = ORV_CLIENTES.ID_ATIVIDADE "
                  "WHERE 1=1") +
              c.sql + (c.porNascimento ? QStringLiteral(" ORDER BY ORV_CLIENTES.DT_NASCIMENTO") : QString()));
    vincular(ds, c);
}

bool ExportacaoClientes::GravarCsv(DataSet &ds, const QString &arquivo, char separador, QString *erro)
{
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly)) {
        if (erro) *erro = f.errorString();
        return false;
    }
    for (ds.first(); !ds.eof(); ds.next()) {
        QStringList campos;
        for (int i = 0; i < ds.fieldCount(); ++i) {
            const Field &c = ds.field(i);
            if (c.isCalculated()) continue;
            campos << campoCsv(texto(c.value()), separador);
        }
        f.write(encodeCp1252(campos.join(QLatin1Char(separador))) + "\r\n");
    }
    if (!f.commit()) {
        if (erro) *erro = f.errorString();
        return false;
    }
    return true;
}

bool ExportacaoClientes::GravarXlsx(DataSet &ds, const QString &arquivo, QString *erro)
{
    // written beside the chosen file and moved into place when complete
    const QString temporario = arquivo + QStringLiteral(".tmp");
    lxw_workbook *wb = workbook_new(QFile::encodeName(temporario).constData());
    if (!wb) {
        if (erro) *erro = S("Não foi possível criar o arquivo %1").arg(arquivo);
        return false;
    }
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    lxw_format *data = workbook_add_format(wb);
    format_set_num_format(data, "dd/mm/yyyy");
    lxw_row_t linha = 0;
    for (ds.first(); !ds.eof(); ds.next(), ++linha) {
        lxw_col_t coluna = 0;
        for (int i = 0; i < ds.fieldCount(); ++i) {
            const Field &c = ds.field(i);
            if (c.isCalculated()) continue;
            const QVariant v = c.value();
            if (v.isNull() || !v.isValid()) {
                ++coluna;
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Double:
            case QMetaType::Float:
                worksheet_write_number(ws, linha, coluna, v.toDouble(), nullptr);
                break;
            case QMetaType::QDate:
            case QMetaType::QDateTime: {
                const QDate d = v.toDate();
                lxw_datetime dt = {d.year(), d.month(), d.day(), 0, 0, 0.0};
                worksheet_write_datetime(ws, linha, coluna, &dt, data);
                break;
            }
            default:
                worksheet_write_string(ws, linha, coluna, v.toString().toUtf8().constData(), nullptr);
            }
            ++coluna;
        }
    }
    const lxw_error r = workbook_close(wb);
    if (r != LXW_NO_ERROR) {
        QFile::remove(temporario);
        if (erro) *erro = QString::fromUtf8(lxw_strerror(r));
        return false;
    }
    QFile::remove(arquivo);
    if (!QFile::rename(temporario, arquivo)) {
        QFile::remove(temporario);
        if (erro) *erro = S("Não foi possível gravar o arquivo %1").arg(arquivo);
        return false;
    }
    return true;
}

TfrmExportarClientes::TfrmExportarClientes(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmExportarClientes"));
    setWindowTitle(QStringLiteral("Exportar Cadastro Excel"));
    auto *v = new QVBoxLayout(this);
    auto grupo = [v](const QString &titulo, std::initializer_list<std::pair<QRadioButton **, QString>> itens) {
        auto *g = new QGroupBox(titulo);
        auto *l = new QVBoxLayout(g);
        for (const auto &[b, t] : itens) {
            *b = new QRadioButton(t);
            l->addWidget(*b);
        }
        v->addWidget(g);
    };
    grupo(QStringLiteral(" Formato "), {{&rdbExcel, QStringLiteral("Excel")},
                                         {&rdbCsvVirgula, QStringLiteral("CSV (,)")},
                                         {&rdbCsvPontoVirgula, QStringLiteral("CSV (;)")}});
    grupo(QStringLiteral(" Tipo "), {{&rdbListaEmails, QStringLiteral("Lista de E-Mails")},
                                      {&rdbCadastroCompleto, QStringLiteral("Cadastro Completo")}});
    rdbExcel->setObjectName(QStringLiteral("rdbExcel"));
    rdbCsvVirgula->setObjectName(QStringLiteral("rdbCsvVirgula"));
    rdbCsvPontoVirgula->setObjectName(QStringLiteral("rdbCsvPontoVirgula"));
    rdbListaEmails->setObjectName(QStringLiteral("rdbListaEmails"));
    rdbCadastroCompleto->setObjectName(QStringLiteral("rdbCadastroCompleto"));
    rdbExcel->setChecked(true);
    rdbListaEmails->setChecked(true);
    Button1 = new QPushButton(QStringLiteral("Exportar"));
    Button1->setObjectName(QStringLiteral("Button1"));
    auto *b = new QHBoxLayout;
    b->addStretch();
    b->addWidget(Button1);
    v->addLayout(b);
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));

    for (QObject *o = parent; o; o = o->parent())
        if (auto *cad = qobject_cast<TcadClientes *>(o)) {
            m_filtroValido = cad->FiltroSelecao(&m_filtro, &m_erroFiltro);
            break;
        }
}

void TfrmExportarClientes::Button1Click()
{
    using namespace ExportacaoClientes;
    if (!m_filtroValido) {
        Dialogs::warning(m_erroFiltro);
        return;
    }
    const Formato formato = rdbExcel->isChecked()       ? Formato::Excel
                            : rdbCsvVirgula->isChecked() ? Formato::CsvVirgula
                                                         : Formato::CsvPontoVirgula;
    FileDialogOptions o;
    o.title = QStringLiteral("Exportar Cadastro Excel");
    o.defaultSuffix = formato == Formato::Excel ? QStringLiteral("xlsx") : QStringLiteral("csv");
    o.filter = formato == Formato::Excel ? QStringLiteral("Excel (*.xlsx)") : QStringLiteral("CSV (*.csv)");
    o.fileName = QStringLiteral("clientes");
    QString arquivo = Dialogs::saveFileName(o);
    if (arquivo.isEmpty()) return;
    if (!arquivo.contains(u'.') || QFileInfo(arquivo).suffix().isEmpty()) arquivo += u'.' + o.defaultSuffix;

    BusyCursor ampulheta;
    DataSet ds(&dtmOrvanel->conexao());
    Preparar(ds, rdbListaEmails->isChecked() ? Tipo::ListaEmails : Tipo::CadastroCompleto, m_filtro);
    if (!ds.open()) return;   // the error handler has spoken
    QString erro;
    const bool ok = formato == Formato::Excel ? GravarXlsx(ds, arquivo, &erro)
                                              : GravarCsv(ds, arquivo, formato == Formato::CsvVirgula ? ',' : ';', &erro);
    ds.close();
    if (!ok) {
        Dialogs::error(erro);
        return;
    }
    accept();
}
