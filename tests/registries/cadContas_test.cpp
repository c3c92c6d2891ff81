// The bank and cash account registries: the required description, the chart
// row each account keeps, the controls that follow the edit, the billing
// combos, the boleto logo and the remittances page.
#include "ContasTeste.h"

#include "Janelas.h"
#include "support/Digitacao.h"
#include "billing/LayoutsCobranca.h"
#include "registries/cadContasBancarias.h"
#include "registries/cadContasCaixa.h"
#include "db/DataSetModel.h"
#include "ui/DBCheckBox.h"
#include "ui/DBComboBox.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBImage.h"
#include "ui/DBLookupCombo.h"
#include "ui/DBNavigator.h"
#include "ui/DBRadioGroup.h"
#include "ui/IncrementalSearch.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Drives the bank-account and cash-account registry windows as a user would and checks what
// reaches the database. Each test opens a window with the fixture's abrir and presses its
// navigator buttons. It types, clicks and picks in the data controls, then reads the tables back
// with direct SQL through valor and contar. The fixture adds three helpers: contaDoPlano reads an
// account's chart row as one string, escolher picks a combo entry by its visible text, and bancoX
// inserts and posts a bank account. Dialogs the windows raise are recorded in respostas, which
// tests clear before each step whose messages they compare.
class CadContas : public ContasTeste {
protected:
    // The chart row of an account, as "classification|title|kind|origin|access|current|situation".
    QString contaDoPlano(const QVariant &id)
    {
        // The columns are joined with '|' in the order the comment above lists, so a whole row
        // compares as one string: in "1.1.02|BANCO X|A|D|S|S|A" the classification comes first and
        // the situation last.
        return valor("SELECT CD_CLASSIFICACAO || '|' || TX_TITULO || '|' || TP_CONTA || '|' || TP_ORIGEM || '|' || "
                     "TP_ACESSO || '|' || TP_CONTACORRENTE || '|' || TP_SITUACAO FROM ORV_PLANOCONTAS "
                     "WHERE ID_PLANOCONTA = ?",
                     {id})
            .toString();
    }
    static void escolher(DBComboBox *cmb, const QString &texto)
    {
        const int i = cmb->findText(texto);
        // An ASSERT inside a void helper returns only from the helper, not from the test. The
        // streamed text names the label that was not found.
        ASSERT_GE(i, 0) << texto.toStdString();
        cmb->setCurrentIndex(i);
        // setCurrentIndex alone does not emit activated, so it is emitted here by hand. Handlers
        // connected to that signal then run as they would for a user pick.
        emit cmb->activated(i);
    }
    // A bank account "BANCO X" saved through the window.
    TcadContasBancarias *bancoX()
    {
        // The description is typed in lower case, and the tests expect it stored in upper case.
        // EXPECT is used so a failed post does not abort the caller. The window comes back open on
        // the posted record.
        auto *j = abrir<TcadContasBancarias>();
        EXPECT_TRUE(j->navPrincipal->click(NavButton::Insert));
        digitar(j->edtDescricao, QStringLiteral("banco x"));
        EXPECT_TRUE(j->navPrincipal->click(NavButton::Post));
        return j;
    }
};

// Both windows refuse an empty description with their own text, keep the
// record in insert with the focus on the description, and write nothing.
TEST_F(CadContas, DescricaoVaziaRecusaAGravacao)
{
    // One case per window. The two windows have different types, so reaching the description box
    // needs a cast through TmstCadastro. The case also holds the dataset, the table and the exact
    // refusal text.
    struct Caso {
        std::function<TmstCadastro *()> abrir;
        std::function<DBLineEdit *(TmstCadastro *)> descricao;
        DataSet *dados;
        QString tabela, mensagem;
    } casos[] = {
        {[this] { return abrir<TcadContasBancarias>(); },
         [](TmstCadastro *j) { return static_cast<TcadContasBancarias *>(j)->edtDescricao; },
         &orvanel->tblContasBancarias, "ORV_CONTASBANCARIAS",
         "Não é possível cadastrar uma Conta Bancária sem a DESCRIÇÃO"},
        {[this] { return abrir<TcadContasCaixa>(); },
         [](TmstCadastro *j) { return static_cast<TcadContasCaixa *>(j)->edtDescricao; }, &orvanel->tblContasCaixa,
         "ORV_CONTASCAIXA", "Não é possível cadastrar uma Conta de Caixa sem a DESCRIÇÃO"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tabela.toStdString());
        // Cleared per case so the second window's message list is not mixed with the first's.
        respostas.clear();
        TmstCadastro *j = c.abrir();
        ASSERT_TRUE(j->navPrincipal->click(NavButton::Insert));
        // Three spaces must count as an empty description.
        digitar(c.descricao(j), QStringLiteral("   "));
        EXPECT_FALSE(j->navPrincipal->click(NavButton::Post));
        EXPECT_EQ(respostas.texts(), QStringList{c.mensagem});
        EXPECT_EQ(c.dados->state(), DataSetState::Insert);
        EXPECT_EQ(j->focusWidget(), c.descricao(j));
        EXPECT_TRUE(c.descricao(j)->isEnabled()) << "the record stays editable";
        // Neither the account table nor the chart table may get a row from the refused post.
        EXPECT_EQ(contar(c.tabela), 0);
        EXPECT_EQ(contar("ORV_PLANOCONTAS"), 0);
        // Cancelling, closing and liberar leave no pending insert or open window for the next
        // case.
        c.dados->cancel();
        j->close();
        liberar();
    }
}

