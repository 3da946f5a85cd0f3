#pragma once

#include "Open/XdgDirs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quorlen::test {

// Writes a file (making its folders); `executable` also sets the owner's execute bit.
inline void put(const QString& path, const QByteArray& text, bool executable = false)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path())) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ReadOwner);
}

inline QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs events until `done` holds or the limit passes (then the test fails).
template <class Done>
void settle(Done done, int limit = 10000)
{
    QDeadlineTimer deadline(limit);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!done()) ADD_FAILURE() << "the condition did not come true in time";
}

template <class T>
T await(QFuture<T> future)
{
    settle([&] { return future.isFinished(); });
    return future.isFinished() ? future.result() : T{};
}

// An XDG tree inside a temporary folder: data home, one system data folder, one config home,
// and no flatpak or snap folders outside it.
struct XdgTree {
    QTemporaryDir dir;
    QString path(const QString& relative) const { return dir.filePath(relative); }
    QString home() const { return path("home"); }
    QString dataHome() const { return path("home/.local/share"); }
    QString system() const { return path("usr/share"); }
    QString configHome() const { return path("home/.config"); }
    XdgDirs dirs() const
    {
        XdgDirs dirs;
        dirs.dataHome = dataHome();
        dirs.dataDirs = {system()};
        dirs.configHome = configHome();
        dirs.configDirs = {path("etc/xdg")};
        dirs.exportDirs = {dataHome() + "/flatpak/exports/share"};
        return dirs;
    }
    // An application entry with this Exec line and extra keys.
    void app(const QString& folder, const QString& file, const QString& name, const QString& exec,
             const QString& extra = {}) const
    {
        put(folder + "/" + file, QString("[Desktop Entry]\nType=Application\nName=%1\nExec=%2\n%3")
                                     .arg(name, exec, extra)
                                     .toUtf8());
    }
};

}  // namespace quorlen::test
