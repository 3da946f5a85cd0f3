#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <expected>
#include <optional>

namespace quorlen {

// Plain file operations on local paths. Failures come back as the system's description and
// are logged; nothing here decides what a file should contain.
namespace LocalFiles {

// Creates the folder and any missing parents; an existing folder is fine.
std::expected<void, QString> makeFolder(const QString& path);
// The file's size in bytes, or nothing when there is no such file.
std::optional<qint64> size(const QString& path);
std::expected<QByteArray, QString> read(const QString& path);
// Replaces the file's contents in one step: readers see the old file or the new, never a part.
std::expected<void, QString> replace(const QString& path, QByteArrayView data);
// Writes at the file's end as it is at the moment of writing (creating it when missing), so
// two writers of one file never overwrite each other.
std::expected<void, QString> append(const QString& path, QByteArrayView data);

}  // namespace LocalFiles
}  // namespace quorlen