TEST_F(CadContas, NovaContaBancariaCriaSuaLinhaDoPlanoEEncerradaAEncerra)
{
    TcadContasBancarias *j = bancoX();
    EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join('\n').toStdString();
    // The edit context is "C" once a bank account has been posted through this window.
    EXPECT_EQ(orvanel->ContextoEdicao, QStringLiteral("C"));
    ASSERT_EQ(contar("ORV_CONTASBANCARIAS"), 1);
    // Nothing but the description was typed. The other four columns therefore hold the values the
    // window writes on insert, and the description comes back in upper case.
    EXPECT_EQ(valor("SELECT TX_DESCRICAO || '|' || TP_SITUACAO || '|' || CD_DOCUMENTO || '|' || TP_IMPRESSAO_CHEQUES "
                    "|| '|' || TP_DOCUMENTO FROM ORV_CONTASBANCARIAS")
                  .toString(),
              QStringLiteral("BANCO X|A|00000|W|M"));
    const QVariant conta = valor("SELECT ID_PLANOCONTA FROM ORV_CONTASBANCARIAS");
    // Bank accounts get classification 1.1.02; cash accounts get 1.1.01, as the cash test below
    // shows. The chart row takes the account's description as its title and its situation as its
    // last field.
    EXPECT_EQ(contaDoPlano(conta), QStringLiteral("1.1.02|BANCO X|A|D|S|S|A"));
    // After a post, the header and both pages stay disabled until Edit is pressed.
    EXPECT_FALSE(j->grpCabecalho->isEnabled());
    EXPECT_FALSE(j->TabSheet1->isEnabled());
    EXPECT_FALSE(j->tbsCobranca->isEnabled());

    // renamed and closed: the same chart row follows
    ASSERT_TRUE(j->navPrincipal->click(NavButton::Edit));
    EXPECT_TRUE(j->grpCabecalho->isEnabled());
    EXPECT_EQ(j->focusWidget(), j->edtDescricao);
    digitar(j->edtDescricao, QStringLiteral("banco x ag 2"));
    // The third radio button of the situation group is the one stored as "E", as the next check
    // shows.
    j->rdgSituacao->button(2)->click();
    ASSERT_TRUE(j->navPrincipal->click(NavButton::Post));
    EXPECT_EQ(valor("SELECT TP_SITUACAO FROM ORV_CONTASBANCARIAS").toString(), QStringLiteral("E"));
    // The rename and the new situation are copied into the same chart row; the count below proves
    // no second row was made.
    EXPECT_EQ(contaDoPlano(conta), QStringLiteral("1.1.02|BANCO X AG 2|A|D|S|S|E"));
    EXPECT_EQ(contar("ORV_PLANOCONTAS"), 1);
}

