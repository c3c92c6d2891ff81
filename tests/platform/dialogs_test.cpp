#include "support/Modais.h"
#include "db/Abort.h"
#include "ui/Cursor.h"
#include "ui/Dialogs.h"
#include "ui/EventGuard.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// A responder that fails the test on any box it was not told about.
struct StrictResponder : RecordingResponder {
    StrictResponder()
        : RecordingResponder([](const QString &p) { ADD_FAILURE() << p.toStdString(); }) {}
};

TEST(Dialogs, ResponderRecordsKindsExactTextsAndTitlesAndAnswers)
{
    StrictResponder r;
    ScopedDialogResponder scope(r);
    r.answerOk().answerOk().answerOk().answerYes().answerNo().answerCancel();

    const QString updating = QStringLiteral(
        "O Tovarine está sendo atualizado no momento.\r\rPor favor, aguarde alguns instantes para tentar novamente.");
    Dialogs::warning(updating);
    Dialogs::information(QStringLiteral("Email enviado com sucesso"));
    Dialogs::error(QStringLiteral("Problema no envio do Email"), QStringLiteral("Envio"));
    EXPECT_TRUE(Dialogs::confirm(QStringLiteral("Deseja apagar este registro?")));
    EXPECT_FALSE(Dialogs::confirm(QStringLiteral("Deseja cancelar as modificações?")));
    EXPECT_EQ(Dialogs::question(QStringLiteral("Salvar?")), DialogButton::Cancel);

    ASSERT_EQ(r.count(), 6);
    const auto &q = r.requests();
    EXPECT_EQ(q[0].kind, DialogKind::Warning);
    EXPECT_EQ(q[0].text, updating);  // "\r" kept as given
    EXPECT_EQ(q[0].title, "Aviso");
    EXPECT_EQ(q[0].buttons, DialogButtons(DialogButton::Ok));
    EXPECT_EQ(q[1].kind, DialogKind::Information);
    EXPECT_EQ(q[1].title, "Informação");
    EXPECT_EQ(q[2].kind, DialogKind::Error);
    EXPECT_EQ(q[2].title, "Envio");
    EXPECT_EQ(q[3].kind, DialogKind::Confirmation);
    EXPECT_EQ(q[3].buttons, DialogButton::Yes | DialogButton::No);
    EXPECT_EQ(q[3].title, "Confirmação");
    EXPECT_EQ(q[5].buttons, DialogButton::Yes | DialogButton::No | DialogButton::Cancel);
    EXPECT_EQ(r.texts()[4], "Deseja cancelar as modificações?");
    EXPECT_EQ(r.pendingAnswers(), 0);
}

TEST(Dialogs, UnscriptedBoxesGetTheirRefusal)
{
    RecordingResponder r;  // lenient: no failure handler
    ScopedDialogResponder scope(r);

    Dialogs::information(QStringLiteral("ok"));
    EXPECT_FALSE(Dialogs::confirm(QStringLiteral("sim?")));
    EXPECT_EQ(Dialogs::question(QStringLiteral("e?")), DialogButton::Cancel);
    bool ok = true;
    EXPECT_EQ(Dialogs::inputText(QStringLiteral("Impressão de Etiquetas"), QStringLiteral("Posição de Impressão"),
                                 QStringLiteral("1"), &ok),
              "1");
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Dialogs::openFileName({QStringLiteral("Importar"), {}, {}, {}, {}}).isEmpty());
    EXPECT_TRUE(Dialogs::openFileNames({}).isEmpty());
    EXPECT_TRUE(Dialogs::existingDirectory(QStringLiteral("Pasta")).isEmpty());
    EXPECT_EQ(r.count(), 7);

    r.setDefaultAnswer(DialogAnswer::yes());
    EXPECT_TRUE(Dialogs::confirm(QStringLiteral("sim?")));
}

TEST(Dialogs, StrictResponderReportsUnexpectedBoxesAndWrongAnswers)
{
    QStringList problems;
    RecordingResponder r([&](const QString &p) { problems << p; });
    ScopedDialogResponder scope(r);

    Dialogs::information(QStringLiteral("inesperada"));
    r.answerYes();
    Dialogs::warning(QStringLiteral("só OK"));
    ASSERT_EQ(problems.size(), 2);
    EXPECT_TRUE(problems[0].contains(QStringLiteral("inesperada")));
    EXPECT_TRUE(problems[1].contains(QStringLiteral("só OK")));
    EXPECT_TRUE(problems[1].contains(QStringLiteral("Sim")));
}

