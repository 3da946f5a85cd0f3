#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QMimeData;

namespace quorlen::Platform {

// The system clipboard as the clipboard history sees it: a change counter that moves on every
// new copy, the type list of the current copy (read without its contents), the contents of one
// type on demand, and writes marked as this app's own.
class Clipboard : public QObject {
    Q_OBJECT

public:
    // Whether the app may read the clipboard without the user's say.
    enum class Access { standard, ask, alwaysAllow, alwaysDeny };

    using QObject::QObject;

    virtual int changeCount() const = 0;
    virtual Access access() const = 0;
    // Whether reads only work while a window of the app has the keyboard (Wayland).
    virtual bool readsNeedFocus() const = 0;
    virtual QStringList types() const = 0;
    virtual QByteArray data(const QString& type) const = 0;
    // Whether the current copy is one this app wrote.
    virtual bool isOwn() const = 0;
    // Puts `data` on the clipboard marked as this app's own; the change count it made.
    virtual int write(std::unique_ptr<QMimeData> data) = 0;
    // Puts `data` on the clipboard unmarked, like any other app's copy, so the watch takes it
    // in; the change count it made.
    virtual int put(std::unique_ptr<QMimeData> data) = 0;
    // The class name of the app that had the keyboard when asked; none when unknown.
    virtual std::optional<QString> frontApp() const { return std::nullopt; }

    // The type carrying the mark of this app's own writes: a nonce made once per process.
    static QString ownType();

signals:
    void changed();
};

// The desktop's clipboard through Qt: the counter moves on `QClipboard::dataChanged`;
// `frontApp` names the app that had the keyboard (none where the desktop does not say).
std::unique_ptr<Clipboard> systemClipboard(std::function<std::optional<QString>()> frontApp = {});

}  // namespace quorlen::Platform
