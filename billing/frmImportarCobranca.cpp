/*
 * Imports the receipts of a second database, the collection application's, into ORV_RECEBIMENTOS
 * as settled receivables. The constructor reads the connection settings from sistema.ini, builds
 * two tabs and loads two local XML files: the cashier map (tblCaixas) and the three defaults
 * (tblPreferencia). btnVisualizarClick fills tblTitulos with the uncancelled receipts of a date
 * range. btnProcessarClick then writes them in one transaction, matching each cashier to a
 * destination account and each document to a client. During the run the shared
 * dtmOrvanel->tblRecebimentos is given its own SQL, and a scoped guard restores it on every exit.
 */
#include "frmImportarCobranca.h"
#include "db/Atalhos.h"
#include "Direitos.h"
#include "ChavesCarimbos.h"
#include "EscritaGuardada.h"
#include "FuncoesGerais.h"
#include "Relogio.h"
#include "db/ColumnRules.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "dtmOrvanel.h"
#include "dtmSistema.h"
#include "money/Currency.h"
#include "relPadrao.h"
#include "settings/IniFile.h"
#include "ui/Cursor.h"
#include "ui/DBGrid.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupCombo.h"
#include "ui/Dialogs.h"
#include "ui/StatusBar.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Section of sistema.ini that holds Dir, Usuario and Senha for the collection database; both the
// constructor and btnConectarClick read it.
const QString Integracao = QStringLiteral("Integracao");
// The origin of the receipts this window imports: the collection application.
const QString OrigemRecibo = QStringLiteral("COB");
// Shown for both ways a connection can fail; the \r breaks the line, as in the other dialogs here.
const QString FalhaConexao =
    QStringLiteral("Falha ao conectar no banco de dados\rVerifique se o nome foi digitado corretamente");

using Atalhos::campo;

Currency valorDoTitulo(DataSet &d, const char *nome)
{
    const QVariant v = campo(d, nome).value();
    return v.isNull() ? Currency() : Currency::fromDouble(v.toDouble());
}

// A document as the clients' registry and the receipts may write it, reduced
// to what identifies it (digits, and the letters of an alphanumeric CNPJ).
QString chaveDocumento(const QString &documento)
{
    // Only ASCII letters and digits are kept, with letters upper-cased: "123.456.789-09" gives
    // "12345678909" and "ab.c12" gives "ABC12". An accented letter upper-cases outside A-Z and is
    // dropped. A blank document gives an empty key, which callers treat as no document.
    QString r;
    for (QChar c : documento)
        if (c.isDigit() || (c.toUpper() >= u'A' && c.toUpper() <= u'Z')) r += c.toUpper();
    return r;
}

// Where a local file is read from: the program folder, or the user's data
// folder when the program folder could not take it.
QString arquivoLocal(const QString &nome)
{
    // Without dtmSistema the bare name is returned, so it resolves against the working folder.
    if (!dtmSistema) return nome;
    const QString naPasta = dtmSistema->PastaSistema + nome;
    // The program folder wins when it holds the file or when there is no user data folder.
    // Otherwise the user-folder copy is used if it exists, else the program-folder path, which
    // gravarArquivo tries first when writing.
    if (QFile::exists(naPasta) || dtmSistema->PastaDadosUsuario.isEmpty()) return naPasta;
    const QString nosDados = dtmSistema->PastaDadosUsuario + nome;
    return QFile::exists(nosDados) ? nosDados : naPasta;
}

}  // namespace

