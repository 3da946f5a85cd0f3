#include "Shell/SingleCopy.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>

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

SingleCopy::SingleCopy(Places places, QObject* parent)
    : QObject(parent), m_places(std::move(places)), m_lock(m_places.lockFile)
{
    // Only a lock whose process is gone is stale; a long-running copy keeps its lock.
    m_lock.setStaleLockTime(0);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleCopy::accept);
}

SingleCopy::~SingleCopy()
{
    m_server.close();
    for (auto it = m_buffers.keyBegin(); it != m_buffers.keyEnd(); ++it) (*it)->disconnect(this);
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
    // Any socket left at the name is a crashed copy's: take it over.
    QLocalServer::removeServer(m_places.socket);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_places.socket))
        qCWarning(copyLog) << "Couldn't listen for other copies:" << m_server.errorString();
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

void SingleCopy::accept()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        m_buffers.insert(socket, {});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
        read(socket);
    }
}

void SingleCopy::read(QLocalSocket* socket)
{
    auto buffer = m_buffers.find(socket);
    if (buffer == m_buffers.end()) return;
    *buffer += socket->readAll();
    bool complete = false;
    const auto request = decode(*buffer, &complete);
    if (!request) {
        // Too long to be ours: dropped without an answer.
        if (buffer->size() > maxRequest) socket->abort();
        return;
    }
    buffer->clear();
    if (!request->status && !m_showPanel) {
        m_waiting.emplace_back(QPointer<QLocalSocket>(socket), *request);
        return;
    }
    reply(socket, *request);
}

void SingleCopy::reply(QLocalSocket* socket, const Request& request)
{
    if (!socket) {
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