// A post the database refuses leaves the account in insert with its controls
// enabled, so the user can mend it and confirm again.
TEST_F(CadContas, GravacaoRecusadaPeloBancoDeixaAContaEditavel)
{
    // The unique index exists only for this test. It makes the database itself refuse a second
    // CD_CONTA of 1234, so the refusal does not come from the window's own checks.
    ASSERT_TRUE(db.connection().exec("CREATE UNIQUE INDEX UX_TESTE_CONTA ON ORV_CONTASBANCARIAS (CD_CONTA)"));
    ASSERT_TRUE(db.connection().exec(
        "INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, CD_CONTA) VALUES (90, 'OUTRA', '1234')"));
    auto *j = abrir<TcadContasBancarias>();
    ASSERT_TRUE(j->navPrincipal->click(NavButton::Insert));
    digitar(j->edtDescricao, QStringLiteral("BANCO Y"));
    digitar(j->edtConta, QStringLiteral("1234"));
    EXPECT_FALSE(j->navPrincipal->click(NavButton::Post));
    // Only the presence of a message is checked, since its text comes from the database.
    ASSERT_FALSE(respostas.texts().isEmpty()) << "the database error is shown";
    EXPECT_EQ(orvanel->tblContasBancarias.state(), DataSetState::Insert);
    EXPECT_TRUE(j->grpCabecalho->isEnabled());
    EXPECT_TRUE(j->TabSheet1->isEnabled());
    EXPECT_TRUE(j->tbsCobranca->isEnabled());

    respostas.clear();
    // A free account number lets the same pending insert be posted without starting over.
    digitar(j->edtConta, QStringLiteral("5678"));
    ASSERT_TRUE(j->navPrincipal->click(NavButton::Post));
    EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join('\n').toStdString();
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_CONTASBANCARIAS WHERE TX_DESCRICAO = 'BANCO Y'").toInt(), 1);
    // Exactly one chart row exists for the account, so the refused attempt left no row of its own
    // behind.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_PLANOCONTAS WHERE TX_TITULO = 'BANCO Y'").toInt(), 1);
    EXPECT_FALSE(j->TabSheet1->isEnabled());
    EXPECT_EQ(paradas, 0);
}

TEST_F(CadContas, NovaContaDeCaixaCriaSuaLinhaDoPlano)
{
    auto *j = abrir<TcadContasCaixa>();
    // The description box is disabled in browse and enabled by Insert, which also moves the focus
    // to it.
    EXPECT_FALSE(j->edtDescricao->isEnabled());
    ASSERT_TRUE(j->navPrincipal->click(NavButton::Insert));
    EXPECT_EQ(j->focusWidget(), j->edtDescricao);
    digitar(j->edtDescricao, QStringLiteral("caixa loja"));
    // Typed with a dot grouping thousands and a comma for decimals, the value is saved as 1250.40.
    digitar(j->edtSaldo, QStringLiteral("1.250,40"));
    digitar(j->edtImpressora, QStringLiteral("/dev/lp0"));
    j->chkCortar->click();
    // The first user in the lookup has id 7 in the fixture's data, which is why 7 is expected
    // below.
    j->edtUsuarioCaixa->pickRow(0);
    ASSERT_TRUE(j->navPrincipal->click(NavButton::Post));
    EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join('\n').toStdString();
    // The printer path is upper-cased like the description, and the checked "cut" box is stored as
    // S.
    EXPECT_EQ(valor("SELECT TX_DESCRICAO || '|' || TP_SITUACAO || '|' || TX_IMPRESSORA || '|' || TP_CORTAR || '|' || "
                    "ID_USUARIO_CAIXA FROM ORV_CONTASCAIXA")
                  .toString(),
              QStringLiteral("CAIXA LOJA|A|/DEV/LP0|S|7"));
    EXPECT_DOUBLE_EQ(valor("SELECT VL_SALDO FROM ORV_CONTASCAIXA").toDouble(), 1250.40);
    EXPECT_EQ(contaDoPlano(valor("SELECT ID_PLANOCONTA FROM ORV_CONTASCAIXA")),
              QStringLiteral("1.1.01|CAIXA LOJA|A|D|S|S|A"));

    // Cancelar asks, then the header and page are disabled again
    ASSERT_TRUE(j->navPrincipal->click(NavButton::Edit));
    EXPECT_TRUE(j->TabSheet1->isEnabled());
    // Cancel asks for confirmation, so a yes answer is queued before the click.
    respostas.answerYes();
    ASSERT_TRUE(j->navPrincipal->click(NavButton::Cancel));
    EXPECT_FALSE(j->TabSheet1->isEnabled());
    EXPECT_FALSE(j->grpCabecalho->isEnabled());
}

