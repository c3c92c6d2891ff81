#pragma once
// Hands a message to the user's desktop mail program (xdg-email), which shows
// it ready to send.  The result uses the status codes of the old Simple MAPI
// call, so callers keep their "success / cancelled / error N" handling.
#include <QString>
#include <QStringList>

class DesktopMail {
public:
    enum Status : int {
        Success = 0,
        UserAbort = 1,
        Failure = 2,
        AttachmentNotFound = 11,
        AttachmentOpenFailure = 12,
        InvalidRecipients = 25,
        NotSupported = 26,
    };

    struct Message {
        QString address;         // one recipient; may be empty
        QString subject;
        QString body;
        QStringList attachments; // file paths, passed as given
    };

    // Starts the mail program with an argument list (never through a shell):
    //   --utf8 --subject S --body B [--attach FILE]... [ADDRESS]
    // and waits for it to hand the message over (the windows keep painting and
    // their timers keep running meanwhile).  An address that could smuggle
    // options or mailto: fields into the command is refused (InvalidRecipients).
    static int send(const Message &message);

    // The mail program; tests point this at a stand-in script.  An empty
    // program restores xdg-email.
    static void setProgramForTests(const QString &program);
    static QString program();
};