// The order matters: the tables are set up before montarTela because the lookups and the grid bind
// to them, and carregarArquivos runs last because it puts values into combos that montarTela
// creates.
TfrmImportarCobranca::TfrmImportarCobranca(QWidget *parent)
    : TmstMaster(QStringLiteral("frmImportarCobranca"), parent), conCobranca(std::make_unique<Connection>())
{
    setWindowTitle(QStringLiteral("Importar Recibos"));
    TdtmOrvanel &o = *dtmOrvanel;

    tblUsuarios.setObjectName(QStringLiteral("tblUsuarios"));
    tblUsuarios.setConnection(conCobranca.get());
    tblUsuarios.setReadOnly(true);
    tblUsuarios.setSql(QStringLiteral("SELECT ID_USUARIO, TX_NOME FROM SYS_USUARIOS ORDER BY TX_NOME"));

    tblTitulos.setObjectName(QStringLiteral("tblTitulos"));
    tblTitulos.setConnection(conCobranca.get());
    tblTitulos.setReadOnly(true);
    // Both fields are filled by onCalcFields below, with sizes 18 and 1.
    tblTitulos.addCalculatedField(QStringLiteral("TX_DOCUMENTO"), QMetaType(QMetaType::QString), 18);
    tblTitulos.addCalculatedField(QStringLiteral("TP_CONCILIADO"), QMetaType(QMetaType::QString), 1);
    tblTitulos.addLookupField(QStringLiteral("TX_USUARIO"), QMetaType(QMetaType::QString), QStringLiteral("ID_USUARIO"), &tblUsuarios,
                              QStringLiteral("ID_USUARIO"), QStringLiteral("TX_NOME"));
    // CPF is preferred to CNPJ, and "NÃO INFORMADO" appears when both are null. This tests null,
    // while btnProcessarClick tests trimmed text, so an empty but non-null CPF shows blank here
    // yet falls to the CNPJ there.
    tblTitulos.onCalcFields = [this](DataSet &d) {
        const Field &cpf = campo(d, "TX_CPF");
        const Field &cnpj = campo(d, "TX_CNPJ");
        campo(d, "TX_DOCUMENTO").setAsString(!cpf.isNull()    ? cpf.asString()
                                             : !cnpj.isNull() ? cnpj.asString()
                                                              : QStringLiteral("NÃO INFORMADO"));
        // "S" when the receipt's cashier has a destination in tblCaixas. Because this depends on
        // the map, atualizarLista refreshes tblTitulos after every map change.
        campo(d, "TP_CONCILIADO")
            .setAsString(DestinoDoCaixa(campo(d, "ID_USUARIO").value()).isNull() ? QStringLiteral("N") : QStringLiteral("S"));
    };

    // The cashier map, one row per origin user id (ID_USUARIO), holding the destination current
    // account (ID_PLANOCONTA); it is kept in caixas.xml.
    tblCaixas.addInteger(QStringLiteral("ID_ORIGEM"));
    tblCaixas.addInteger(QStringLiteral("ID_DESTINO"));
    // A single-row table holding the defaults for revenue, cost center and payment form, kept in
    // preferencia.xml.
    tblPreferencia.addInteger(QStringLiteral("ID_RECEITA"));
    tblPreferencia.addInteger(QStringLiteral("ID_CENTROCUSTO"));
    tblPreferencia.addInteger(QStringLiteral("ID_FORMACREDITO"));

    // Opens the shared lists that the lookups and the import read; a list that is already open is
    // left as it is.
    for (DataSet *d : {&o.tblRecebimentos, &o.tblCentrosCusto, &o.tblClientes, &o.tblContasCorrente, &o.tblContasReceitas,
                       &o.tblFormasRecebimento})
        if (!d->isActive()) d->open();
    // Set for as long as the window is open; fechar clears it.
    o.ContextoEdicao = QStringLiteral("C");

    montarTela();

    const IniFile ini((dtmSistema ? dtmSistema->PastaSistema : QString()) + QStringLiteral("sistema.ini"));
    edtBanco->setText(ini.readString(Integracao, QStringLiteral("Dir")));
    // the collection application's users, when its database answers
    if (!edtBanco->text().trimmed().isEmpty()) {
        const QString usuario = ini.readString(Integracao, QStringLiteral("Usuario"), QStringLiteral("sysdba"));
        const QString senha = ini.readString(Integracao, QStringLiteral("Senha"), QStringLiteral("plumtavek"));
        // A failed open here says nothing and leaves the connection closed; btnVisualizarClick
        // then goes through btnConectarClick, which reports it.
        if (conCobranca->open(edtBanco->text().trimmed(), usuario, senha)) tblUsuarios.open();
    }

    const QDate hoje = Relogio::Hoje();
    edtDataInicial->setData(hoje);
    edtDataFinal->setData(hoje);

    carregarArquivos();
}

// fechar runs at most once: after FormClose has run it, m_fechada is true and only the tables and
// the connection are closed here.
TfrmImportarCobranca::~TfrmImportarCobranca()
{
    if (!m_fechada) fechar();
    tblTitulos.close();
    tblUsuarios.close();
    conCobranca->close();
}

