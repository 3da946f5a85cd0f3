#include "Shell/SingleCopy.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

Q_LOGGING_CATEGORY(copyLog, "quorlen.shell")

// Lines of a request, each a word and, for a link, the link after one space.
constexpr QByteArrayView showPanelLine = "show-panel";
constexpr QByteArrayView statusLine = "status";
constexpr QByteArrayView openPrefix = "open ";

}  // namespace

SingleCopy::Places SingleCopy::Places::standard(const QString& dataFolder)
{
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) runtime = QDir::tempPath();
    return Places{dataFolder + u"/quorlen.lock"_s,
                  runtime + u"/quorlen-"_s + QString::number(::getuid())};
}

SingleCopy::SingleCopy(Places places, TimerSource* timers, QObject* parent)
    : QObject(parent),
      m_places(std::move(places)),
      m_lock(m_places.lockFile),
      m_ownTimers(timers ? nullptr : std::make_unique<EventLoopTimers>()),
      m_timers(timers ? *timers : *m_ownTimers),
      m_listener(m_timers, acceptRetry)
{
    // Only a lock whose process is gone is stale; a long-running copy keeps its lock.
    m_lock.setStaleLockTime(0);
    connect(&m_listener, &SingleCopyListener::accepted, this, &SingleCopy::accept);
    m_listener.relief = [this] {
        if (m_connections.empty()) return false;
        drop(m_connections.front()->socket);
        return true;
    };
}

SingleCopy::~SingleCopy()
{
    m_listener.close();
    for (const auto& held : m_connections) {
        held->socket->disconnect(this);
        delete held->socket;
    }
}

SingleCopy::Outcome SingleCopy::claim(const QStringList& links, int patience)
{
    if (m_claimed) return {Claim::claimed, {}};
    const QString folder = QFileInfo(m_places.lockFile).absolutePath();
    if (!QDir().mkpath(folder))
        return runUnlocked(links, u"Couldn't create the data folder "_s + folder);
    if (m_lock.tryLock(0)) {
        m_claimed = true;
        listen();
        return {Claim::claimed, {}};
    }
    if (m_lock.error() != QLockFile::LockFailedError)
        return runUnlocked(links, u"Couldn't take the lock "_s + m_places.lockFile);

    // Another copy holds the lock; it listens a moment after taking it.
    const Request request{true, false, links};
    QDeadlineTimer deadline(patience);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_places.socket);
        if (socket.waitForConnected(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
            socket.write(encode(request));
            socket.flush();
            // The running copy answers once its panel exists; the request is kept even when
            // it answers too late.
            while (!socket.canReadLine() && !deadline.hasExpired() &&
                   socket.state() == QLocalSocket::ConnectedState)
                socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)));
            return {Claim::forwarded, {}};
        }
        QThread::msleep(20);
    }
    return {Claim::refused, u"Another copy of Quorlen is running but does not answer."_s};
}

void SingleCopy::listen()
{
    // Holding the lock (or running without one), any socket left at the name is a crashed
    // copy's: take it over.
    QString error;
    if (!m_listener.listen(m_places.socket, &error))
        qCWarning(copyLog) << "Couldn't listen for other copies:" << error;
}

SingleCopy::Outcome SingleCopy::runUnlocked(const QStringList& links, const QString& why)
{
    // No lock can be made in the data folder (it is read-only, or its disk is full). A copy
    // that runs still answers on the socket; without one, this copy runs without the lock, so
    // the user sees what is wrong with the folder instead of nothing at all.
    QLocalSocket socket;
    socket.connectToServer(m_places.socket);
    if (socket.waitForConnected(unlockedPatience)) {
        socket.write(encode(Request{true, false, links}));
        socket.flush();
        QDeadlineTimer deadline(unlockedPatience);
        while (!socket.canReadLine() && !deadline.hasExpired() &&
               socket.state() == QLocalSocket::ConnectedState)
            socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)));
        return {Claim::forwarded, {}};
    }
    qCWarning(copyLog).noquote() << why << u"- running without it"_s;
    m_claimed = true;
    listen();
    return {Claim::claimed, why};
}

void SingleCopy::answer(std::function<void()> showPanel,
                        std::function<void(const QStringList&)> open)
{
    m_showPanel = std::move(showPanel);
    m_open = std::move(open);
    auto waiting = std::exchange(m_waiting, {});
    for (const auto& [socket, request] : waiting) reply(socket.data(), request);
}

