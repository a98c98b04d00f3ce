/*
 * Carries both ends of the handoff over a local socket. InstanceServer takes each pending
 * connection, feeds the bytes as they arrive into a per-socket HandoffRequestReader, and answers
 * exactly once with one byte: the handler's answer for a complete request, Refused for an invalid
 * one. It then disconnects, and the socket deletes itself. handOverToRunningInstance is the
 * blocking sender: it connects, writes the packed request, waits for one byte and turns it into a
 * HandoffResult.
 */
#include "instance/instancechannel.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <memory>

namespace corvane {

namespace {
// A sender that neither finishes its request nor goes away is dropped after this.
constexpr int kRequestTimeoutMs = 10000;
} // namespace

InstanceServer::InstanceServer(Handler handler, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)), m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::acceptConnections);
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::listen(const QString& name)
{
    if (m_server->listen(name))
        return true;
    // Qt documents that a socket file left behind blocks listen(); Qt 6.4 on
    // Linux replaces it by itself, other versions and systems may not.
    if (m_server->serverError() != QAbstractSocket::AddressInUseError)
        return false;
    // Only a name already in use is cleared and retried; any other listen error fails at once.
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

QString InstanceServer::errorString() const
{
    return m_server->errorString();
}

void InstanceServer::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection())
        serve(socket);
}

void InstanceServer::serve(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // The socket is the timer's context, so the timer cannot fire on a socket that has already
    // been deleted.
    QTimer::singleShot(kRequestTimeoutMs, socket, [socket] { socket->abort(); });
    // Shared so that the copy of the lambda held by the connection and the direct call below use
    // one reader and one answered flag.
    auto reader = std::make_shared<HandoffRequestReader>();
    auto answered = std::make_shared<bool>(false);
    auto readRequest = [this, socket, reader, answered] {
        const HandoffRequestReader::State state = reader->feed(socket->readAll());
        // Bytes arriving after the answer are still fed to the reader but never cause a second
        // reply.
        if (*answered || state == HandoffRequestReader::State::NeedMore)
            return;
        *answered = true;
        const HandoffAnswer answer = state == HandoffRequestReader::State::Complete ? m_handler(reader->path())
                                                                                     : HandoffAnswer::Refused;
        const char byte = static_cast<char>(answer);
        socket->write(&byte, 1);
        socket->disconnectFromServer(); // after the answer has been written
    };
    connect(socket, &QLocalSocket::readyRead, socket, readRequest);
    // The request may have arrived with the connection.
    if (socket->bytesAvailable() > 0)
        readRequest();
}

HandoffResult handOverToRunningInstance(const QString& name, const QString& path, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return HandoffResult::NoAnswer;
    socket.write(packHandoffRequest(path));
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs))
            return HandoffResult::NoAnswer;
    }
    // The answer may already have arrived during the write waits, so the read is only awaited when
    // nothing is buffered.
    if (socket.bytesAvailable() < 1 && !socket.waitForReadyRead(timeoutMs))
        return HandoffResult::NoAnswer;
    char answer = 0;
    if (!socket.getChar(&answer))
        return HandoffResult::NoAnswer;
    // Refused and any unknown byte both end up as NoAnswer.
    switch (static_cast<HandoffAnswer>(answer)) {
    case HandoffAnswer::Opening: return HandoffResult::Opening;
    case HandoffAnswer::Busy: return HandoffResult::Busy;
    case HandoffAnswer::Refused: break;
    }
    return HandoffResult::NoAnswer;
}

} // namespace corvane