void TfrmImportarCobranca::montarTela()
{
    TdtmOrvanel &o = *dtmOrvanel;
    resize(860, 560);
    // The two tabs fill pnlCorpo, the body panel that TmstMaster provides.
    auto *raiz = new QVBoxLayout(pnlCorpo);
    pgcPaginas = new QTabWidget(pnlCorpo);
    pgcPaginas->setObjectName(QStringLiteral("pgcPaginas"));
    raiz->addWidget(pgcPaginas);

    // Builds a DBLookupCombo that stores the key field of the given list and shows its text field.
    auto lookup = [](QWidget *dono, const char *nome, DataSet &lista, const char *chave, const char *texto) {
        auto *c = new DBLookupCombo(dono);
        c->setObjectName(QString::fromLatin1(nome));
        c->setLookup(&lista, QString::fromLatin1(chave), QString::fromLatin1(texto));
        return c;
    };

    // ---- Processar
    auto *processar = new QWidget(pgcPaginas);
    auto *lp = new QVBoxLayout(processar);
    auto *linha = new QHBoxLayout;
    auto *origem = new QGroupBox(QStringLiteral(" Origem "), processar);
    auto *lo = new QHBoxLayout(origem);
    lo->addWidget(new QLabel(QStringLiteral("Banco de dados"), origem));
    edtBanco = new QLineEdit(origem);
    edtBanco->setObjectName(QStringLiteral("edtBanco"));
    lo->addWidget(edtBanco, 1);
    btnConectar = new QPushButton(QStringLiteral("Conectar"), origem);
    btnConectar->setObjectName(QStringLiteral("btnConectar"));
    lo->addWidget(btnConectar);
    linha->addWidget(origem, 1);
    auto *filtro = new QGroupBox(QStringLiteral(" Filtro "), processar);
    auto *lf = new QHBoxLayout(filtro);
    lf->addWidget(new QLabel(QStringLiteral("Data do Caixa"), filtro));
    edtDataInicial = new CaixaData(filtro);
    edtDataInicial->setObjectName(QStringLiteral("edtDataInicial"));
    edtDataFinal = new CaixaData(filtro);
    edtDataFinal->setObjectName(QStringLiteral("edtDataFinal"));
    lf->addWidget(edtDataInicial);
    lf->addWidget(new QLabel(QStringLiteral("a"), filtro));
    lf->addWidget(edtDataFinal);
    btnVisualizar = new QPushButton(QStringLiteral("Visualizar"), filtro);
    btnVisualizar->setObjectName(QStringLiteral("btnVisualizar"));
    lf->addWidget(btnVisualizar);
    linha->addWidget(filtro);
    lp->addLayout(linha);

    grdTitulos = new DBGrid(processar);
    grdTitulos->setObjectName(QStringLiteral("grdTitulos"));
    grdTitulos->setReadOnly(true);
    grdTitulos->setRowSelect(true);
    grdTitulos->setDataSource(&tblTitulos);
    grdTitulos->setColumns({QStringLiteral("NR_RECIBO"), QStringLiteral("TX_NOME"), QStringLiteral("TX_DOCUMENTO"),
                            QStringLiteral("VL_CORRIGIDO"), QStringLiteral("DT_IMPRESSAO"), QStringLiteral("TX_USUARIO"),
                            QStringLiteral("TP_CONCILIADO")},
                           {QStringLiteral("Recibo"), QStringLiteral("Descrição"), QStringLiteral("CPF/CNPJ"),
                            QStringLiteral("Valor"), QStringLiteral("Emissão"), QStringLiteral("Caixa"), QStringLiteral("Dest.")});
    // One width for each of the seven columns above, in the same order.
    grdTitulos->setColumnWidths({70, 240, 140, 100, 90, 120, 45});
    grdTitulos->setCheckColumn(QStringLiteral("TP_CONCILIADO"));
    lp->addWidget(grdTitulos, 1);

    auto *padroes = new QGridLayout;
    edtReceita = lookup(processar, "edtReceita", o.tblContasReceitas, "ID_PLANOCONTA", "TX_TITULO");
    edtCentroCusto = lookup(processar, "edtCentroCusto", o.tblCentrosCusto, "ID_CENTROCUSTO", "TX_TITULO");
    edtFormaRecebimento = lookup(processar, "edtFormaRecebimento", o.tblFormasRecebimento, "ID_FORMARECEBIMENTO", "TX_DESCRICAO");
    padroes->addWidget(new QLabel(QStringLiteral("Descrição da Receita"), processar), 0, 0);
    padroes->addWidget(edtReceita, 1, 0);
    padroes->addWidget(new QLabel(QStringLiteral("Centro de Custo"), processar), 0, 1);
    padroes->addWidget(edtCentroCusto, 1, 1);
    padroes->addWidget(new QLabel(QStringLiteral("Condição de Recebimento"), processar), 0, 2);
    padroes->addWidget(edtFormaRecebimento, 1, 2);
    lp->addLayout(padroes);

    auto *rodape = new QHBoxLayout;
    ProgressBar = new QProgressBar(processar);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setValue(0);
    rodape->addWidget(ProgressBar, 1);
    btnProcessar = new QPushButton(QStringLiteral("Processar"), processar);
    btnProcessar->setObjectName(QStringLiteral("btnProcessar"));
    rodape->addWidget(btnProcessar);
    lp->addLayout(rodape);
    pgcPaginas->addTab(processar, QStringLiteral("Processar"));

    // ---- Conciliar Caixas
    auto *caixas = new QWidget(pgcPaginas);
    auto *lc = new QVBoxLayout(caixas);
    // Row i of this grid is record i of tblCaixas, since mostrarCaixas builds it in record order;
    // the delete and selection handlers pass the row index to setRecNo on that basis.
    grdCaixas = new QTableWidget(0, 2, caixas);
    grdCaixas->setObjectName(QStringLiteral("grdCaixas"));
    grdCaixas->setHorizontalHeaderLabels({QStringLiteral("Caixa de Origem"), QStringLiteral("Caixa de Destino")});
    grdCaixas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCaixas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCaixas->setSelectionMode(QAbstractItemView::SingleSelection);
    grdCaixas->horizontalHeader()->setStretchLastSection(true);
    grdCaixas->setColumnWidth(0, 300);
    lc->addWidget(grdCaixas, 1);
    auto *edicao = new QGridLayout;
    edtCaixaOrigem = lookup(caixas, "edtCaixaOrigem", tblUsuarios, "ID_USUARIO", "TX_NOME");
    // Destinations are picked among the current accounts by ID_PLANOCONTA, the value that the
    // import writes to ID_CONTA_CREDITO.
    edtCaixaDestino = lookup(caixas, "edtCaixaDestino", o.tblContasCorrente, "ID_PLANOCONTA", "TX_TITULO");
    edicao->addWidget(new QLabel(QStringLiteral("Caixa de Origem"), caixas), 0, 0);
    edicao->addWidget(edtCaixaOrigem, 1, 0);
    edicao->addWidget(new QLabel(QStringLiteral("Caixa de Destino"), caixas), 0, 1);
    edicao->addWidget(edtCaixaDestino, 1, 1);
    btnGravarCaixa = new QPushButton(QStringLiteral("Gravar"), caixas);
    btnGravarCaixa->setObjectName(QStringLiteral("btnGravarCaixa"));
    btnExcluirCaixa = new QPushButton(QStringLiteral("Excluir"), caixas);
    btnExcluirCaixa->setObjectName(QStringLiteral("btnExcluirCaixa"));
    edicao->addWidget(btnGravarCaixa, 1, 2);
    edicao->addWidget(btnExcluirCaixa, 1, 3);
    lc->addLayout(edicao);
    pgcPaginas->addTab(caixas, QStringLiteral("Conciliar Caixas"));

    connect(btnConectar, &QPushButton::clicked, this, [this] { btnConectarClick(); });
    connect(btnVisualizar, &QPushButton::clicked, this, [this] { btnVisualizarClick(); });
    connect(btnProcessar, &QPushButton::clicked, this, [this] { btnProcessarClick(); });
    // Both ends must be chosen; GravarCaixa replaces the destination of an origin that is already
    // mapped instead of adding a second row.
    connect(btnGravarCaixa, &QPushButton::clicked, this, [this] {
        if (edtCaixaOrigem->value().isNull() || edtCaixaDestino->value().isNull()) {
            Dialogs::warning(QStringLiteral("Escolha o caixa de origem e o caixa de destino."));
            return;
        }
        GravarCaixa(edtCaixaOrigem->value(), edtCaixaDestino->value());
    });
    connect(btnExcluirCaixa, &QPushButton::clicked, this, [this] {
        const int linha = grdCaixas->currentRow();
        if (linha < 0 || !tblCaixas.setRecNo(linha)) return;
        ExcluirCaixa(tblCaixas.value(QStringLiteral("ID_ORIGEM")));
    });
    // Loads the selected mapping into the editors, so pressing Gravar after a change updates that
    // origin.
    connect(grdCaixas, &QTableWidget::currentCellChanged, this, [this](int linha) {
        if (linha < 0 || !tblCaixas.setRecNo(linha)) return;
        edtCaixaOrigem->setValue(tblCaixas.value(QStringLiteral("ID_ORIGEM")));
        edtCaixaDestino->setValue(tblCaixas.value(QStringLiteral("ID_DESTINO")));
    });
    // Each change of a default is written to preferencia.xml at once. If the write fails,
    // m_preferenciaAlterada stays true, so btnProcessarClick and fechar try again.
    for (DBLookupCombo *c : {edtReceita, edtCentroCusto, edtFormaRecebimento})
        connect(c, &DBLookupCombo::valueChanged, this, [this] {
            m_preferenciaAlterada = true;
            GravarPreferencia();
        });
}