TEST(Dialogs, InputAndFileAnswers)
{
    StrictResponder r;
    ScopedDialogResponder scope(r);
    r.answerText(QStringLiteral("12345678")).answerFile(QStringLiteral("/tmp/a.txt"))
        .answerFiles({QStringLiteral("/tmp/1.ret"), QStringLiteral("/tmp/2.ret")})
        .answerFile(QStringLiteral("/tmp/r.rem")).answerFile(QStringLiteral("/tmp"));

    bool ok = false;
    EXPECT_EQ(Dialogs::inputText(QStringLiteral("Busca de CEP"), QStringLiteral("Informe o CEP (somente números)"),
                                 {}, &ok),
              "12345678");
    EXPECT_TRUE(ok);
    FileDialogOptions open{QStringLiteral("Importar Plano de Contas"), QStringLiteral("Arquivo Texto (*.txt)|*.txt"),
                           QStringLiteral("txt"), {}, {}};
    EXPECT_EQ(Dialogs::openFileName(open), "/tmp/a.txt");
    EXPECT_EQ(Dialogs::openFileNames({}), (QStringList{"/tmp/1.ret", "/tmp/2.ret"}));
    EXPECT_EQ(Dialogs::saveFileName({{}, {}, {}, {}, QStringLiteral("clientes")}), "/tmp/r.rem");
    EXPECT_EQ(Dialogs::existingDirectory(QStringLiteral("Pasta")), "/tmp");

    const auto &q = r.requests();
    ASSERT_EQ(q.size(), 5u);
    EXPECT_EQ(q[0].kind, DialogKind::Input);
    EXPECT_EQ(q[0].title, "Busca de CEP");
    EXPECT_EQ(q[0].text, "Informe o CEP (somente números)");
    EXPECT_EQ(q[1].kind, DialogKind::OpenFile);
    EXPECT_EQ(q[1].title, "Importar Plano de Contas");
    EXPECT_EQ(q[1].file.filter, "Arquivo Texto (*.txt)|*.txt");
    EXPECT_EQ(q[2].kind, DialogKind::OpenFiles);
    EXPECT_EQ(q[3].kind, DialogKind::SaveFile);
    EXPECT_EQ(q[3].title, "Salvar como");
    EXPECT_EQ(q[3].file.fileName, "clientes");
    EXPECT_EQ(q[4].kind, DialogKind::Directory);
}

TEST(Dialogs, ScopedRespondersNestAndRestore)
{
    DialogResponder *outer = Dialogs::responder();
    RecordingResponder a, b;
    {
        ScopedDialogResponder sa(a);
        {
            ScopedDialogResponder sb(b);
            Dialogs::information(QStringLiteral("b"));
        }
        Dialogs::information(QStringLiteral("a"));
        EXPECT_EQ(Dialogs::responder(), &a);
    }
    EXPECT_EQ(Dialogs::responder(), outer);
    EXPECT_EQ(a.texts(), QStringList{"a"});
    EXPECT_EQ(b.texts(), QStringList{"b"});
}

TEST(Dialogs, DisplayTextAndFilters)
{
    EXPECT_EQ(Dialogs::displayText(QStringLiteral("a\r\rb\r\nc")), "a\n\nb\nc");

    const std::pair<const char *, const char *> filters[] = {
        {"Arquivo Texto (*.txt)|*.txt", "Arquivo Texto (*.txt)"},
        {"Arquivo INI|*ini", "Arquivo INI (*ini)"},
        {"JPEG Bitmap (JPG;JPEG;JPE)|*.jpg;*.jpeg;*.jpe", "JPEG Bitmap (JPG;JPEG;JPE) (*.jpg *.jpeg *.jpe)"},
        {"Arquivos de Remessa (*.rem)|*.rem|Todos (*.*)|*.*", "Arquivos de Remessa (*.rem);;Todos (*)"},
        {"Textos (*.txt;*.csv)|*.txt;*.csv", "Textos (*.txt *.csv)"},
        {"Imagens (*.png *.jpg);;Todos (*)", "Imagens (*.png *.jpg);;Todos (*)"},
        {"", ""},
    };
    for (const auto &[given, expected] : filters)
        EXPECT_EQ(Dialogs::toQtFilter(QString::fromUtf8(given)), QString::fromUtf8(expected)) << given;
}

