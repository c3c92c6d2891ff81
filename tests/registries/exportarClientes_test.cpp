/*
 * Tests the client export window by building a TfrmExportarClientes, giving it a filter, answering
 * its save dialog with a path in a temporary folder, and clicking Button1. Most tests compare the
 * written CSV byte for byte; the xlsx test reads members out of the zip with unzip. The filter
 * reaches the export in two ways: from the client window passed as parent, or through setFiltro.
 * The fixture adds two contacts to client 2, a segment, and a complement holding a comma, so the
 * exports show contacts as extra e-mail rows, the segment column and CSV quoting.
 */
#include "SelecaoClientesTeste.h"
#include "registries/frmExportarClientes.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// One member of a zip file (the .xlsx workbook), read with unzip.
QByteArray membro(const QString &zip, const QString &nome)
{
    QProcess p;
    // "-p" makes unzip write the member to standard output, which becomes the returned bytes; the
    // caller catches an empty result with isEmpty.
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, nome});
    // A timeout records a failure but still returns whatever output was read.
    EXPECT_TRUE(p.waitForFinished(120000)) << p.program().toStdString() << " did not finish";
    return p.readAllStandardOutput();
}

}

class ExportarClientesTeste : public SelecaoClientesTeste {
protected:
    void prepararBanco() override
    {
        // Client 2 is the one the "sao pedro" filter finds, so its two contacts appear as extra
        // e-mail lines under its name.
        SelecaoClientesTeste::prepararBanco();
        exec(QStringLiteral("INSERT INTO ORV_CLIENTES_CONTATOS (ID_CONTATO, ID_CLIENTE, TX_NOME, TX_EMAIL) VALUES "
                            "(1, 2, 'MARTA', 'marta@ex.com.br')"));
        exec(QStringLiteral("INSERT INTO ORV_CLIENTES_CONTATOS (ID_CONTATO, ID_CLIENTE, TX_NOME, TX_EMAIL) VALUES "
                            "(2, 2, 'JOSE', 'jose@ex.com.br')"));
        exec(QStringLiteral("INSERT INTO CRM_SEGMENTOS (ID_SEGMENTO, TX_DESCRICAO) VALUES (1, 'VAREJO')"));
        // The neighbourhood is bound as a parameter; the CSV test expects it as the one byte its
        // existing comment names.
        exec(QStringLiteral("UPDATE ORV_CLIENTES SET ID_SEGMENTO = 1, TX_COMPLEMENTO = 'SALA 2, FUNDOS', TX_BAIRRO = ? "
                            "WHERE ID_CLIENTE = 2"), {QString::fromUtf8("São Bento")});
    }
    // The output folder of each test; the cancel test checks that it stays empty.
    QTemporaryDir pasta;
};