// ---- local files -----------------------------------------------------------------------------

QString TfrmImportarCobranca::ArquivoCaixas() { return arquivoLocal(QStringLiteral("caixas.xml")); }

QString TfrmImportarCobranca::ArquivoPreferencia() { return arquivoLocal(QStringLiteral("preferencia.xml")); }

// A file that fails to load is reported and the window goes on with the table as it stands; a
// missing file just leaves the table empty.
void TfrmImportarCobranca::carregarArquivos()
{
    tblCaixas.open();
    QString erro;
    if (QFile::exists(ArquivoCaixas()) && !tblCaixas.loadFromFile(ArquivoCaixas(), &erro))
        Dialogs::warning(QStringLiteral("O arquivo \"%1\" não pôde ser lido: %2").arg(QDir::toNativeSeparators(ArquivoCaixas()), erro));
    tblPreferencia.open();
    if (QFile::exists(ArquivoPreferencia()) && !tblPreferencia.loadFromFile(ArquivoPreferencia(), &erro))
        Dialogs::warning(
            QStringLiteral("O arquivo \"%1\" não pôde ser lido: %2").arg(QDir::toNativeSeparators(ArquivoPreferencia()), erro));
    // Ensures one row, so the reads below and later writes always have a record.
    if (tblPreferencia.isEmpty()) tblPreferencia.append();
    tblPreferencia.first();
    // Blocked so that setting the loaded values does not fire valueChanged and write back the file
    // just read.
    const QSignalBlocker b1(edtReceita), b2(edtCentroCusto), b3(edtFormaRecebimento);
    edtReceita->setValue(tblPreferencia.value(QStringLiteral("ID_RECEITA")));
    edtCentroCusto->setValue(tblPreferencia.value(QStringLiteral("ID_CENTROCUSTO")));
    edtFormaRecebimento->setValue(tblPreferencia.value(QStringLiteral("ID_FORMACREDITO")));
    mostrarCaixas();
}

// Example: the program folder is read-only and has no caixas.xml. The first save fails, the file
// goes to the user data folder under the same name, and arquivoLocal later finds no program-folder
// copy and reads the user copy.
bool TfrmImportarCobranca::gravarArquivo(MemTable &tabela, const QString &arquivo)
{
    QString erro;
    if (tabela.saveToFile(arquivo, &erro)) return true;
    // an installed program's folder: the user's data folder takes the file
    if (dtmSistema && !dtmSistema->PastaDadosUsuario.isEmpty() && arquivo.startsWith(dtmSistema->PastaSistema)) {
        QDir().mkpath(dtmSistema->PastaDadosUsuario);
        const QString outro = dtmSistema->PastaDadosUsuario + QFileInfo(arquivo).fileName();
        if (tabela.saveToFile(outro, &erro)) return true;
    }
    Dialogs::error(QStringLiteral("O arquivo \"%1\" não pôde ser gravado: %2").arg(QDir::toNativeSeparators(arquivo), erro));
    return false;
}

// Called on each combo change and before a run; m_preferenciaAlterada is cleared only when the
// file was actually written.
bool TfrmImportarCobranca::GravarPreferencia()
{
    if (!tblPreferencia.isActive()) tblPreferencia.open();
    if (tblPreferencia.isEmpty()) tblPreferencia.append();
    tblPreferencia.first();
    tblPreferencia.setValue(QStringLiteral("ID_RECEITA"), edtReceita->value());
    tblPreferencia.setValue(QStringLiteral("ID_CENTROCUSTO"), edtCentroCusto->value());
    tblPreferencia.setValue(QStringLiteral("ID_FORMACREDITO"), edtFormaRecebimento->value());
    if (!gravarArquivo(tblPreferencia, ArquivoPreferencia())) return false;
    m_preferenciaAlterada = false;
    return true;
}