// The real box, with no responder: Portuguese buttons, "\r" shown as a line
// break, and the button clicked comes back.
TEST(Dialogs, RealMessageBoxHasPortugueseButtons)
{
    DialogResponder *saved = Dialogs::setResponder(nullptr);
    QString shownText;
    QStringList buttonTexts;
    Modais::quandoAbrir<QMessageBox>([&](QMessageBox &caixa) {
        QMessageBox *box = &caixa;
        shownText = box->text();
        QPushButton *no = nullptr;
        for (QAbstractButton *b : box->buttons()) {
            buttonTexts << b->text();
            if (b->text() == QStringLiteral("Não"))
                no = qobject_cast<QPushButton *>(b);
        }
        if (no)
            no->click();
        else
            box->reject();
    });
    const bool answer = Dialogs::confirm(QStringLiteral("Linha 1\rLinha 2"));
    Dialogs::setResponder(saved);

    EXPECT_FALSE(answer);
    EXPECT_EQ(shownText, "Linha 1\nLinha 2");
    buttonTexts.sort();
    EXPECT_EQ(buttonTexts, (QStringList{"Não", "Sim"}));
}

// A password prompt echoes masked on the screen, and says so to a responder;
// the text typed comes back on OK.
TEST(Dialogs, PasswordPromptIsMasked)
{
    RecordingResponder respostas;
    {
        ScopedDialogResponder escopo(respostas);
        respostas.answerText(QStringLiteral("6294"));
        EXPECT_EQ(Dialogs::inputPassword(QStringLiteral("Autenticação"), QStringLiteral("Digite:")), QStringLiteral("6294"));
        ASSERT_EQ(respostas.requests().size(), 1u);
        EXPECT_TRUE(respostas.requests().front().masked);
        EXPECT_EQ(respostas.requests().front().kind, DialogKind::Input);
    }

    DialogResponder *saved = Dialogs::setResponder(nullptr);
    QLineEdit::EchoMode modo = QLineEdit::Normal;
    bool visto = false;
    QTimer espera;
    QObject::connect(&espera, &QTimer::timeout, [&] {
        auto *dlg = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        if (!dlg)
            return;   // not on the screen yet
        espera.stop();
        visto = true;
        modo = dlg->textEchoMode();
        dlg->setTextValue(QStringLiteral("1357"));
        dlg->accept();
    });
    espera.start(10);
    bool ok = false;
    const QString digitado = Dialogs::inputPassword(QStringLiteral("Autenticação"), QStringLiteral("Digite:"), &ok);
    Dialogs::setResponder(saved);
    ASSERT_TRUE(visto);
    EXPECT_EQ(modo, QLineEdit::Password);
    EXPECT_TRUE(ok);
    EXPECT_EQ(digitado, QStringLiteral("1357"));
}

TEST(EventGuard, AbortIsQuietAndOtherErrorsAreShown)
{
    StrictResponder r;
    ScopedDialogResponder scope(r);

    bool ranToEnd = false;
    EXPECT_TRUE(runGuarded([&] { ranToEnd = true; }));
    EXPECT_TRUE(ranToEnd);

    bool after = false;
    EXPECT_FALSE(runGuarded([&] { Abort(); after = true; }));
    EXPECT_FALSE(after);
    EXPECT_EQ(r.count(), 0);

    r.answerOk();
    EXPECT_FALSE(runGuarded([] { throw std::runtime_error("Valor inválido"); }));
    ASSERT_EQ(r.count(), 1);
    EXPECT_EQ(r.last().kind, DialogKind::Error);
    EXPECT_EQ(r.last().text, "Valor inválido");

    int calls = 0;
    auto slot = guarded([&] { ++calls; Abort(); });
    slot();
    slot();
    EXPECT_EQ(calls, 2);
}

TEST(Cursor, BusyStateIsOneProgramWideFlag)
{
    ASSERT_FALSE(Cursor::isBusy());
    Cursor::setBusy();
    Cursor::setBusy();
    EXPECT_TRUE(Cursor::isBusy());
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Cursor::setNormal();
    EXPECT_FALSE(Cursor::isBusy());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Cursor, BusyCursorPutsBackWhatWasThere)
{
    {
        BusyCursor outer;
        EXPECT_TRUE(Cursor::isBusy());
        {
            BusyCursor inner;
        }
        EXPECT_TRUE(Cursor::isBusy());  // the inner scope found it busy
        Cursor::setNormal();            // a window activated in between
        {
            BusyCursor again;
            EXPECT_TRUE(Cursor::isBusy());
        }
        EXPECT_FALSE(Cursor::isBusy());
    }
    EXPECT_FALSE(Cursor::isBusy());  // the outer scope found it normal
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