TEST_F(ExportarClientesTeste, EmailListAsSemicolonCsvFromTheClientWindowFilters)
{
    TcadClientes &j = abrir();
    j.edtSelNome->setText(QStringLiteral("sao pedro"));
    // No setFiltro call follows, so the name typed into the client window must reach the export
    // through this parent.
    TfrmExportarClientes e(&j);
    e.rdbCsvPontoVirgula->setChecked(true);
    const QString arquivo = pasta.filePath(QStringLiteral("lista.csv"));
    respostas.answerFile(arquivo);
    e.Button1->click();
    // The save dialog is offered "clientes" with a csv suffix as its default.
    EXPECT_EQ(respostas.last().file.fileName, QStringLiteral("clientes"));
    EXPECT_EQ(respostas.last().file.defaultSuffix, QStringLiteral("csv"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // "Ã" is one byte, 0xC3, in Windows-1252
    EXPECT_EQ(f.readAll(), QByteArray("bruno@ex.com.br;BRUNO S\xC3O PEDRO\r\n"
                                      "jose@ex.com.br;BRUNO S\xC3O PEDRO\r\n"
                                      "marta@ex.com.br;BRUNO S\xC3O PEDRO\r\n"));
}

TEST_F(ExportarClientesTeste, EmailListWithABirthMonthIsOrderedByName)
{
    FiltroClientes filtro;
    filtro.mes = QStringLiteral("5");
    TfrmExportarClientes e;
    e.setFiltro(filtro);
    e.rdbCsvVirgula->setChecked(true);
    const QString arquivo = pasta.filePath(QStringLiteral("maio.csv"));
    respostas.answerFile(arquivo);
    e.Button1->click();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Lines are ordered by client name, then by e-mail within the client: the three BRUNO lines
    // come before CARLA even though "carla" sorts before "jose" and "marta".
    EXPECT_EQ(f.readAll(), QByteArray("ana@ex.com.br,ANA D'\xC1VILA\r\n"
                                      "bruno@ex.com.br,BRUNO S\xC3O PEDRO\r\n"
                                      "jose@ex.com.br,BRUNO S\xC3O PEDRO\r\n"
                                      "marta@ex.com.br,BRUNO S\xC3O PEDRO\r\n"
                                      "carla@ex.com.br,CARLA SOUZA\r\n"));
}

TEST_F(ExportarClientesTeste, FullRegistryAsXlsxHoldsEighteenColumns)
{
    FiltroClientes filtro;
    filtro.cidade = QStringLiteral("campinas");
    TfrmExportarClientes e;
    e.setFiltro(filtro);
    e.rdbCadastroCompleto->setChecked(true);
    const QString arquivo = pasta.filePath(QStringLiteral("cadastro.xlsx"));
    respostas.answerFile(arquivo);
    e.Button1->click();
    ASSERT_TRUE(QFile::exists(arquivo));
    // No file with a .tmp suffix may be left beside the finished workbook.
    EXPECT_FALSE(QFile::exists(arquivo + QStringLiteral(".tmp")));
    const QByteArray folha = membro(arquivo, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString textos = QString::fromUtf8(membro(arquivo, QStringLiteral("xl/sharedStrings.xml")));
    ASSERT_FALSE(folha.isEmpty());
    // two clients, no title row; the 18th column (R) holds the activity, the 17th (Q) the segment
    EXPECT_TRUE(folha.contains("r=\"A2\""));
    EXPECT_FALSE(folha.contains("r=\"A3\""));
    // Both Q and R are accepted because the activity field is empty for these clients, as the CSV
    // test's trailing comma shows, so column R may hold no cell.
    EXPECT_TRUE(folha.contains("<dimension ref=\"A1:Q2\"/>") || folha.contains("<dimension ref=\"A1:R2\"/>"))
        << folha.left(400).toStdString();
    EXPECT_FALSE(folha.contains("r=\"S1\""));
    EXPECT_TRUE(textos.contains(QString::fromUtf8("BRUNO SÃO PEDRO")));
    EXPECT_TRUE(textos.contains(QStringLiteral("VAREJO")));
    EXPECT_TRUE(textos.contains(QStringLiteral("RUA DAS FLORES")));

    // The sheet has no title row, so the column names are checked on the dataset that Preparar
    // fills for the same type and filter.
    DataSet ds(&db.connection());
    ExportacaoClientes::Preparar(ds, ExportacaoClientes::Tipo::CadastroCompleto, filtro);
    ASSERT_TRUE(ds.open());
    QStringList colunas;
    for (int i = 0; i < ds.fieldCount(); ++i) colunas << ds.field(i).name();
    EXPECT_EQ(colunas, QStringList({"NOME", "FANTASIA", "ENDERECO", "NUMERO", "COMPLEMENTO", "BAIRRO", "CIDADE",
                                    "ESTADO", "CEP", "TELEFONE", "CELULAR", "EMAIL", "WEBSITE", "CNPJ", "IE",
                                    "SITUACAO", "SEGMENTO", "ATIVIDADE"}));
}

TEST_F(ExportarClientesTeste, FullRegistryAsCommaCsvQuotesOnlyWhatHoldsTheSeparator)
{
    FiltroClientes filtro;
    filtro.nome = QStringLiteral("sao pedro");
    TfrmExportarClientes e;
    e.setFiltro(filtro);
    e.rdbCsvVirgula->setChecked(true);
    e.rdbCadastroCompleto->setChecked(true);
    const QString arquivo = pasta.filePath(QStringLiteral("cadastro.csv"));
    respostas.answerFile(arquivo);
    e.Button1->click();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // "São" with 0xE3; 18 fields, the empty ones kept
    EXPECT_EQ(f.readAll(), QByteArray("BRUNO S\xC3O PEDRO,BRUNO S\xC3O ,RUA DAS FLORES,10,\"SALA 2, FUNDOS\",S\xE3o Bento,"
                                      "Campinas,SP,13450-000,19 3200-2000,,bruno@ex.com.br,,,,A,VAREJO,\r\n"));
}

TEST_F(ExportarClientesTeste, ACancelledSaveDialogWritesNothing)
{
    TfrmExportarClientes e;
    e.setFiltro(FiltroClientes{});
    respostas.answer(DialogAnswer::cancel());
    e.Button1->click();
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
    // A cancelled dialog leaves the window's result at 0.
    EXPECT_EQ(e.result(), 0);
}