// Matching is by integer value, first match wins and rows with a null origin are skipped. It runs
// inside tblTitulos' calculated fields, so walking a copy keeps tblCaixas' cursor from moving
// under the grid handlers.
QVariant TfrmImportarCobranca::DestinoDoCaixa(const QVariant &origem) const
{
    if (origem.isNull()) return QVariant();
    // the map is small: a walk over a copy leaves its current row alone
    MemTable mapa = tblCaixas;
    for (bool tem = mapa.first(); tem && !mapa.eof(); tem = mapa.next())
        if (!mapa.value(QStringLiteral("ID_ORIGEM")).isNull() && mapa.value(QStringLiteral("ID_ORIGEM")).toLongLong() == origem.toLongLong())
            return mapa.value(QStringLiteral("ID_DESTINO"));
    return QVariant();
}

// Falls back to the id's text when the user list is not open or has no such id.
QString TfrmImportarCobranca::nomeUsuario(const QVariant &id)
{
    if (!tblUsuarios.isActive()) return id.toString();
    const QVariant nome = tblUsuarios.lookup(QStringLiteral("ID_USUARIO"), {id}, QStringLiteral("TX_NOME"));
    return nome.isNull() ? id.toString() : nome.toString();
}

void TfrmImportarCobranca::mostrarCaixas()
{
    TdtmOrvanel &o = *dtmOrvanel;
    // Without the blocker, rebuilding fires currentCellChanged, whose handler calls
    // tblCaixas.setRecNo and moves the cursor this loop is walking.
    const QSignalBlocker bloqueio(grdCaixas);
    grdCaixas->setRowCount(0);
    int linha = 0;
    // linha advances with each record, so grid rows keep record order.
    for (bool tem = tblCaixas.first(); tem && !tblCaixas.eof(); tem = tblCaixas.next(), ++linha) {
        grdCaixas->insertRow(linha);
        const QVariant destino = tblCaixas.value(QStringLiteral("ID_DESTINO"));
        grdCaixas->setItem(linha, 0, new QTableWidgetItem(nomeUsuario(tblCaixas.value(QStringLiteral("ID_ORIGEM")))));
        // The destination's title is looked up in the current accounts; an id that is no longer
        // there shows as empty text.
        grdCaixas->setItem(linha, 1,
                           new QTableWidgetItem(o.tblContasCorrente.lookup(QStringLiteral("ID_PLANOCONTA"), {destino},
                                                                           QStringLiteral("TX_TITULO"))
                                                    .toString()));
    }
}

// Called after every map change, so the grid names and the "Dest." flag follow the map.
void TfrmImportarCobranca::atualizarLista()
{
    mostrarCaixas();
    // "Dest." follows the map
    if (tblTitulos.isActive()) tblTitulos.refresh();
}

bool TfrmImportarCobranca::GravarCaixa(const QVariant &origem, const QVariant &destino)
{
    bool achou = false;
    // The break leaves tblCaixas on the matching row, so the setValue calls below overwrite it.
    // Only when no row matches is a new one appended.
    for (bool tem = tblCaixas.first(); tem && !tblCaixas.eof(); tem = tblCaixas.next())
        if (tblCaixas.value(QStringLiteral("ID_ORIGEM")).toLongLong() == origem.toLongLong()) {
            achou = true;
            break;
        }
    if (!achou) tblCaixas.append();
    tblCaixas.setValue(QStringLiteral("ID_ORIGEM"), origem);
    tblCaixas.setValue(QStringLiteral("ID_DESTINO"), destino);
    // The map changes in memory even when the file cannot be written; the return value reports
    // only the write.
    const bool gravado = gravarArquivo(tblCaixas, ArquivoCaixas());
    atualizarLista();
    return gravado;
}

// An unknown origin deletes nothing but still saves the file. When the map ends up empty, the file
// is removed rather than saved empty.
bool TfrmImportarCobranca::ExcluirCaixa(const QVariant &origem)
{
    for (bool tem = tblCaixas.first(); tem && !tblCaixas.eof(); tem = tblCaixas.next())
        if (tblCaixas.value(QStringLiteral("ID_ORIGEM")).toLongLong() == origem.toLongLong()) {
            tblCaixas.deleteRecord();
            break;
        }
    bool ok = true;
    if (tblCaixas.isEmpty()) {
        if (QFile::exists(ArquivoCaixas())) ok = QFile::remove(ArquivoCaixas());
    } else {
        ok = gravarArquivo(tblCaixas, ArquivoCaixas());
    }
    atualizarLista();
    return ok;
}

// ---- the second database -----------------------------------------------------------------------

bool TfrmImportarCobranca::btnConectarClick()
{
    // Gives the same credentials as the constructor, read again so edits to sistema.ini take
    // effect without reopening the window.
    const IniFile ini((dtmSistema ? dtmSistema->PastaSistema : QString()) + QStringLiteral("sistema.ini"));
    const QString usuario = ini.readString(Integracao, QStringLiteral("Usuario"), QStringLiteral("sysdba"));
    const QString senha = ini.readString(Integracao, QStringLiteral("Senha"), QStringLiteral("plumtavek"));
    const QString banco = edtBanco->text().trimmed();
    BusyCursor ampulheta;
    // A trial connection, so a wrong name is found before the working connection and its tables
    // are touched.
    Connection nova;
    // the window is left as it was when the name does not open
    if (banco.isEmpty() || !nova.open(banco, usuario, senha)) {
        Cursor::setNormal();
        Dialogs::error(FalhaConexao);
        return false;
    }
    // Only after the trial succeeds are the titles and users closed, before the connection they
    // use. A failure on reopening leaves the window disconnected until the next attempt.
    nova.close();
    tblTitulos.close();
    tblUsuarios.close();
    conCobranca->close();
    if (!conCobranca->open(banco, usuario, senha) || !tblUsuarios.open()) {
        Cursor::setNormal();
        Dialogs::error(FalhaConexao);
        return false;
    }
    // The grid's origin names come from tblUsuarios, which now reads the new database.
    mostrarCaixas();
    return true;
}