QByteArray SingleCopy::encode(const Request& request)
{
    QByteArray bytes;
    if (request.showPanel) bytes += showPanelLine.toByteArray() + '\n';
    if (request.status) bytes += statusLine.toByteArray() + '\n';
    for (const QString& link : request.links) {
        // A link is one line: one with a line break in it is not a link of ours.
        if (link.contains(u'\n') || link.contains(u'\r')) continue;
        bytes += openPrefix.toByteArray() + link.toUtf8() + '\n';
    }
    return bytes + '\n';
}

std::optional<SingleCopy::Request> SingleCopy::decode(const QByteArray& bytes, bool* complete)
{
    *complete = false;
    if (bytes.size() > maxRequest) return std::nullopt;
    const qsizetype end = bytes.startsWith('\n') ? 0 : bytes.indexOf("\n\n");
    if (end < 0) return std::nullopt;
    *complete = true;
    Request request;
    for (const QByteArray& line : bytes.left(end).split('\n')) {
        if (line == showPanelLine)
            request.showPanel = true;
        else if (line == statusLine)
            request.status = true;
        else if (line.startsWith(openPrefix))
            request.links << QString::fromUtf8(line.mid(openPrefix.size()));
    }
    return request;
}

std::optional<QByteArray> SingleCopy::ask(const QString& path, const Request& request, int patience)
{
    QDeadlineTimer deadline(patience);
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(patience)) return std::nullopt;
    socket.write(encode(request));
    socket.flush();
    while (!socket.canReadLine()) {
        if (deadline.hasExpired() || socket.state() != QLocalSocket::ConnectedState)
            return std::nullopt;
        socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)));
    }
    return socket.readLine().trimmed();
}

void SingleCopy::accept(qintptr descriptor)
{
    auto* socket = new QLocalSocket(this);
    if (!socket->setSocketDescriptor(descriptor, QLocalSocket::ConnectedState)) {
        ::close(int(descriptor));
        delete socket;
        return;
    }
    // The oldest connection makes room: a copy starting now is heard even while idle
    // connections fill the places.
    while (m_connections.size() >= size_t(maxConnections)) drop(m_connections.front()->socket);
    auto held = std::make_unique<Connection>();
    held->socket = socket;
    m_connections.push_back(std::move(held));
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] { forget(socket); });
    read(socket);
}

SingleCopy::Connection* SingleCopy::connection(QLocalSocket* socket)
{
    for (const auto& held : m_connections)
        if (held->socket == socket) return held.get();
    return nullptr;
}

void SingleCopy::drop(QLocalSocket* socket)
{
    forget(socket);
    socket->abort();
}

void SingleCopy::forget(QLocalSocket* socket)
{
    const auto held =
        std::ranges::find(m_connections, socket, [](const auto& c) { return c->socket; });
    if (held == m_connections.end()) return;
    m_connections.erase(held);
    socket->disconnect(this);
    socket->deleteLater();
}

void SingleCopy::read(QLocalSocket* socket)
{
    Connection* held = connection(socket);
    if (!held) return;
    held->idle = m_timers.after(idleLimit, [this, socket] { drop(socket); });
    const SingleCopyReader::State state = held->reader.add(socket->readAll());
    if (state == SingleCopyReader::State::tooLong) {
        // Too long to be ours: dropped without an answer.
        drop(socket);
        return;
    }
    if (state != SingleCopyReader::State::complete) return;
    bool complete = false;
    const auto request = decode(held->reader.request(), &complete);
    held->reader = SingleCopyReader(maxRequest);
    if (!request) return;
    if (!request->status && !m_showPanel) {
        m_waiting.emplace_back(QPointer<QLocalSocket>(socket), *request);
        return;
    }
    reply(socket, *request);
}

void SingleCopy::reply(QLocalSocket* socket, const Request& request)
{
    if (!socket || socket->state() != QLocalSocket::ConnectedState) {
        // The sender stopped waiting: the request still counts.
        if (request.showPanel && m_showPanel) m_showPanel();
        if (!request.links.isEmpty() && m_open) m_open(request.links);
        return;
    }
    if (request.status) {
        socket->write(QJsonDocument(status()).toJson(QJsonDocument::Compact) + '\n');
    } else {
        if (request.showPanel && m_showPanel) m_showPanel();
        if (!request.links.isEmpty() && m_open) m_open(request.links);
        socket->write("showing\n");
    }
    socket->flush();
    socket->disconnectFromServer();
}

}  // namespace quorlen
