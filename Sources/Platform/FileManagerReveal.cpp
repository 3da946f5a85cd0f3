#include "FileManagerReveal.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace quorlen {

namespace {

// The file manager may be started by the bus on first use; that is worth a short wait, not a
// long one.
constexpr int kTimeoutMs = 5000;

}  // namespace

FileManagerReveal::FileManagerReveal(QDBusConnection bus, QObject* parent)
    : QObject(parent), m_bus(std::move(bus))
{
}

void FileManagerReveal::show(const QUrl& file, std::function<void(bool shown)> done)
{
    if (!m_bus.isConnected() || !file.isLocalFile()) {
        if (done) done(false);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{file.toString(QUrl::FullyEncoded)} << QString();
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [done = std::move(done)](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                if (done) done(!finished->isError());
            });
}

}  // namespace quorlen