bool TfrmImportarCobranca::btnVisualizarClick()
{
    // Connects on demand when there is no open connection, with btnConectarClick reporting any
    // failure.
    if (!conCobranca->isOpen() && !btnConectarClick()) return false;
    const QDate inicio = edtDataInicial->Data(), fim = edtDataFinal->Data();
    if (!inicio.isValid() || !fim.isValid()) {
        Dialogs::warning(QStringLiteral("Informe as duas datas do caixa."));
        return false;
    }
    // Whatever ConferirPeriodo refuses stops here, before the open list is closed.
    if (!ConferirPeriodo(QStringLiteral("Data do Caixa"), inicio, fim, edtDataFinal)) return false;
    // Closed before its SQL and parameters change; a new range replaces the list whole.
    tblTitulos.close();
    tblTitulos.setSql(QStringLiteral("SELECT * FROM SYS_RECIBOS WHERE TP_CANCELADO = 'N' "
                                     "AND DT_IMPRESSAO >= :DT_INICIO AND DT_IMPRESSAO < :DT_FIM "
                                     "ORDER BY DT_IMPRESSAO, ID_RECIBO"));
    // the whole end day, whether the other application keeps the time or not
    tblTitulos.setParam(QStringLiteral("DT_INICIO"), QDateTime(inicio, QTime(0, 0)));
    // Example: days 10 to 12 give a window from day 10 at 00:00 up to, but not including, day 13
    // at 00:00. A receipt stamped day 12 at 18:40 is inside it.
    tblTitulos.setParam(QStringLiteral("DT_FIM"), QDateTime(fim.addDays(1), QTime(0, 0)));
    BusyCursor ampulheta;
    const bool aberto = tblTitulos.open();
    // Progress and status are cleared, since they describe the previous run.
    ProgressBar->setValue(0);
    stbStatus->setSimpleText(QString());
    if (!aberto) {
        Cursor::setNormal();
        Dialogs::error(QStringLiteral("Os recibos não puderam ser lidos do banco de dados de origem."));
    }
    return aberto;
}

// ---- the import ----------------------------------------------------------------------------------

