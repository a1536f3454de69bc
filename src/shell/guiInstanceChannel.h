// One running program per user and program folder. Two copies would write
// the same settings file and side files over each other, so a second
// launch hands its file or folder to the running window through a local
// socket and ends; the running window opens it (shell/guiOpenWith.h).
//
// The socket's name holds the user id and a digest of the program folder,
// so another user, or a copy with a program folder of its own
// (CORVATUNE_HOME), runs on its own. The socket is open to its user alone.
//
// A message is one path: a 4-byte big-endian length, then the path's bytes
// as the file system spells them (empty: just bring the window to the
// front). The running copy answers "ok" once it has taken it.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

class InstanceChannel : public QObject {
    Q_OBJECT
public:
    // The server name for the current user and program folder.
    static QString defaultName();

    explicit InstanceChannel(QString name = defaultName(), QObject* parent = nullptr);
    ~InstanceChannel() override;

    enum class HandOver {
        NoneRunning,   // no running copy: start this one
        Delivered,     // the running copy took the path
        NoAnswer,      // a copy listens but did not take it in time
    };
    // Sends `path` to a running copy; waits up to `timeoutMs` for its answer.
    HandOver handOver(const QString& path, int timeoutMs = 10000) const;

    // Starts listening as the running copy. A socket left behind by a copy
    // that crashed is replaced. False (with errorText()) when the socket
    // cannot be made.
    bool listen();
    QString errorText() const { return m_error; }
    QString name() const { return m_name; }

signals:
    // A second launch handed over a path (empty: none given).
    void pathReceived(const QString& path);

private:
    void takeConnection();

    QString m_name;
    QString m_error;
    QLocalServer* m_server = nullptr;
};
