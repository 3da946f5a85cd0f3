#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QUrl>

#include <functional>

namespace quorlen {

// Shows a file selected in the user's file manager through the desktop's file-manager service
// (org.freedesktop.FileManager1, ShowItems), asked without waiting for its answer. Where no
// such service answers, `done` hears false and the caller opens the file's folder instead.
class FileManagerReveal final : public QObject {
    Q_OBJECT

public:
    explicit FileManagerReveal(QDBusConnection bus = QDBusConnection::sessionBus(),
                               QObject* parent = nullptr);

    // `done` runs once, on this object's thread, with whether the service took the request.
    void show(const QUrl& file, std::function<void(bool shown)> done);

private:
    QDBusConnection m_bus;
};

}  // namespace quorlen
