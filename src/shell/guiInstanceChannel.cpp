/*
 * Lets one copy of the program per user and program folder take paths from later launches through
 * a named local socket. A later launch calls handOver, which connects, sends one length-prefixed
 * path and waits for the two bytes "ok". The running copy calls listen once; for each connection
 * that arrives, a readyRead handler waits until a whole frame is buffered, answers "ok" and emits
 * pathReceived. The socket name joins the user id with part of a digest of the program folder.
 */
#include "shell/guiInstanceChannel.h"

#include "common/fsPath.h"
#include "common/programFolder.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QtEndian>

#include <unistd.h>

namespace {

constexpr qint64 kMaxMessage = 64 * 1024;   // far above any path

// Prefixes the path's file-system bytes with their count as a 4-byte big-endian number: "/a"
// becomes 00 00 00 02 '/' 'a'; an empty path is four zero bytes.
QByteArray framed(const QString& path)
{
    const std::string bytes = fsys::toNativePath(path);
    QByteArray message(4, '\0');
    qToBigEndian<quint32>(quint32(bytes.size()), message.data());
    message.append(bytes.data(), qsizetype(bytes.size()));
    return message;
}

} // namespace

QString InstanceChannel::defaultName()
{
    const QByteArray folder = QByteArray::fromStdString(fsys::toNativePath(programFolder()));
    // Only the first 16 hex digits (8 bytes of the SHA-256) are kept, which is enough to tell
    // program folders apart.
    const QByteArray digest = QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("corvatune-%1-%2").arg(::getuid()).arg(QString::fromLatin1(digest));
}

InstanceChannel::InstanceChannel(QString name, QObject* parent)
    : QObject(parent)
    , m_name(std::move(name))
{
}

InstanceChannel::~InstanceChannel() = default;

InstanceChannel::HandOver InstanceChannel::handOver(const QString& path, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return HandOver::NoneRunning;   // no socket, or one nobody listens on
    socket.write(framed(path));
    if (!socket.waitForBytesWritten(timeoutMs))
        return HandOver::NoAnswer;
    QByteArray answer;
    // The answer may arrive in pieces, so reading goes on until two bytes are in; each wait gets
    // the full timeout, and a wait that expires ends the loop with NoAnswer.
    while (answer.size() < 2 && socket.waitForReadyRead(timeoutMs))
        answer += socket.readAll();
    return answer.startsWith("ok") ? HandOver::Delivered : HandOver::NoAnswer;
}

bool InstanceChannel::listen()
{
    m_server = new QLocalServer(this);
    // Restricts the socket to the current user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceChannel::takeConnection);
    if (m_server->listen(m_name))
        return true;
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        // Nobody answered on it (the caller tried handOver first): a
        // leftover of a copy that ended without removing it.
        QLocalServer::removeServer(m_name);
        if (m_server->listen(m_name))
            return true;
    }
    m_error = m_server->errorString();
    return false;
}

void InstanceChannel::takeConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // readyRead can fire before the whole frame is in; returning leaves the bytes
            // buffered, and peek does not consume the header, so the next readyRead starts over
            // with more data.
            if (socket->bytesAvailable() < 4)
                return;
            const QByteArray head = socket->peek(4);
            const quint32 length = qFromBigEndian<quint32>(head.constData());
            // A length above 64 KiB cannot come from framed(), so the connection is dropped rather
            // than waiting for that much data.
            if (length > kMaxMessage) {
                socket->abort();   // not one of ours
                return;
            }
            if (socket->bytesAvailable() < 4 + qint64(length))
                return;
            socket->read(4);
            const QByteArray bytes = socket->read(length);
            // The answer is sent before pathReceived, so the sender is not kept waiting while the
            // window opens the path.
            socket->write("ok");
            socket->flush();
            const QString path = bytes.isEmpty()
                ? QString()
                : fsys::fromNativePath(std::string_view(bytes.constData(), size_t(bytes.size())));
            emit pathReceived(path);
        });
    }
}