// "Avanço" (lines the printer feeds) is a whole number from zero: a fraction
// or a value below zero is refused naming the box, and the account is not
// saved with it.
TEST_F(CadContas, AvancoDaImpressoraSoNumeroInteiroDeZeroEmDiante)
{
    auto *j = abrir<TcadContasCaixa>();
    // Digitacao's helpers are used here rather than the fixture's digitar, because the messages
    // checked below must appear when the box is left.
    Digitacao::ativar(j);
    ASSERT_TRUE(j->navPrincipal->click(NavButton::Insert));
    Digitacao::digitar(j->edtDescricao, QStringLiteral("CAIXA LOJA"));
    const struct {
        const char *digitado, *mensagem;
    } casos[] = {
        {"-5", "Avanço: O valor deve ser no mínimo 0."},
        {"1.5", "Avanço: O valor deve ser um número inteiro."},
        {"1,5", "Avanço: O valor deve ser um número inteiro."},
        {"dois", "Avanço: 'dois' não é um valor válido."},
    };
    // Each case types a bad value over the previous one. Every case must be refused both on
    // leaving the box and at Post, and must leave the table empty.
    for (const auto &k : casos) {
        SCOPED_TRACE(k.digitado);
        respostas.clear();
        Digitacao::digitar(j->edtAvanco, QString::fromUtf8(k.digitado));
        EXPECT_EQ(respostas.texts(), QStringList{QString::fromUtf8(k.mensagem)}) << "said on leaving the box";
        respostas.clear();
        EXPECT_FALSE(j->navPrincipal->click(NavButton::Post));
        EXPECT_EQ(respostas.texts(), QStringList{QString::fromUtf8(k.mensagem)});
        EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_CONTASCAIXA").toInt(), 0);
    }
    respostas.clear();
    // A valid whole number replaces the last bad entry, and the same insert then posts.
    Digitacao::digitar(j->edtAvanco, QStringLiteral("3"));
    ASSERT_TRUE(j->navPrincipal->click(NavButton::Post));
    EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join('\n').toStdString();
    EXPECT_EQ(valor("SELECT NR_AVANCO FROM ORV_CONTASCAIXA").toInt(), 3);
}

// "Valor Cobrança" (the fee each boleto of the account adds) typed on a
// saved account: below zero, or with more places than money keeps, it is
// refused naming the box when it is left and again at "Gravar", and the
// account keeps its value in the database; a valid value is saved.
TEST_F(CadContas, ValorCobrancaDeZeroEmDianteEAteOCentavo)
{
    TcadContasBancarias *j = bancoX();
    Digitacao::ativar(j);
    DataSet &contas = orvanel->tblContasBancarias;
    const struct {
        const char *digitado, *mensagem;
        const char *gravado; // the account's value in the database afterwards
    } casos[] = {
        {"3,00", nullptr, "3.00"},
        {"-5", "Valor Cobrança: O valor não pode ser negativo.", "3.00"},
        {"3,555", "Valor Cobrança: O valor tem mais de duas casas decimais.", "3.00"},
        {"3,55", nullptr, "3.55"},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.digitado);
        ASSERT_TRUE(j->navPrincipal->click(NavButton::Edit));
        // The box lives on the billing page, so that page is opened before typing.
        Digitacao::abrirPagina(j->pcClientes, j->tbsCobranca);
        respostas.clear();
        Digitacao::digitar(j->edtValorCobranca, QString::fromUtf8(k.digitado));
        const QStringList aoSair = respostas.texts();
        // The button is pressed rather than clicked through the navigator, so leaving the box and
        // the post both run as for a user.
        Digitacao::pressionar(j->navPrincipal->button(NavButton::Post));
        QStringList ditas = respostas.texts();
        // A refused value is reported once on leaving and again at Post. Removing duplicates turns
        // the two equal messages into the single expected one.
        ditas.removeDuplicates();
        const QStringList esperadas = k.mensagem ? QStringList{QString::fromUtf8(k.mensagem)} : QStringList();
        EXPECT_EQ(aoSair, esperadas) << "said on leaving the box";
        EXPECT_EQ(ditas, esperadas);
        // The record stays in edit exactly when the value was refused.
        EXPECT_EQ(contas.isEditing(), k.mensagem != nullptr);
        // The double cast gives fixed two-place text, so a stored 3 reads "3.00" whatever scale
        // the column has.
        EXPECT_EQ(valor("SELECT CAST(CAST(VL_COBRANCA AS NUMERIC(18, 2)) AS VARCHAR(20)) FROM ORV_CONTASBANCARIAS").toString(),
                  QString::fromLatin1(k.gravado));
        // Cancelling a refused edit lets the next case press Edit from browse.
        if (contas.isEditing()) contas.cancel();
    }
}

