/*
 * Does folder creation and whole-file reads and writes through Qt and the standard library,
 * keeping no state between calls. Each failure that yields an error passes through one helper,
 * which logs the operation and the path but returns the description alone. A caller that shows the
 * error has to add the path itself.
 */
#include "LocalFiles.h"

#include "PlatformLog.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace quorlen {

namespace {

QString failed(const char* what, const QString& path, const QString& description)
{
    qCWarning(lcPlatform) << what << path << "failed:" << description;
    return description;
}

}  // namespace

std::expected<void, QString> LocalFiles::makeFolder(const QString& path)
{
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(path).toStdString(), error);
    // An error counts only when no folder is there afterwards.
    if (error && !QFileInfo(path).isDir())
        return std::unexpected(
            failed("mkdir", path, QString::fromLocal8Bit(error.message().c_str())));
    return {};
}

std::optional<qint64> LocalFiles::size(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) return std::nullopt;
    return info.size();
}

std::expected<QByteArray, QString> LocalFiles::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(failed("open", path, file.errorString()));
    QByteArray data = file.readAll();
    // readAll returns whatever it got, so an empty array alone cannot tell an empty file from a
    // failed read.
    if (file.error() != QFileDevice::NoError)
        return std::unexpected(failed("read", path, file.errorString()));
    return data;
}

std::expected<void, QString> LocalFiles::replace(const QString& path, QByteArrayView data)
{
    QSaveFile file(path);
    // The data goes to a temporary file that commit moves into place; a short write returns before
    // commit, and the old contents stay.
    if (!file.open(QIODevice::WriteOnly) || file.write(data.data(), data.size()) != data.size() ||
        !file.commit())
        return std::unexpected(failed("replace", path, file.errorString()));
    return {};
}

std::expected<void, QString> LocalFiles::append(const QString& path, QByteArrayView data)
{
    QFile file(path);
    // The flush brings out a write error still hidden by Qt's buffer while it can be returned.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) ||
        file.write(data.data(), data.size()) != data.size() || !file.flush())
        return std::unexpected(failed("append", path, file.errorString()));
    return {};
}

}  // namespace quorlen
