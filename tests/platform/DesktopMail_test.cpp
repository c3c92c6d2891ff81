#include "mail/DesktopMail.h"
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A stand-in mail program: records its arguments (NUL-separated) and ends
// with the given exit code.
class StandIn {
public:
    explicit StandIn(int exitCode)
    {
        const QString script = m_dir.filePath("mail.sh");
        QFile f(script);
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '%1'\nexit %2\n")
                    .arg(m_dir.filePath("args")).arg(exitCode).toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        DesktopMail::setProgramForTests(script);
    }
    ~StandIn() { DesktopMail::setProgramForTests({}); }

    bool ran() const { return QFile::exists(m_dir.filePath("args")); }
    QStringList arguments() const
    {
        QFile f(m_dir.filePath("args"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList args = QString::fromUtf8(f.readAll()).split(QChar(0));
        args.removeLast();
        return args;
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};
}

TEST(DesktopMail, HandsTheMessageOverAsAnArgumentList)
{
    StandIn mail(0);
    DesktopMail::Message m;
    m.address = "cobranca@exemplo.com.br";
    m.subject = QString::fromUtf8("Boleto de março; \"urgente\" $(rm -rf ~)");
    m.body = "linha 1\nlinha 2";
    m.attachments = {mail.path("a.pdf"), mail.path("b c.pdf")};
    EXPECT_EQ(DesktopMail::send(m), DesktopMail::Success);
    EXPECT_EQ(mail.arguments(),
              QStringList({"--utf8", "--subject", m.subject, "--body", m.body,
                           "--attach", mail.path("a.pdf"), "--attach", mail.path("b c.pdf"),
                           "cobranca@exemplo.com.br"}));
}

TEST(DesktopMail, ExitCodesBecomeMailStatusCodes)
{
    struct Case { int exitCode; int status; };
    const Case cases[] = {
        {0, DesktopMail::Success},
        {1, DesktopMail::Failure},
        {2, DesktopMail::AttachmentNotFound},
        {3, DesktopMail::NotSupported},
        {4, DesktopMail::Failure},
        {5, DesktopMail::AttachmentOpenFailure},
    };
    for (const Case &c : cases) {
        StandIn mail(c.exitCode);
        EXPECT_EQ(DesktopMail::send({"a@b.com", "s", "b", {}}), c.status) << c.exitCode;
    }
}

TEST(DesktopMail, AddressesThatCouldCarryOptionsOrFieldsAreRefused)
{
    for (const char *address : {"--attach=/etc/passwd", "a@b.com?attach=/etc/passwd", "mailto:a@b.com",
                                "a@b.com&cc=x@y.z", "a b@c.com", "a@b.com,c@d.com"}) {
        StandIn mail(0);
        EXPECT_EQ(DesktopMail::send({address, "s", "b", {}}), DesktopMail::InvalidRecipients) << address;
        EXPECT_FALSE(mail.ran()) << address;
    }
    StandIn mail(0);
    EXPECT_EQ(DesktopMail::send({QString(), "s", "b", {}}), DesktopMail::Success);
    EXPECT_EQ(mail.arguments().size(), 5);
}

TEST(DesktopMail, MissingMailProgramIsNotSupported)
{
    DesktopMail::setProgramForTests("/nonexistent/xdg-email");
    EXPECT_EQ(DesktopMail::send({"a@b.com", "s", "b", {}}), DesktopMail::NotSupported);
    DesktopMail::setProgramForTests({});
}

// While the mail program starts, the window is not frozen: its timers run.
TEST(DesktopMail, TheWindowKeepsRunningWhileTheMailProgramStarts)
{
    QTemporaryDir dir;
    const QString script = dir.filePath("slow.sh");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nsleep 1\nexit 0\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    DesktopMail::setProgramForTests(script);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(50);
    DesktopMail::Message m;
    m.subject = "Assunto";
    EXPECT_EQ(DesktopMail::send(m), DesktopMail::Success);
    DesktopMail::setProgramForTests({});
    EXPECT_GE(ticks, 5);
}
