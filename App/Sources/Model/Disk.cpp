/*
 * Wraps file reads, listings and existence checks so that one process-wide observer hears of each
 * access before it happens. The calls go through told(), which copies the shared pointer under the
 * lock and then runs the observer unlocked. readText() builds on read() and so reports once, while
 * writing() only reports and touches no file.
 */
#include "Model/Disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStringDecoder>

#include <memory>

namespace quorlen {

namespace {

struct Observing {
    QMutex lock;
    std::shared_ptr<const Disk::Observer> observer;
};

Observing& observing()
{
    static Observing shared;
    return shared;
}

}  // namespace

void Disk::observe(Observer observer)
{
    Observing& shared = observing();
    QMutexLocker locked(&shared.lock);
    // A told() already holding the old pointer keeps that observer alive, so it may still run
    // after this returns.
    shared.observer = observer ? std::make_shared<const Observer>(std::move(observer)) : nullptr;
}

void Disk::told(Access access, const QString& path)
{
    Observing& shared = observing();
    std::shared_ptr<const Observer> observer;
    {
        QMutexLocker locked(&shared.lock);
        observer = shared.observer;
    }
    // Called outside the lock: an observer may take its time, or wait.
    if (observer) (*observer)(access, path);
}

std::optional<QByteArray> Disk::read(const QString& path)
{
    told(Access::read, path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = file.readAll();
    // readAll() can return partial bytes on failure; only the error state tells them from a whole
    // file.
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
}

std::optional<QString> Disk::readText(const QString& path)
{
    const std::optional<QByteArray> bytes = read(path);
    if (!bytes) return std::nullopt;
    // Stateless makes a sequence cut off at the end an error instead of holding it back for a next
    // chunk.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decode(*bytes);
    if (decode.hasError()) return std::nullopt;
    return text;
}

QStringList Disk::fileNames(const QString& folder)
{
    told(Access::list, folder);
    // A missing folder gives an empty list, just like an empty one.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

bool Disk::isFile(const QString& path)
{
    told(Access::stat, path);
    return QFileInfo(path).isFile();
}

bool Disk::exists(const QString& path)
{
    told(Access::stat, path);
    return QFileInfo::exists(path);
}

void Disk::writing(const QString& path)
{
    told(Access::write, path);
}

}  // namespace quorlen
