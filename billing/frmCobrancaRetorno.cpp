/*
 * Reads bank return files (.ret) or an OFX deposit file for the chosen bank account into
 * tblRetorno, matches them against receivables, shows totals, settles the matched titles and
 * prints the result. The constructor builds the screen and loads the accounts into m_contas, which
 * runs parallel to the combo items. A read picks the files, checks through LeitorRetorno that each
 * one belongs to the account, then has ConciliacaoRetorno match all lines and appends them to the
 * table. Each read stores its account in m_contaLida, which processing and printing then use, so
 * processing needs a read first.
 */
#include "frmCobrancaRetorno.h"
#include "Direitos.h"

#include "ConciliacaoRetorno.h"
#include "DepositosRetorno.h"
#include "LeitorRetorno.h"
#include "ProcessamentoRetorno.h"
#include "core/ArquivoBanco.h"
#include "core/VisualizarRelatorio.h"
#include "core/dtmOrvanel.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "ofx/OfxReader.h"
#include "relPadrao.h"
#include "report/DataPipeline.h"
#include "ui/Cursor.h"
#include "ui/DBGrid.h"
#include "ui/Dialogs.h"
#include "ui/StatusBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTime>
#include <QVBoxLayout>

namespace {

// One of the six total boxes, right-aligned and read-only because its value always comes from the
// table rows.
QLineEdit* valorSomenteLeitura(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// With autoDefault off, a focused button does not become the default button, so pressing Enter
// does not click it.
QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

QCheckBox* marca(QWidget* pai, const char* nome, const QString& texto)
{
    auto* c = new QCheckBox(texto, pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

// "12,50" como o formato "0.00" mostra com a vírgula decimal.
QString percentual(double p) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(p, 'f', 2); }

// Every query in this window goes through the connection of the shared dtmOrvanel.
Connection& conexao() { return dtmOrvanel->conexao(); }

}  // namespace

TfrmCobrancaRetorno::TfrmCobrancaRetorno(QWidget* parent)
    : TmstMaster(QStringLiteral("frmCobrancaRetorno"), parent)
{
    setWindowTitle(QStringLiteral("Leitura de Arquivo de Retorno"));
    resize(980, 600);

    auto* corpo = new QVBoxLayout(pnlCorpo);

    auto* topo = new QHBoxLayout;
    auto* lblConta = new QLabel(QStringLiteral("Conta Bancária"), pnlCorpo);
    edtContaBancaria = new QComboBox(pnlCorpo);
    edtContaBancaria->setObjectName(QStringLiteral("edtContaBancaria"));
    edtContaBancaria->setMinimumWidth(320);
    topo->addWidget(lblConta);
    topo->addWidget(edtContaBancaria, 1);

    auto* grpOpcoes = new QGroupBox(QStringLiteral(" Opções "), pnlCorpo);
    grpOpcoes->setObjectName(QStringLiteral("grpOpcoes"));
    auto* opcoes = new QGridLayout(grpOpcoes);
    chkCliente = marca(grpOpcoes, "chkCliente", QStringLiteral("Não Mostrar Cliente"));
    chkRegistrados = marca(grpOpcoes, "chkRegistrados", QStringLiteral("Ler Títulos Registrados"));
    chkRejeitados = marca(grpOpcoes, "chkRejeitados", QStringLiteral("Ler Títulos Rejeitados"));
    chkBaixados = marca(grpOpcoes, "chkBaixados", QStringLiteral("Ler Títulos Baixados"));
    // Settled titles are read unless the user unchecks this box.
    chkBaixados->setChecked(true);
    chkCorrigirJuros = marca(grpOpcoes, "chkCorrigirJuros", QStringLiteral("Corrigir Juros (Real)"));
    chkCorrigirJuros->setToolTip(QStringLiteral("Marque essa opção caso o retorno do Banco Real \n"
                                                "não informe os juros ocasionando erro na leitura."));
    opcoes->addWidget(chkCliente, 0, 0);
    opcoes->addWidget(chkRegistrados, 0, 1);
    opcoes->addWidget(chkRejeitados, 0, 2);
    opcoes->addWidget(chkBaixados, 1, 0);
    opcoes->addWidget(chkCorrigirJuros, 1, 1);
    topo->addWidget(grpOpcoes);
    corpo->addLayout(topo);

    grdBaixas = new QTableView(pnlCorpo);
    grdBaixas->setObjectName(QStringLiteral("grdBaixas"));
    // The grid shows tblRetorno itself, read-only, one whole row selected at a time.
    grdBaixas->setModel(&tblRetorno);
    grdBaixas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdBaixas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdBaixas->setSelectionMode(QAbstractItemView::SingleSelection);
    grdBaixas->verticalHeader()->setDefaultSectionSize(20);
    grdBaixas->setStyleSheet(QStringLiteral("QTableView { selection-background-color: #000080; "
                                            "selection-color: white; }"));
    corpo->addWidget(grdBaixas, 1);
    // every title whole, also after a file is read
    DBGrid::fitColumnTitles(grdBaixas);
    connect(&tblRetorno, &QAbstractItemModel::modelReset, grdBaixas, [this] { DBGrid::fitColumnTitles(grdBaixas); });

    auto* totais = new QGridLayout;
    struct Total {
        QLineEdit** edit;
        const char* nome;
        const char* rotulo;
    };
    // Each entry pairs the member to fill with its object name and label, and the loop writes the
    // new box through that pointer. Labels go in row 0 and boxes in row 1, in array order, so
    // "Tarifas" ends up in column 5.
    const Total campos[] = {
        {&edtValorTotal, "edtValorTotal", "Valor Total"},
        {&edtValorBaixas, "edtValorBaixas", "Valor Baixas"},
        {&edtValorDiferenca, "edtValorDiferenca", "Valor Diferença"},
        {&edtTotalConfirmados, "edtTotalConfirmados", "Confirmados"},
        {&edtTotalRejeitados, "edtTotalRejeitados", "Rejeitados"},
        {&edtValorTarifas, "edtValorTarifas", "Tarifas"},
    };
    int col = 0;
    for (const Total& t : campos) {
        *t.edit = valorSomenteLeitura(pnlCorpo, t.nome);
        totais->addWidget(new QLabel(QString::fromUtf8(t.rotulo), pnlCorpo), 0, col);
        totais->addWidget(*t.edit, 1, col);
        ++col;
    }
    corpo->addLayout(totais);

    edtMensagem = new QLineEdit(pnlCorpo);
    edtMensagem->setObjectName(QStringLiteral("edtMensagem"));
    edtMensagem->setEnabled(false);
    corpo->addWidget(edtMensagem);

    auto* botoes = new QHBoxLayout;
    edtBaixar = botao(pnlCorpo, "edtBaixar", QStringLiteral("Ler Arquivo de Retorno"));
    Button2 = botao(pnlCorpo, "Button2", QStringLiteral("Ler Arquivo de Depósitos"));
    Button1 = botao(pnlCorpo, "Button1", QStringLiteral("Processar Retorno"));
    btnImprimirRetorno = botao(pnlCorpo, "btnImprimirRetorno", QStringLiteral("Imprimir Retorno"));
    btnImprimirDiferencas = botao(pnlCorpo, "btnImprimirDiferencas", QStringLiteral("Imprimir Diferenças"));
    for (QPushButton* b : {edtBaixar, Button2, Button1, btnImprimirRetorno, btnImprimirDiferencas})
        botoes->addWidget(b);
    botoes->addStretch(1);
    corpo->addLayout(botoes);

    stbStatus->setSimplePanel(true);
    // Legend for the status codes shown in the grid.
    stbStatus->setSimpleText(
        QStringLiteral("AG = Aguardando / NE = Não Encontrado / BX = Baixado / ER = Erro no Recebimento / "
                       "IN = Informação / PR = Processado"));

    connect(edtBaixar, &QPushButton::clicked, this, [this] { edtBaixarClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    // Both print buttons share one handler, and the flag limits the report to lines with a
    // difference.
    connect(btnImprimirRetorno, &QPushButton::clicked, this, [this] { btnImprimirRetornoClick(false); });
    connect(btnImprimirDiferencas, &QPushButton::clicked, this, [this] { btnImprimirRetornoClick(true); });

    // as contas bancárias e a multa da configuração são lidas do banco, sem
    // mexer nos conjuntos compartilhados do módulo financeiro
    CarregarContas();
    // Fills the total boxes from the table, which is still empty at this point.
    MostrarTotais();
}

TfrmCobrancaRetorno::~TfrmCobrancaRetorno() = default;

// %2 appears twice and .arg(arquivo, conta) fills every %2 with the account description, while %1
// gets the file name; "\r\r" breaks the dialog text into paragraphs.
QString TfrmCobrancaRetorno::PerguntaConta(const QString& conta, const QString& arquivo)
{
    return QStringLiteral("O arquivo de retorno %1 não traz a conta do beneficiário de um modo que o sistema possa "
                          "conferir com a conta bancária \"%2\".\r\rConfirma que este arquivo é da conta bancária "
                          "\"%2\"? Os títulos dessa conta com os números do arquivo serão baixados.")
        .arg(arquivo, conta);
}

// Clears both lists and rebuilds them in the same order, so combo index i always names
// m_contas[i], which ContaEscolhida relies on. If the query fails, both stay empty.
void TfrmCobrancaRetorno::CarregarContas()
{
    m_contas.clear();
    edtContaBancaria->clear();
    DataSet q(&conexao());
    q.setReadOnly(true);
    q.setSql(QStringLiteral("SELECT ID_CONTABANCARIA, TX_DESCRICAO, CD_COBRANCA, TP_NUMERACAO, ID_PLANOCONTA, "
                            "CD_AGENCIA, CD_CONTA, CD_CONVENIO, CD_BANCO, CD_AGENCIA_DV, CD_CONTA_DV "
                            "FROM ORV_CONTASBANCARIAS ORDER BY TX_DESCRICAO"));
    if (!q.open())
        return;
    for (q.first(); !q.eof(); q.next()) {
        Conta c;
        c.id = q.fieldByName(QStringLiteral("ID_CONTABANCARIA")).asInteger();
        c.descricao = q.fieldByName(QStringLiteral("TX_DESCRICAO")).asString();
        c.cobranca = q.fieldByName(QStringLiteral("CD_COBRANCA")).asString();
        c.numeracao = q.fieldByName(QStringLiteral("TP_NUMERACAO")).asString();
        c.planoConta = q.fieldByName(QStringLiteral("ID_PLANOCONTA")).asInteger();
        c.agencia = q.fieldByName(QStringLiteral("CD_AGENCIA")).asString();
        c.conta = q.fieldByName(QStringLiteral("CD_CONTA")).asString();
        c.convenio = q.fieldByName(QStringLiteral("CD_CONVENIO")).asString();
        c.banco = q.fieldByName(QStringLiteral("CD_BANCO")).asString();
        c.agenciaDv = q.fieldByName(QStringLiteral("CD_AGENCIA_DV")).asString();
        c.contaDv = q.fieldByName(QStringLiteral("CD_CONTA_DV")).asString();
        m_contas.append(c);
        edtContaBancaria->addItem(c.descricao, c.id);
    }
    // No account is chosen until the user picks one or the first show preselects one.
    edtContaBancaria->setCurrentIndex(-1);
}

// The m_mostrado guard limits preselection to the first show, so later shows keep the user's
// choice.
void TfrmCobrancaRetorno::showEvent(QShowEvent* e)
{
    TmstMaster::showEvent(e);
    if (m_mostrado)
        return;
    m_mostrado = true;
    // a primeira exibição mostra a conta corrente das contas bancárias
    DataSet& contas = dtmOrvanel->tblContasBancarias;
    // Preselects the current record of the shared account list, only when that list is open and
    // has rows and the id exists in the combo.
    if (contas.isActive() && !contas.isEmpty()) {
        const int i = edtContaBancaria->findData(contas.fieldByName(QStringLiteral("ID_CONTABANCARIA")).asInteger());
        if (i >= 0)
            edtContaBancaria->setCurrentIndex(i);
    }
}

// Copies the account at the combo index; returns false when nothing is selected (index -1) or the
// index is past m_contas.
bool TfrmCobrancaRetorno::ContaEscolhida(Conta& conta) const
{
    const int i = edtContaBancaria->currentIndex();
    if (i < 0 || i >= m_contas.size())
        return false;
    conta = m_contas.at(i);
    return true;
}

void TfrmCobrancaRetorno::Mensagem(const QString& texto)
{
    edtMensagem->setText(texto);
    // Long loops here block the event loop, so events are processed to repaint the text at once.
    QApplication::processEvents();
}

void TfrmCobrancaRetorno::MostrarTotais()
{
    // Totals are recomputed from all table rows on every call, not kept running.
    const TotaisRetorno t = TotaisRetorno::de(tblRetorno.linhas());
    edtValorTotal->setText(t.total.toString(2, true));
    edtValorBaixas->setText(t.baixas.toString(2, true));
    edtValorDiferenca->setText(t.diferenca.toString(2, true));
    edtTotalConfirmados->setText(t.confirmados.toString(2, true));
    edtTotalRejeitados->setText(t.rejeitados.toString(2, true));
    edtValorTarifas->setText(t.tarifas.toString(2, true));
}

void TfrmCobrancaRetorno::CalcularTotal() { MostrarTotais(); }

// Fills the client name from each line's debit account, reusing one query and caching names by
// account id, so ten lines of account 42 cost one lookup. Lines without a debit account (id 0 or
// less) are skipped. A missing row or failed open caches an empty name. With "Não Mostrar Cliente"
// checked, txCliente is left as it was.
void TfrmCobrancaRetorno::PreencherClientes(QList<LinhaRetorno>& linhas)
{
    if (chkCliente->isChecked())
        return;
    DataSet q(&conexao());
    q.setReadOnly(true);
    q.setSql(QStringLiteral("SELECT TX_TITULO FROM ORV_PLANOCONTAS WHERE ID_PLANOCONTA = :ID_PLANOCONTA"));
    QHash<int, QString> nomes;
    for (LinhaRetorno& l : linhas) {
        if (l.idContaDebito <= 0)
            continue;
        auto it = nomes.find(l.idContaDebito);
        if (it == nomes.end()) {
            QString nome;
            q.setParam(QStringLiteral("ID_PLANOCONTA"), l.idContaDebito);
            if (q.open()) {
                if (!q.isEmpty())
                    nome = q.fieldByName(QStringLiteral("TX_TITULO")).asString();
                q.close();
            }
            it = nomes.insert(l.idContaDebito, nome);
        }
        l.txCliente = *it;
    }
}

void TfrmCobrancaRetorno::edtBaixarClick()
{
    FileDialogOptions o;
    o.title = QStringLiteral("Arquivo de Retorno");
    o.filter = QStringLiteral("Arquivos de Retorno (*.ret)|*.ret|Todos os Arquivos (*.*)|*.*");
    const QStringList arquivos = Dialogs::openFileNames(o);
    // A cancelled dialog returns before anything changes.
    if (arquivos.isEmpty())
        return;

    Conta conta;
    // Without an account nothing changes, not even the table.
    if (!ContaEscolhida(conta)) {
        Dialogs::error(QStringLiteral("Selecione a conta bancária do arquivo de retorno."));
        return;
    }

    QElapsedTimer relogio;
    relogio.start();
    BusyCursor ampulheta;
    // The table is emptied and m_contaLida set before any file is read, so a refused file still
    // leaves the table rebuilt and the account replaced.
    tblRetorno.recriar();
    tblRetorno.setMarcaCor(QStringLiteral("N"));
    m_contaLida = conta;
    MostrarTotais();
    edtMensagem->setStyleSheet(QString());

    OpcoesRetorno opcoes;
    opcoes.baixados = chkBaixados->isChecked();
    opcoes.registrados = chkRegistrados->isChecked();
    opcoes.rejeitados = chkRejeitados->isChecked();

    // Collects the lines of every file. On any refusal, the lines of the files already read are
    // appended unmatched and the method returns.
    QList<LinhaRetorno> linhas;
    const int nArquivos = int(arquivos.size());
    for (int a = 0; a < nArquivos; ++a) {
        const QString nomeArquivo = QFileInfo(arquivos[a]).fileName();
        // só um arquivo comum, do tamanho dos que um banco envia
        QByteArray bytes;
        if (const QString recusa = LerArquivoExterno(arquivos[a], bytes); !recusa.isEmpty()) {
            Mensagem(recusa);
            Dialogs::error(recusa);
            tblRetorno.acrescentar(linhas);
            return;
        }
        Mensagem(QStringLiteral("Processando o arquivo de retorno..."));
        LeitorRetorno leitor;
        // Reading takes the first half of the progress bar: with two files and the second half
        // read, 50 × (1 + 0.5) / 2 gives 37,50%.
        leitor.progresso = [&](double fracao) {
            Mensagem(QStringLiteral("Processando o arquivo de retorno - %1%")
                         .arg(percentual(50.0 * (a + fracao) / nArquivos)));
        };
        const ResultadoRetorno r =
            leitor.ler(bytes, conta.cobranca, conta.numeracao, opcoes, int(linhas.size()) + 1);
        if (!r.ok()) {
            // as linhas dos arquivos já lidos ficam na tabela, sem casamento;
            // nada deste arquivo é aplicado
            QString msg = r.erro->mensagem;
            if (nArquivos > 1 || r.erro->linha > 1)
                msg += QStringLiteral("\r") + QStringLiteral("Arquivo: ") + nomeArquivo;
            Mensagem(r.erro->mensagem);
            tblRetorno.acrescentar(linhas);
            Dialogs::error(msg);
            return;
        }
        // um arquivo de outra conta do mesmo banco não é lido
        const QString outraConta = LeitorRetorno::OutraConta(r, conta.agencia, conta.conta, conta.convenio);
        if (!outraConta.isEmpty()) {
            Mensagem(outraConta);
            tblRetorno.acrescentar(linhas);
            Dialogs::error(outraConta + QStringLiteral("\r") + QStringLiteral("Arquivo: ") + nomeArquivo);
            return;
        }
        // o arquivo que não mostra de que conta é só é lido com a palavra do usuário
        if (!LeitorRetorno::ContaConferida(r, conta.agencia, conta.conta, conta.convenio)
            && !Dialogs::confirm(PerguntaConta(conta.descricao, nomeArquivo), QString(), DialogButton::No)) {
            const QString msg = QStringLiteral("O arquivo %1 não foi lido.").arg(nomeArquivo);
            Mensagem(msg);
            tblRetorno.acrescentar(linhas);
            return;
        }
        // Keeps the last non-null credit date in file order across all files.
        for (const LinhaRetorno& l : r.linhas)
            if (!l.dtCredito.isNull())
                dtUltimoCredito = l.dtCredito;
        linhas.append(r.linhas);
    }

    // casamento com os recebimentos
    OpcoesConciliacao oc;
    oc.layout = conta.cobranca;
    oc.contaCredito = conta.planoConta;
    oc.corrigirJuros = chkCorrigirJuros->isChecked();
    // Fine percentage from the first configuration row; a missing or null value turns into 0.
    oc.prMulta = conexao().scalar(QStringLiteral("SELECT FIRST 1 PR_MULTA FROM ORV_CONFIGURACAO"), {}).toDouble();
    ConciliacaoRetorno casamento(conexao());
    // Matching fills the second half and redraws every 100 lines and at the end: with n = 1000, i
    // = 300 shows 65,00%.
    casamento.progresso = [this](int i, int n) {
        if (i % 100 == 0 || i == n)
            Mensagem(QStringLiteral("Processando o arquivo de retorno - %1%").arg(percentual(50.0 + 50.0 * i / n)));
    };
    // casar returns how many lines point to titles that were already settled.
    const int jaBaixados = casamento.casar(linhas, oc);
    PreencherClientes(linhas);
    tblRetorno.acrescentar(linhas);
    MostrarTotais();

    // The cursor is reset before the dialogs, because the BusyCursor stays alive until the method
    // returns.
    Cursor::setNormal();
    if (jaBaixados > 0) {
        edtMensagem->setStyleSheet(QStringLiteral("background-color: yellow;"));
        const QString aviso =
            QStringLiteral("ATENÇÃO: existem %1 títulos já baixados nesse arquivo de retorno.").arg(jaBaixados);
        Mensagem(aviso);
        Dialogs::warning(aviso);
    }
    // Elapsed milliseconds shown as a clock time: 75000 ms gives 00:01:15.
    const QTime decorrido = QTime(0, 0).addMSecs(int(relogio.elapsed()));
    Mensagem(decorrido.toString(QStringLiteral("HH:mm:ss"))
             + QStringLiteral(" - Fim do processamento do arquivo de retorno..."));
    if (tblRetorno.count() > 0)
        grdBaixas->selectRow(0);
}

void TfrmCobrancaRetorno::Button1Click()
{
    // Switches the color marking before the empty check, so it changes even when nothing is
    // processed.
    tblRetorno.setMarcaCor(QStringLiteral("S"));
    if (tblRetorno.count() == 0) {
        Dialogs::error(QStringLiteral("Não existe retorno para ser processado."));
        return;
    }
    // processing settles the titles the file paid
    if (!Direitos::Permitir(Direitos::Acao::BaixarRecebimento)) return;
    ContagemProcessamento cont;
    {
        BusyCursor ampulheta;
        ProcessamentoRetorno p(*dtmOrvanel);
        p.progresso = [this](int i, int n) {
            Mensagem(QStringLiteral("Processando retorno - %1%").arg(percentual(100.0 * i / n)));
        };
        // Settles against the plan account of the last read account (m_contaLida), not whatever
        // the combo shows now.
        const bool ok = p.processar(tblRetorno.linhas(), m_contaLida.planoConta, cont);
        // The table and totals are refreshed even on failure, so statuses changed before the error
        // stay visible.
        tblRetorno.atualizar();
        MostrarTotais();
        if (!ok)
            return;   // o erro do banco já foi mostrado
    }
    // Runs after the inner scope closes, so the busy cursor is already gone when the summary
    // appears.
    if (tblRetorno.count() > 0)
        grdBaixas->selectRow(0);
    Mensagem(cont.texto());
}

// Reads an OFX deposit file for the chosen account, resetting the table and m_contaLida the same
// way a return read does.
void TfrmCobrancaRetorno::Button2Click()
{
    FileDialogOptions o;
    o.title = QStringLiteral("Arquivo de Depósitos");
    o.filter = QStringLiteral("Arquivos OFX (*.ofx)|*.ofx");
    const QString arquivo = Dialogs::openFileName(o);
    if (arquivo.isEmpty())
        return;
    Conta conta;
    if (!ContaEscolhida(conta)) {
        Dialogs::error(QStringLiteral("Selecione a conta bancária do arquivo de depósitos."));
        return;
    }

    // Errors are gathered here and shown only after the busy cursor scope closes.
    QString erro;
    {
        BusyCursor ampulheta;
        tblRetorno.recriar();
        tblRetorno.setMarcaCor(QStringLiteral("N"));
        edtMensagem->setStyleSheet(QString());
        m_contaLida = conta;
        // only a regular file within the limit, as the return files
        const QString nome = QFileInfo(arquivo).fileName();
        QByteArray bytes;
        if (const QString recusa = LerArquivoExterno(arquivo, bytes); !recusa.isEmpty()) {
            erro = recusa;
        } else {
            ContaDepositos daConta;
            daConta.planoConta = conta.planoConta;
            daConta.descricao = conta.descricao;
            // The OFX account key carries bank, agency, account and both check digits.
            daConta.conta = OfxAccountKey{conta.banco, conta.agencia, conta.agenciaDv, conta.conta, conta.contaDv};
            const ResultadoDepositos r =
                DepositosRetorno(conexao()).ler(bytes, daConta, nome);
            if (!r.ok())
                erro = r.erro->mensagem;
            else if (r.semTransacoes)
                erro = QStringLiteral("O arquivo OFX %1 não traz nenhum lançamento.").arg(nome);
            else
                tblRetorno.acrescentar(r.linhas);
        }
    }
    // Totals are redrawn on every path, so after an error they show the emptied table.
    CalcularTotal();
    if (!erro.isEmpty()) {
        Mensagem(erro);
        Dialogs::error(erro);
    } else if (tblRetorno.count() > 0) {
        grdBaixas->selectRow(0);
    }
}

// Builds the report layout: each column gives its header text, its field and its x and width in
// the same units as the 190-wide lines.
Report TfrmCobrancaRetorno::LayoutRetorno()
{
    Report r(QStringLiteral("Relatório de Retorno Bancário"));
    r.paper = Paper::a4();
    r.main.pipeline = QStringLiteral("Retorno");

    struct Coluna {
        const char* titulo;
        const char* campo;
        double x, w;
    };
    const Coluna colunas[] = {
        {"N Boleto", "CD_BOLETO", 0, 15},          {"Vencimento", "DT_VENCIMENTO", 16, 17},
        {"Valor", "VL_DOCUMENTO", 34, 15},         {"Multa", "VL_MULTA", 50, 11},
        {"Juros", "VL_JUROS", 62, 11},             {"Desconto", "VL_DESCONTO", 74, 13},
        {"Recebimento", "VL_RECEBIMENTO", 88, 19}, {"Tarifa", "VL_TARIFA", 108, 11},
        {"Recebimento", "DT_RECEBIMENTO", 120, 19}, {"Descrição", "TX_OCORRENCIA", 140, 20},
        {"N Registro", "CD_BOLETO", 161, 15},      {"Cliente", "TX_CLIENTE", 177, 13},
    };
    // Negative amounts print in parentheses.
    const QString formato = QStringLiteral("#,0.00;(#,0.00)");
    Band& cabecalho = CabecalhoPadrao(r, RotuloSistema::Sistema);
    // Column headers sit just below the standard header, with a line at y + 5.5 and the band
    // ending at y + 6.5.
    const double y = AlturaCabecalhoPadrao;
    for (const Coluna& c : colunas) {
        // Value fields (VL_) are right-aligned here, formatted in the detail band and summed in
        // the summary.
        const bool valor = QByteArray(c.campo).startsWith("VL_");
        cabecalho.addLabel(QString::fromUtf8(c.titulo), {c.x, y, c.w, 5})
            .setBold()
            .setFontSize(7)
            .setAlign(valor ? Align::Right : Align::Left);
    }
    cabecalho.addLine({0, y + 5.5, 190, 0});
    cabecalho.height = y + 6.5;

    Band& detalhe = r.main.addBand(BandType::Detail, 4.5);
    for (const Coluna& c : colunas) {
        Item& it = detalhe.addField(QString::fromLatin1(c.campo), {c.x, 0, c.w, 4.5}).setFontSize(7);
        if (QByteArray(c.campo).startsWith("VL_"))
            it.setFormat(formato).setAlign(Align::Right);
        else if (QByteArray(c.campo).startsWith("DT_"))
            it.setFormat(QStringLiteral("dd/mm/yyyy"));
    }

    Band& total = r.main.addBand(BandType::Summary, 8);
    total.addLine({0, 0.5, 190, 0});
    total.addLabel(QStringLiteral("Totais:"), {0, 2, 18, 5}).setBold().setFontSize(8);
    // Number of printed detail rows next to the "Totais:" label.
    total.addCount({19, 2, 16, 5}).setAlign(Align::Right).setBold().setFontSize(8);
    for (const Coluna& c : colunas) {
        if (!QByteArray(c.campo).startsWith("VL_"))
            continue;
        total.addSum(QString::fromLatin1(c.campo), {c.x, 2, c.w, 5})
            .setFormat(formato)
            .setAlign(Align::Right)
            .setBold()
            .setFontSize(8);
    }
    RodapePadrao(r);
    return r;
}

void TfrmCobrancaRetorno::btnImprimirRetornoClick(bool diferencas)
{
    // Turns the color marking to "S" before printing.
    tblRetorno.setMarcaCor(QStringLiteral("S"));
    // Rows are copied in TodasColunas order, so every value lines up with its column name.
    TablePipeline pplRetorno(QStringLiteral("Retorno"), TabelaRetorno::TodasColunas());
    for (const LinhaRetorno& l : tblRetorno.linhas()) {
        // In the differences report, lines whose difference is zero are left out.
        if (diferencas && l.vlDiferenca.isZero())
            continue;
        QVariantList valores;
        for (const QString& c : TabelaRetorno::TodasColunas())
            valores << TabelaRetorno::valor(l, c);
        pplRetorno.addRow(valores);
    }
    Conta conta = m_contaLida;
    // Uses the account of the last read; before any read it falls back to the combo, and the
    // description stays empty when neither is set.
    if (conta.id == 0)
        ContaEscolhida(conta);
    const QString titulo = QStringLiteral("Conta: ") + conta.descricao;
    // This pipeline answers only TX_TITULO, in any letter case, and returns null for every other
    // field.
    CallbackPipeline pplConfiguracao(
        QStringLiteral("Configuracao"),
        [titulo](const QString& campo) {
            return campo.compare(QStringLiteral("TX_TITULO"), Qt::CaseInsensitive) == 0 ? QVariant(titulo)
                                                                                       : QVariant();
        },
        {QStringLiteral("TX_TITULO")});
    Report rep = LayoutRetorno();
    Exibir(rep, {&pplRetorno, &pplConfiguracao});
}

void TfrmCobrancaRetorno::Exibir(Report& relatorio, const QList<DataPipeline*>& pipelines)
{
    VisualizarRelatorio(relatorio, pipelines, this);
}

// The table is cleared only after the base class allows the close.
bool TfrmCobrancaRetorno::FormCloseQuery()
{
    if (!TmstMaster::FormCloseQuery())
        return false;
    tblRetorno.recriar();
    return true;
}
