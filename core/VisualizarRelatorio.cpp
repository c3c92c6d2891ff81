/*
 * Gives reports the shared "Sistema" and "Empresa" pipelines, keeps report layouts by name in
 * SIS_RELATORIOS, and opens or prints reports. PipelinesSistema opens the company table read-only
 * once and serves version texts through a callback pipeline. LayoutsRelatorio keeps a single
 * dataset filtered by a name parameter. Each Localizar reopens it for one name and leaves it on
 * the matching row, so Ler and Gravar act on whatever the last Localizar found.
 * ImprimirRelatorioPdf loads a kept layout into a copy, adds the system pipelines behind the
 * caller's pipelines, and writes the generated pages to a PDF.
 */
#include "VisualizarRelatorio.h"
#include "AppVerInfo.h"
#include "ChavesCarimbos.h"
#include "dtmSistema.h"
#include "frmVisualizarRelatorio.h"
#include "Relogio.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "report/DataSetPipeline.h"
#include "report/ReportEngine.h"
#include "report/ReportRenderer.h"
#include <QApplication>

// ---- PipelinesSistema ------------------------------------------------------

PipelinesSistema::PipelinesSistema(Connection &conexao)
    : m_tblEmpresa(std::make_unique<DataSet>(&conexao))
{
    m_tblEmpresa->setObjectName(QStringLiteral("tblEmpresa"));
    m_tblEmpresa->setSql(QStringLiteral("SELECT * FROM SIS_EMPRESA ORDER BY ID_EMPRESA"));
    m_tblEmpresa->setReadOnly(true);
    m_tblEmpresa->open();
    // The callback pipeline declares the three field names that ValorSistema answers.
    m_pplSistema = std::make_unique<CallbackPipeline>(
        QStringLiteral("Sistema"), [](const QString &campo) { return ValorSistema(campo); },
        QStringList{QStringLiteral("CD_VERSAO"), QStringLiteral("TX_MODULO"), QStringLiteral("TX_SISTEMA")});
    m_pplEmpresa = std::make_unique<DataSetPipeline>(QStringLiteral("Empresa"), m_tblEmpresa.get());
}

PipelinesSistema::~PipelinesSistema() = default;

DataPipeline &PipelinesSistema::pplSistema() { return *m_pplSistema; }
DataPipeline &PipelinesSistema::pplEmpresa() { return *m_pplEmpresa; }
DataSet &PipelinesSistema::tblEmpresa() { return *m_tblEmpresa; }
// The pointers are owned by this object and are valid only while it lives; "Sistema" comes first,
// then "Empresa".
QList<DataPipeline *> PipelinesSistema::Lista() { return {m_pplSistema.get(), m_pplEmpresa.get()}; }

QVariant PipelinesSistema::ValorSistema(const QString &campo)
{
    // Built once, on the first call, and reused by every later call.
    static const TAppVerInfo versao;
    // The field name is matched without regard to case, so "cd_versao" also returns the file
    // version.
    const QString nome = campo.toUpper();
    if (nome == QLatin1String("CD_VERSAO")) return versao.FileVersion();
    if (nome == QLatin1String("TX_MODULO")) return versao.OriginalFilename();
    if (nome == QLatin1String("TX_SISTEMA")) return versao.CompanyName();
    return QVariant();
}

// ---- LayoutsRelatorio ------------------------------------------------------

LayoutsRelatorio::LayoutsRelatorio(Connection &conexao, std::function<int()> idUsuario)
    : m_conexao(conexao), m_tbl(std::make_unique<DataSet>(&conexao))
{
    m_tbl->setObjectName(QStringLiteral("tblRelatorios"));
    // Only the rows of the name asked for: the layouts of the other reports stay in the database.
    m_tbl->setSql(QStringLiteral("SELECT * FROM SIS_RELATORIOS WHERE TX_RELATORIO = :TX_RELATORIO "
                                 "ORDER BY TX_RELATORIO, ID_RELATORIO"));
    m_tbl->setUpdateTable(QStringLiteral("SIS_RELATORIOS"));
    // The row key and the stamps come from the shared helper, with the user id read through
    // idUsuario each time it is needed.
    AplicarChaveCarimbo(*m_tbl, {QStringLiteral("ID_RELATORIO"), QStringLiteral("SIS_RELATORIOS")}, conexao,
                        std::move(idUsuario));
}

LayoutsRelatorio::~LayoutsRelatorio() = default;

DataSet &LayoutsRelatorio::tblRelatorios() { return *m_tbl; }

QString LayoutsRelatorio::NomeGuardado(const QString &nome)
{
    const ColumnInfo *coluna = m_conexao.tableInfo(QStringLiteral("SIS_RELATORIOS")).column(QStringLiteral("TX_RELATORIO"));
    // Example: with a 40-character column, a 50-character name is cut to its first 40 characters.
    // With no column info, or a length of 0, the name is left unchanged. Lookups and writes both
    // use this same form.
    return coluna && coluna->length > 0 ? nome.left(coluna->length) : nome;
}