TEST_F(CadContas, CombosDaCobrancaEDoCadastroGravamSeusCodigos)
{
    auto *j = abrir<TcadContasBancarias>();
    QStringList textos, codigos;
    // Both lists are read from the combo itself: what it shows and what it stores for each entry.
    for (int i = 0; i < j->cmbCobranca->count(); ++i) {
        textos << j->cmbCobranca->itemText(i);
        codigos << j->cmbCobranca->storedValue(i).toString();
    }
    EXPECT_EQ(textos, LayoutsCobranca::Descricoes());
    // There are 27 entries, and each stored code must map back to its own label.
    ASSERT_EQ(codigos.size(), 27);
    for (int i = 0; i < codigos.size(); ++i)
        EXPECT_EQ(LayoutsCobranca::DescricaoDoCodigo(codigos[i]), textos[i]) << codigos[i].toStdString();
    // "021-01" has no entry; the end of the test uses it as a code without a label.
    EXPECT_FALSE(codigos.contains("021-01"));

    ASSERT_TRUE(j->navPrincipal->click(NavButton::Insert));
    digitar(j->edtDescricao, QStringLiteral("SANTANDER"));
    // The trailing space is part of the label, and escolher needs the exact text.
    escolher(j->cmbCobranca, QStringLiteral("033 - Santander - Cart 101 - com registro - CNAB 400 "));
    escolher(j->cmbRemessa, QStringLiteral("CNAB 400"));
    escolher(j->cmbPorta, QStringLiteral("COM3"));
    escolher(j->cmbImpressora, QStringLiteral("Schalter"));
    escolher(j->cmbNumeracao, QStringLiteral("Sequencial (5 dígitos)"));
    j->rdgTipoCobranca->button(1)->click();
    j->chkDocumentoAutomatico->click();
    j->chkChequeAutomatico->click();
    j->edtFormaRecebimento->pickRow(0);
    j->edtFormaDebito->pickRow(1);
    // The CNPJ is typed unformatted and with lower-case letters; it is stored formatted and in
    // upper case.
    digitar(j->edtCNPJ, QStringLiteral("12abc678000195"));
    digitar(j->edtSaldoBancario, QStringLiteral("2.500,75"));
    // A negative available balance is accepted.
    digitar(j->edtSaldoDisponivel, QStringLiteral("-10,5"));
    digitar(j->edtTaxaEspecial, QStringLiteral("8,25"));
    ASSERT_TRUE(j->navPrincipal->click(NavButton::Post));
    EXPECT_EQ(valor("SELECT TX_CNPJ FROM ORV_CONTASBANCARIAS").toString(), QStringLiteral("12.ABC.678/0001-95"))
        << "an alphanumeric CNPJ is kept in upper case";
    EXPECT_DOUBLE_EQ(valor("SELECT VL_SALDO_BANCARIO FROM ORV_CONTASBANCARIAS").toDouble(), 2500.75);
    EXPECT_DOUBLE_EQ(valor("SELECT VL_SALDO_DISPONIVEL FROM ORV_CONTASBANCARIAS").toDouble(), -10.5);
    EXPECT_DOUBLE_EQ(valor("SELECT PR_ESPECIAL FROM ORV_CONTASBANCARIAS").toDouble(), 8.25);
    EXPECT_TRUE(respostas.texts().isEmpty()) << respostas.texts().join('\n').toStdString();
    // Every combo stores a code, not its label. "CNAB 400" is stored as 400 and "COM3" as 3, and
    // the two lookups picked rows 0 and 1, giving ids 1 and 2.
    EXPECT_EQ(valor("SELECT CD_COBRANCA || '|' || TP_REMESSA || '|' || TP_PORTA_SERIAL || '|' || "
                    "TP_IMPRESSAO_CHEQUES || '|' || TP_NUMERACAO || '|' || TP_COBRANCA || '|' || TP_DOCUMENTO || '|' "
                    "|| TP_CHEQUE || '|' || ID_FORMARECEBIMENTO || '|' || ID_FORMA_DEBITO FROM ORV_CONTASBANCARIAS")
                  .toString(),
              QStringLiteral("033-101|400|3|H|S|C|A|A|1|2"));
    // "Elgin Schalter" and "Schalter" keep the same letter; the first is shown
    EXPECT_EQ(j->cmbImpressora->currentText(), QStringLiteral("Elgin Schalter"));
    EXPECT_EQ(j->cmbCobranca->currentText(), QStringLiteral("033 - Santander - Cart 101 - com registro - CNAB 400 "));

    // a blank port stores nothing
    ASSERT_TRUE(j->navPrincipal->click(NavButton::Edit));
    // Passing an empty text needs an empty entry in the port combo, since escolher asserts the
    // text is found.
    escolher(j->cmbPorta, QString());
    ASSERT_TRUE(j->navPrincipal->click(NavButton::Post));
    EXPECT_TRUE(valor("SELECT COALESCE(TP_PORTA_SERIAL, '') FROM ORV_CONTASBANCARIAS").toString().isEmpty());

    // a code without a label, written by other means, shows no label and
    // survives an edit of the account
    ASSERT_TRUE(db.connection().exec("UPDATE ORV_CONTASBANCARIAS SET CD_COBRANCA = '021-01'"));
    // The update bypasses the dataset, so it is refreshed before the combo can show the new code.
    // An index of -1 means no label is selected.
    ASSERT_TRUE(orvanel->tblContasBancarias.refresh());
    EXPECT_EQ(j->cmbCobranca->currentIndex(), -1);
    ASSERT_TRUE(j->navPrincipal->click(NavButton::Edit));
    digitar(j->edtGerente, QStringLiteral("marta"));
    // Posting an edit of another field keeps the unlabeled code rather than clearing it.
    ASSERT_TRUE(j->navPrincipal->click(NavButton::Post));
    EXPECT_EQ(valor("SELECT CD_COBRANCA || '|' || TX_GERENTE FROM ORV_CONTASBANCARIAS").toString(),
              QStringLiteral("021-01|MARTA"));
}

