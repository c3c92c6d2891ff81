#pragma once
// One running copy per user, as the program used to find its main window by
// class: the running copy answers on a local socket named after a key (the
// main window's class) and the user; a second start finds it there, and may
// ask it to bring its window to the front.
//
// The check is advisory: nothing stops a second copy that chooses to go on.
// A name left behind by a copy that crashed is taken over by the next one
// that listens.
#include <QObject>
#include <QString>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket name used for a key: the key and the user's id.
    static QString serverName(const QString &key);
    QString serverName() const { return m_name; }

    // True when a copy answers under this name.
    bool isAnotherRunning() const;
    // Asks the running copy to bring its window to the front; true when it
    // acknowledged.
    bool raiseAnother() const;

    // Starts answering under this name.  False when another copy already
    // answers (or the name cannot be used); a stale name is removed first.
    bool listen();
    bool isListening() const;

signals:
    // A later start asked this copy to show itself.
    void raiseRequested();

private:
    QString m_name;
    QLocalServer *m_server = nullptr;
};