void TfrmImportarCobranca::btnProcessarClick()
{
    // a name typed in a lookup and not matched to one row: nothing runs until it is clear
    if (!confirmLookupChoices(this)) return;
    // The counters and the skip list are reset before any early return.
    TdtmOrvanel &o = *dtmOrvanel;
    DataSet &rec = o.tblRecebimentos;
    Inseridos = Atualizados = 0;
    NaoImportados.clear();
    if (!tblTitulos.isActive()) return;
    // the receipts come in settled
    if (!Direitos::Permitir(Direitos::Acao::BaixarRecebimento)) return;
    // Defaults not yet saved are written before the run uses them.
    if (m_preferenciaAlterada) GravarPreferencia();

    // the clients by document, read once for the run
    QHash<QString, QVariant> clientes;
    {
        // Maps each client's CPF and CNPJ keys to its ID_PLANOCONTA. Clients are read in
        // ID_CLIENTE order and an existing key is never replaced, so when two clients share a
        // document the lower ID_CLIENTE wins. A failing query ends the click silently.
        Query q(o.conexao());
        if (!q.exec(QStringLiteral("SELECT ID_PLANOCONTA, TX_CPF, TX_CNPJ FROM ORV_CLIENTES "
                                   "WHERE ID_PLANOCONTA IS NOT NULL ORDER BY ID_CLIENTE")))
            return;
        while (q.next())
            for (int i : {1, 2}) {
                const QString chave = chaveDocumento(q.value(i).toString());
                if (!chave.isEmpty() && !clientes.contains(chave)) clientes.insert(chave, q.value(0));
            }
    }

    // A receipt already imported is looked up in the database inside the
    // transaction that writes it, by its origin and number (a unique key
    // backs them): never in a list read before the run, which another user
    // importing at the same time makes stale.  The shared list gets its own
    // SQL, filter and position back afterwards.
    Connection &c = o.conexao();
    // The check runs before tblRecebimentos is touched, so refusing here leaves the shared list as
    // it was.
    if (!c.tableInfo(QStringLiteral("ORV_RECEBIMENTOS")).column(QStringLiteral("TP_ORIGEM_RECIBO"))) {
        Dialogs::warning(QStringLiteral("O banco de dados ainda não tem a chave dos recibos importados. Rode "
                                        "\"orvanel_criar_banco --atualizar\" neste banco de dados antes de importar."));
        return;
    }
    // Saves the SQL, active and filter state that Devolver puts back.
    const QString sqlAntes = rec.sql();
    const bool ativoAntes = rec.isActive(), filtradoAntes = rec.isFiltered();
    // A pending edit on the shared list is dropped before it is closed and repointed.
    if (rec.isEditing()) rec.cancel();
    rec.close();
    rec.setFiltered(false);
    rec.setSql(QStringLiteral("SELECT * FROM ORV_RECEBIMENTOS WHERE TP_ORIGEM_RECIBO = :TP_ORIGEM_RECIBO "
                              "AND CD_RECIBO = :CD_RECIBO"));
    // Declared before the transaction guard g, so it is destroyed after it: the shared list is
    // reopened with its old SQL only once the transaction has been confirmed or undone, on every
    // exit path.
    struct Devolver {
        DataSet &rec;
        QString sql;
        bool ativo, filtrado;
        ~Devolver()
        {
            if (rec.isEditing()) rec.cancel();
            rec.close();
            rec.setSql(sql);
            rec.setFiltered(filtrado);
            if (ativo) rec.open();
        }
    } devolver{rec, sqlAntes, ativoAntes, filtradoAntes};

    BusyCursor ampulheta;
    tblTitulos.first();
    ProgressBar->setMaximum(tblTitulos.recordCount());
    ProgressBar->setValue(0);
    tblTitulos.first();
    // one unit: the keys of the new receivables reserved at once, every row
    // written in one transaction that a failure undoes whole
    Chaves::LoteChaves chaves(c, QStringLiteral("ORV_RECEBIMENTOS"), tblTitulos.recordCount());
    ControlesDesligados semControles(rec);
    EscritaGuardada g(c);
    // A null rule means no column rule is declared, and the amount is not checked.
    const ColumnRule *regraRecebido = ColumnRules::find(QStringLiteral("ORV_RECEBIMENTOS"), QStringLiteral("VL_RECEBIMENTO"));
    // The loop also ends as soon as g stops being active, which happens on the first failed read
    // or write.
    for (; g.Ativa() && !tblTitulos.eof(); tblTitulos.next()) {
        const QString numero = campo(tblTitulos, "NR_RECIBO").asString().trimmed();
        const QString identificacao = QStringLiteral("Recibo %1 (%2)").arg(numero, campo(tblTitulos, "TX_NOME").asString().trimmed());
        ProgressBar->setValue(ProgressBar->value() + 1);
        // Repaints the progress bar while leaving out user input, so clicks cannot re-enter the
        // window mid-run.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

        // The receipt number must be ASCII digits only, and toULongLong clears numerico on
        // overflow. The code drops leading zeros and pads to 5: "0042" gives "00042", "123456"
        // stays "123456", and an 11-digit number is over 10 characters and refused. This way "42"
        // and "042" share one key.
        bool numerico = !numero.isEmpty();
        for (QChar ch : numero) numerico = numerico && ch >= u'0' && ch <= u'9';
        const QString codigo = numerico ? QString::number(numero.toULongLong(&numerico)).rightJustified(5, u'0') : QString();
        if (!numerico || codigo.size() > 10) {
            NaoImportados << identificacao + QStringLiteral(": o número do recibo não é um número inteiro.");
            continue;
        }
        // A receipt whose cashier has no mapping is skipped by name, not written with an empty
        // credit account.
        const QVariant destino = DestinoDoCaixa(campo(tblTitulos, "ID_USUARIO").value());
        if (destino.isNull()) {
            NaoImportados << identificacao + QStringLiteral(": o caixa \"%1\" não tem caixa de destino.")
                                                 .arg(campo(tblTitulos, "TX_USUARIO").asString());
            continue;
        }
        // CPF when its trimmed text is not empty, otherwise CNPJ, reduced by the same
        // chaveDocumento as the map keys, so "123.456.789-09" and "12345678909" match.
        const QString documento = chaveDocumento(!campo(tblTitulos, "TX_CPF").asString().trimmed().isEmpty()
                                                     ? campo(tblTitulos, "TX_CPF").asString()
                                                     : campo(tblTitulos, "TX_CNPJ").asString());
        const QVariant cliente = documento.isEmpty() ? QVariant() : clientes.value(documento);
        if (cliente.isNull()) {
            NaoImportados << identificacao
                                 + (documento.isEmpty() ? QStringLiteral(": o recibo não tem CPF/CNPJ para achar o cliente.")
                                                        : QStringLiteral(": nenhum cliente tem o CPF/CNPJ \"%1\".")
                                                              .arg(campo(tblTitulos, "TX_DOCUMENTO").asString()));
            continue;
        }
        // what the receivable may hold is judged by the rule its column
        // declares, before the row is touched: a receipt whose amount it may
        // not hold is left out by name, like any other receipt the file cannot
        // give
        const QVariant impressao = campo(tblTitulos, "DT_IMPRESSAO").value();
        // Rounded the same way as the parts below, so the subtraction at VL_DOCUMENTO works in
        // cents.
        const Currency recebido = ArredondarValor(valorDoTitulo(tblTitulos, "VL_CORRIGIDO"));
        if (regraRecebido) {
            // The rule gets the amount and the print date; an empty answer means the row may hold
            // it.
            const QString falta = regraRecebido->rowFault(recebido.toDouble(), impressao);
            if (!falta.isEmpty()) {
                NaoImportados << identificacao + QStringLiteral(": Valor Recebido: ") + falta;
                continue;
            }
        }

        // the row of this receipt as the database has it now, locked until
        // the run ends (a row another user's unfinished import holds is
        // waited for, and its repeat refused by the key)
        const QString nome = QStringLiteral("o recibo %1 (%2)").arg(numero, campo(tblTitulos, "TX_NOME").asString().trimmed());
        g.Ler(QStringLiteral("SELECT ID_RECEBIMENTO FROM ORV_RECEBIMENTOS WHERE TP_ORIGEM_RECIBO = ? AND CD_RECIBO = ? "
                             "WITH LOCK"),
              {OrigemRecibo, codigo}, nome);
        // g.Ler leaves g inactive when the locked read fails, and the run stops without writing
        // this receipt.
        if (!g.Ativa()) break;
        // Reopened with this receipt's origin and code, so rec holds at most the one existing row
        // for the key.
        rec.close();
        rec.setParam(QStringLiteral("TP_ORIGEM_RECIBO"), OrigemRecibo);
        rec.setParam(QStringLiteral("CD_RECIBO"), codigo);
        if (!rec.open()) {
            g.Falhou(nome);
            break;
        }
        // An existing row is updated in place and a missing one is appended; the choice decides
        // which counter grows.
        const bool existe = !rec.isEmpty();
        if (existe ? !rec.edit() : !rec.append()) {
            g.Falhou(nome);
            break;
        }
        // every part in cents, so they add up to what was received
        const Currency juros = ArredondarValor(valorDoTitulo(tblTitulos, "VL_JUROS")),
                       multa = ArredondarValor(valorDoTitulo(tblTitulos, "VL_MULTA")),
                       desconto = ArredondarValor(valorDoTitulo(tblTitulos, "VL_DESCONTOS"));
        campo(rec, "TP_ORIGEM_RECIBO").setValue(OrigemRecibo);
        campo(rec, "CD_RECIBO").setAsString(codigo);
        campo(rec, "TX_DESCRICAO").setValue(campo(tblTitulos, "TX_NOME").value());
        campo(rec, "CD_CREDITO").setAsString(numero);
        // what was received settles the title: the document is the amount
        // less what the receipt added to it
        campo(rec, "VL_DOCUMENTO").setAsCurrency(recebido - juros - multa + desconto - valorDoTitulo(rec, "VL_BOLETO_TAXA"));
        campo(rec, "VL_JUROS").setAsCurrency(juros);
        campo(rec, "VL_MULTA").setAsCurrency(multa);
        campo(rec, "VL_DESCONTO").setAsCurrency(desconto);
        // VL_ENCARGOS is copied as read, without the rounding the other parts get.
        campo(rec, "VL_COMPLEMENTO").setAsCurrency(valorDoTitulo(tblTitulos, "VL_ENCARGOS"));
        campo(rec, "TX_CHEQUE").setValue(campo(tblTitulos, "NR_CHEQUE").value());
        // The receipt's print date stands for all four dates of the receivable.
        for (const char *data : {"DT_EMISSAO", "DT_CREDITO", "DT_RECEBIMENTO", "DT_VENCIMENTO"})
            campo(rec, data).setValue(impressao);
        campo(rec, "VL_RECEBIMENTO").setAsCurrency(recebido);
        campo(rec, "ID_CONTA_RECEITA").setValue(edtReceita->value());
        campo(rec, "ID_CENTROCUSTO").setValue(edtCentroCusto->value());
        campo(rec, "ID_FORMA_CREDITO").setValue(edtFormaRecebimento->value());
        campo(rec, "TP_SITUACAO").setAsString(QStringLiteral("B"));
        campo(rec, "TP_RECEBIMENTO").setAsString(QStringLiteral("R"));
        // Credits the cashier's destination account and debits the client's plan account found by
        // document.
        campo(rec, "ID_CONTA_CREDITO").setValue(destino);
        campo(rec, "ID_CONTA_DEBITO").setValue(cliente);
        // A refused post cancels the edit and fails the whole run, not just this receipt.
        if (!rec.post()) {
            if (rec.isEditing()) rec.cancel();
            g.Falhou(nome);
            break;
        }
        ++(existe ? Atualizados : Inseridos);
    }
    // Confirmar commits only if no step failed; otherwise everything is undone, so the counters
    // are zeroed to match what was kept.
    const bool interrompido = !g.Confirmar();
    if (interrompido) {
        // nothing of the run is kept
        if (rec.isEditing()) rec.cancel();
        Inseridos = Atualizados = 0;
    }
    Cursor::setNormal();

    const QString contagem = QStringLiteral("%1 Recibos inseridos |  %2 recibos atualizados").arg(Inseridos).arg(Atualizados);
    stbStatus->setSimpleText(interrompido ? QStringLiteral("Importação interrompida: ") + contagem : contagem);
    if (interrompido)
        Dialogs::warning(QStringLiteral("Nenhum recibo foi importado: ") + g.Motivo() + QStringLiteral(". Processe novamente."));
    // Receipts skipped before an interruption are still listed. At most 20 lines are shown, so 23
    // skips give 20 lines plus "... e mais 3.".
    if (!NaoImportados.isEmpty()) {
        QStringList linhas = NaoImportados.mid(0, 20);
        if (NaoImportados.size() > 20) linhas << QStringLiteral("... e mais %1.").arg(NaoImportados.size() - 20);
        Dialogs::warning(QStringLiteral("Recibos não importados:\r") + linhas.join(u'\r'));
    }
}