TEST_F(CadContas, LogoCarregadoDoArquivoLimpoERecusado)
{
    QTemporaryDir pastaFotos;
    const QString jpeg = pastaFotos.filePath("logo.jpg");
    // A real JPEG is written to a temporary folder so its bytes can be compared with what the
    // account stores.
    QImage imagem(149, 38, QImage::Format_RGB32);
    imagem.fill(Qt::darkBlue);
    ASSERT_TRUE(imagem.save(jpeg, "JPG"));
    QFile f(jpeg);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // a text file given the picture's extension
    const QString falso = pastaFotos.filePath("leiame.jpg");
    {
        QFile t(falso);
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("Logo do banco: pedir ao gerente.\r\n");
    }

    TcadContasBancarias *j = bancoX();
    // The logo buttons are disabled in browse and enabled by Edit.
    EXPECT_FALSE(j->RxSpeedButton2->isEnabled()) << "the logo buttons work only while editing";

    ASSERT_TRUE(j->navPrincipal->click(NavButton::Edit));
    // The queued path is what the open-file dialog returns. A count of one means no warning
    // followed the dialog.
    respostas.answerFile(jpeg);
    j->RxSpeedButton2->click();
    ASSERT_EQ(respostas.count(), 1);
    const DialogRequest &pedido = respostas.last();
    EXPECT_EQ(pedido.kind, DialogKind::OpenFile);
    EXPECT_EQ(pedido.file.title, QStringLiteral("Selecionar a Foto"));
    EXPECT_EQ(pedido.file.filter, QStringLiteral("JPEG Bitmap (JPG;JPEG;JPE)|*.jpg;*.jpeg;*.jpe"));
    EXPECT_EQ(pedido.file.defaultSuffix, QStringLiteral("*.jpg"));
    EXPECT_FALSE(j->imgLogo->image().isNull());
    ASSERT_TRUE(j->navPrincipal->click(NavButton::Post));
    // The stored blob equals the file byte for byte, so the logo is kept as read from the file.
    EXPECT_EQ(valor("SELECT BL_LOGO FROM ORV_CONTASBANCARIAS").toByteArray(), bytes);

    // a file that is not a picture is refused and the logo kept
    respostas.clear();
    ASSERT_TRUE(j->navPrincipal->click(NavButton::Edit));
    respostas.answerFile(falso);
    j->RxSpeedButton2->click();
    // The recorded texts are the dialog title followed by the warning.
    EXPECT_EQ(respostas.texts(), (QStringList{"Selecionar a Foto",
                                              "O arquivo selecionado não é uma imagem válida e não pode ser usado "
                                              "como logo."}));
    EXPECT_EQ(respostas.last().kind, DialogKind::Warning);
    // The picture loaded before stays in the control after the refusal.
    EXPECT_EQ(j->imgLogo->bytes(), bytes);

    // "Limpar Foto" then Confirmar writes a null picture
    j->RxSpeedButton3->click();
    EXPECT_TRUE(j->imgLogo->image().isNull());
    ASSERT_TRUE(j->navPrincipal->click(NavButton::Post));
    // Clearing writes a null, not an empty blob, and exactly one account has no logo.
    EXPECT_TRUE(valor("SELECT BL_LOGO FROM ORV_CONTASBANCARIAS").isNull());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM ORV_CONTASBANCARIAS WHERE BL_LOGO IS NULL").toInt(), 1);
}

