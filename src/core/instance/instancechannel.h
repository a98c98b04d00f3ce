#pragma once
// The local socket between two starts of the editor on one program folder (see
// handoffrequest.h). Only the start that holds the single-instance lock listens.

#include "instance/handoffrequest.h"

#include <QObject>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace corvane {

class InstanceServer : public QObject {
    Q_OBJECT
public:
    // Called with each complete request's path; its answer goes back to the sender.
    using Handler = std::function<HandoffAnswer(const QString& path)>;

    explicit InstanceServer(Handler handler, QObject* parent = nullptr);
    ~InstanceServer() override;

    // Listens under `name`, readable and writable by this user only. A socket
    // of that name left by an editor that crashed is taken over: the caller holds
    // the single-instance lock, so no running editor can own it.
    bool listen(const QString& name);
    QString errorString() const;

private:
    void acceptConnections();
    void serve(QLocalSocket* socket);

    Handler m_handler;
    QLocalServer* m_server;
};

// The second start: sends `path` (absolute, or empty to bring the running editor
// to the front) and waits at most timeoutMs for each step of the exchange.
HandoffResult handOverToRunningInstance(const QString& name, const QString& path, int timeoutMs = 3000);

} // namespace corvane