// The base close runs first; fechar then sets m_fechada so the destructor does not repeat it.
void TfrmImportarCobranca::FormClose()
{
    TmstMaster::FormClose();
    fechar();
}

void TfrmImportarCobranca::fechar()
{
    // Set before the dtmOrvanel check, so the destructor skips fechar even when the data module is
    // already gone.
    m_fechada = true;
    if (!dtmOrvanel) return;
    TdtmOrvanel &o = *dtmOrvanel;
    // defaults chosen and not yet written are written now
    auto mudou = [this](const char *campo, DBLookupCombo *c) {
        const QVariant a = tblPreferencia.value(QString::fromLatin1(campo)), b = c->value();
        return a.isNull() != b.isNull() || (!a.isNull() && a.toLongLong() != b.toLongLong());
    };
    // Writes when a change is flagged or any combo differs from the stored row, so a failed
    // earlier write gets one more try at close.
    if (tblPreferencia.isActive() && tblPreferencia.first()
        && (m_preferenciaAlterada || mudou("ID_RECEITA", edtReceita) || mudou("ID_CENTROCUSTO", edtCentroCusto)
            || mudou("ID_FORMACREDITO", edtFormaRecebimento)))
        GravarPreferencia();
    // Closes the shared lists used here and clears the edit context set in the constructor.
    o.tblRecebimentos.close();
    o.tblClientes.close();
    o.ContextoEdicao.clear();
}