TEST_F(CadContas, RemessasDaContaSoLeitura)
{
    auto *j = abrir<TcadContasBancarias>();
    // Two accounts are needed to show that the remittance list changes with the current account.
    for (const char *nome : {"BANCO A", "BANCO B"}) {
        ASSERT_TRUE(j->navPrincipal->click(NavButton::Insert));
        digitar(j->edtDescricao, QString::fromLatin1(nome));
        ASSERT_TRUE(j->navPrincipal->click(NavButton::Post));
    }
    const QVariant contaA = valor("SELECT ID_CONTABANCARIA FROM ORV_CONTASBANCARIAS WHERE TX_DESCRICAO = 'BANCO A'");
    const QVariant contaB = valor("SELECT ID_CONTABANCARIA FROM ORV_CONTASBANCARIAS WHERE TX_DESCRICAO = 'BANCO B'");
    Connection &c = db.connection();
    ASSERT_TRUE(c.exec("INSERT INTO ORV_REMESSAS (ID_REMESSA, ID_CONTABANCARIA, TX_ARQUIVO, VL_TOTAL, DT_CRIACAO) "
                       "VALUES (1, ?, '/tmp/a1.rem', 1500.5, ?)",
                       {contaA, QDateTime(QDate(2026, 3, 2), QTime(14, 35, 41))}));
    ASSERT_TRUE(c.exec("INSERT INTO ORV_REMESSAS (ID_REMESSA, ID_CONTABANCARIA, TX_ARQUIVO, VL_TOTAL, DT_CRIACAO) "
                       "VALUES (2, ?, '/tmp/b1.rem', 10, ?)",
                       {contaB, QDateTime(QDate(2026, 3, 3), QTime(8, 0))}));
    // The remittances were inserted directly into the table, so their dataset is refreshed after
    // moving to account A.
    ASSERT_TRUE(orvanel->tblContasBancarias.locate("ID_CONTABANCARIA", contaA));
    orvanel->tblRemessas.refresh();

    DataSetModel *m = j->grdRemessas->dataSetModel();
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Arquivo"));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Valor"));
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Gerado em"));
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), QStringLiteral("/tmp/a1.rem"));
    // The date-time column is shown as day/month/year with hours and minutes, without seconds.
    EXPECT_EQ(m->data(m->index(0, 2)).toString(), QStringLiteral("02/03/2026 14:35"));
    EXPECT_TRUE(j->grdRemessas->isReadOnly());
    EXPECT_TRUE(j->tbsRemessas->isEnabled()) << "the remittances page is readable outside an edit";

    // Moving to account B needs no refresh; the list follows the current account.
    ASSERT_TRUE(orvanel->tblContasBancarias.locate("ID_CONTABANCARIA", contaB));
    ASSERT_EQ(m->rowCount(), 1);
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), QStringLiteral("/tmp/b1.rem"));
}