bool LayoutsRelatorio::Localizar(const QString &nome)
{
    const QString guardado = NomeGuardado(nome);
    // The dataset has to be closed before the parameter changes and is reopened after. When the
    // open fails, the dataset stays inactive, and callers use isActive to tell a failure apart
    // from a missing row.
    m_tbl->close();
    m_tbl->setParam(QStringLiteral("TX_RELATORIO"), guardado);
    if (!m_tbl->open()) return false;
    // The database compares without trailing blanks; the name must match exactly.
    return m_tbl->locate(QStringLiteral("TX_RELATORIO"), guardado);
}

LayoutsRelatorio::Resultado LayoutsRelatorio::Ler(Report &relatorio, QString *erro)
{
    const QVariant valor = m_tbl->fieldByName(QStringLiteral("TL_RELATORIO")).value();
    // The layout column may arrive as a string or as bytes; a string is turned into UTF-8 before
    // parsing.
    const QByteArray xml = valor.typeId() == QMetaType::QString ? valor.toString().toUtf8() : valor.toByteArray();
    QString motivo;
    std::optional<Report> lido = Report::fromXml(xml, &motivo);
    if (!lido) {
        if (erro) *erro = motivo.isEmpty() ? QStringLiteral("layout vazio") : motivo;
        return Resultado::Falha;
    }
    const QString nome = relatorio.name;
    relatorio = std::move(*lido);
    // The caller's name is put back so the report stays tied to its row even if the XML carried
    // another name.
    relatorio.name = nome;
    return Resultado::Carregado;
}

LayoutsRelatorio::Resultado LayoutsRelatorio::Carregar(Report &relatorio, QString *erro)
{
    // A failed lookup on an active dataset means there is no row (Ausente); an inactive dataset
    // means the open failed.
    if (!Localizar(relatorio.name)) return m_tbl->isActive() ? Resultado::Ausente : Resultado::Falha;
    return Ler(relatorio, erro);
}

LayoutsRelatorio::Resultado LayoutsRelatorio::CarregarOuGravar(Report &relatorio, QString *erro)
{
    if (Localizar(relatorio.name)) return Ler(relatorio, erro);
    if (!m_tbl->isActive()) return Resultado::Falha;
    // Gravar runs Localizar again, then appends the row because none matched.
    return Gravar(relatorio.name, relatorio.toXml()) ? Resultado::Gravado : Resultado::Falha;
}

bool LayoutsRelatorio::Gravar(const QString &nome, const QByteArray &xml)
{
    const bool existe = Localizar(nome);
    if (!m_tbl->isActive()) return false;
    if (existe) {
        // An existing row is edited in place; a new row gets the name as stored, that is, cut to
        // the column width.
        if (!m_tbl->edit()) return false;
    } else {
        if (!m_tbl->append()) return false;
        m_tbl->fieldByName(QStringLiteral("TX_RELATORIO")).setAsString(NomeGuardado(nome));
    }
    m_tbl->fieldByName(QStringLiteral("TL_RELATORIO")).setAsString(QString::fromUtf8(xml));
    if (!m_tbl->post()) {
        // Cancelling after a failed post keeps the dataset out of edit or insert mode for the next
        // call.
        m_tbl->cancel();
        return false;
    }
    return true;
}

QString LayoutIlegivel(const QString &nome, const QString &motivo)
{
    return QStringLiteral("O layout do relatório \"%1\" não pôde ser lido.\r%2").arg(nome, motivo);
}

// ---- entry points ----------------------------------------------------------

void VisualizarRelatorio(Report &relatorio, const QList<DataPipeline *> &pipelines, QWidget *pai)
{
    // With no parent given, the window currently active becomes the parent.
    if (!pai) pai = QApplication::activeWindow();
    TfrmVisualizarRelatorio frm(pai);
    frm.setRelatorio(&relatorio, pipelines);
    frm.exec();
}

bool ImprimirRelatorioPdf(Report &embutido, const QList<DataPipeline *> &pipelines, const QString &arquivo, QString *erro)
{
    // the kept layout is loaded into a copy: the caller's report stays built in
    Report relatorio = embutido;
    Connection &conexao = dtmSistema->IBODatabase();
    // The user id falls back to 0 when dtmSistema is null.
    LayoutsRelatorio layouts(conexao, [] { return dtmSistema ? dtmSistema->IdUsuario : 0; });
    QString motivo;
    // Ausente continues with the built-in layout and Carregado with the kept one; only Falha stops
    // here.
    if (layouts.Carregar(relatorio, &motivo) == LayoutsRelatorio::Resultado::Falha) {
        // A failed lookup leaves motivo empty, so *erro is set empty; an unreadable layout gets
        // the message that names it.
        if (erro) *erro = motivo.isEmpty() ? motivo : LayoutIlegivel(relatorio.name, motivo);
        return false;
    }
    PipelinesSistema sistema(conexao);
    ReportEngine engine;
    for (DataPipeline *p : pipelines) engine.addPipeline(p);
    for (DataPipeline *p : sistema.Lista())
        if (!engine.pipeline(p->name())) engine.addPipeline(p);
    // A non-empty message from LayoutIncompleto stops the print before any page is generated.
    const QString incompleto = LayoutIncompleto(relatorio, engine);
    if (!incompleto.isEmpty()) {
        if (erro) *erro = incompleto;
        return false;
    }
    engine.setPrintDateTime(Relogio::Agora());
    const GeneratedReport paginas = engine.generate(relatorio);
    return ReportRenderer::writePdf(paginas, arquivo, erro);
}