TEST_F(CadContas, PaginasEProcura)
{
    Connection &c = db.connection();
    // Index 0 of each list is empty, so the loop counter 1 to 3 indexes the lists directly and is
    // also used as the id.
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(c.exec("INSERT INTO ORV_CONTASBANCARIAS (ID_CONTABANCARIA, TX_DESCRICAO, TX_BANCO) VALUES (?, ?, ?)",
                           {i, QStringList{"", "ITAU LOJA", "BRADESCO FABRICA", "CAIXA CENTRO"}[i],
                            QStringList{"", "ITAU", "BRADESCO", "CAIXA"}[i]}));
    auto *j = abrir<TcadContasBancarias>();
    // Showing the search page puts the focus on the search box.
    j->pcClientes->setCurrentWidget(j->TabSheet2);
    EXPECT_EQ(j->focusWidget(), j->edtProcurar);
    // Lower-case text finds the upper-case description that starts with it: "ita" lands on id 1
    // and "caixa" on id 3.
    j->edtProcurar->search(QStringLiteral("ita"));
    EXPECT_EQ(orvanel->tblContasBancarias.fieldByName("ID_CONTABANCARIA").asInteger(), 1);
    j->edtProcurar->search(QStringLiteral("caixa"));
    EXPECT_EQ(orvanel->tblContasBancarias.fieldByName("ID_CONTABANCARIA").asInteger(), 3);
    DataSetModel *m = j->grdProcurar->dataSetModel();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Banco"));

    QStringList paginas;
    for (int i = 0; i < j->pcClientes->count(); ++i) paginas << j->pcClientes->tabText(i);
    // The bank window has four pages and the cash window only registration and search.
    EXPECT_EQ(paginas, (QStringList{"&Cadastro", "Cobrança", "Remessas", "&Procurar"}));
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Contas Bancárias"));

    auto *caixa = abrir<TcadContasCaixa>();
    paginas.clear();
    for (int i = 0; i < caixa->pcClientes->count(); ++i) paginas << caixa->pcClientes->tabText(i);
    EXPECT_EQ(paginas, (QStringList{"&Cadastro", "&Procurar"}));
    EXPECT_EQ(caixa->windowTitle(), QStringLiteral("Contas de Caixa"));
}

// The small buttons beside the receipt-form combos open the receipt-form list
// and read the forms again when it closes.
TEST_F(CadContas, BotaoDaFormaDeRecebimentoAbreALista)
{
    auto *j = abrir<TcadContasBancarias>();
    ASSERT_TRUE(j->navPrincipal->click(NavButton::Insert));
    // With no window registered under that class name, the button only shows "Opção em
    // Desenvolvimento".
    j->RxSpeedButton5->click();
    EXPECT_EQ(respostas.texts(), QStringList{"Opção em Desenvolvimento"}) << "no list registered yet";

    QStringList abertas;
    // Registers a factory for the list and a callback that runs with the created dialog. The
    // callback adds a third receipt form, as a user would in that list, and deletes the dialog.
    Janelas::Registrar(
        QStringLiteral("TcadFormasRecebimento"), [](QWidget *dono) { return new QDialog(dono); },
        [this, &abertas](QDialog *lista) {
            abertas << QStringLiteral("TcadFormasRecebimento");
            EXPECT_TRUE(db.connection().exec("INSERT INTO ORV_FORMASRECEBIMENTO (ID_FORMARECEBIMENTO, TX_DESCRICAO, "
                                             "TP_SITUACAO) VALUES (3, 'PIX', 'A')"));
            delete lista;
        });
    j->RxSpeedButton6->click();
    EXPECT_EQ(abertas, QStringList{"TcadFormasRecebimento"});
    // Three records means the forms were read again after the list closed, so the new form can be
    // picked.
    EXPECT_EQ(orvanel->tblFormasRecebimento.recordCount(), 3);
    // The row is found by its text because the new form's position in the combo is not fixed.
    j->edtFormaDebito->pickRow(j->edtFormaDebito->comboBox()->findText("PIX"));
    EXPECT_EQ(orvanel->tblContasBancarias.fieldByName("ID_FORMA_DEBITO").asInteger(), 3);
    // Removing the registration keeps it out of later tests.
    Janelas::Remover(QStringLiteral("TcadFormasRecebimento"));
}

TEST_F(CadContas, MenuAbreAsDuasJanelas)
{
    // The registry is emptied and filled by the application's RegistrarJanelas, so only its own
    // registrations are tested.
    Janelas::Limpar();
    RegistrarJanelas();
    for (const char *classe : {"TcadContasBancarias", "TcadContasCaixa"}) {
        QPointer<QDialog> janela = Janelas::Criar(QString::fromLatin1(classe), nullptr);
        ASSERT_TRUE(janela) << classe;
        EXPECT_EQ(QString::fromLatin1(janela->metaObject()->className()), QString::fromLatin1(classe));
        // Both windows must delete themselves on close; the QPointer allows deleting here
        // directly.
        EXPECT_TRUE(janela->testAttribute(Qt::WA_DeleteOnClose));
        delete janela;
    }
    Janelas::Limpar();
}

}  // namespace
