#pragma once

#include "Config/RootConfig.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace quorlen {

// Everything the engine knows about one watched folder before it reads a file of it: its id,
// its resolved location, its parsed settings file with that file's hash, the other watched
// folders inside it and, when the settings live in a config directory, that file. A plain
// value: built in one step by `load`, replaced whole when the folder's settings may change.
struct RootContext {
    QString id;   // the root of every RootPath inside the folder
    QString url;  // the folder's absolute path, symbolic links resolved
    RootConfig config;
    std::optional<QByteArray> configHash;  // SHA-256 of the settings file's raw bytes
    QStringList nested;  // other watched folders strictly inside, relative, in code-point order
    std::optional<QString> configFile;  // the settings file's absolute path outside the folder

    // Never fails: a missing, unreadable or undecodable settings file gives the empty settings
    // and no hash. `others` are the absolute paths of the other available watched folders.
    static RootContext load(const QString& id, const QString& url, const QStringList& others,
                            const std::optional<QString>& configDirectory = std::nullopt);

    // Where a folder's settings file lives inside a config directory: the folder's resolved path
    // with everything but letters, marks and digits percent-encoded, plus ".toml". (Named apart
    // from the `configFile` field, which C++ does not let a static function share.)
    static QString configFileFor(const QString& folder, const QString& configDirectory);

    // The absolute path of a folder-relative path ("" is the folder itself).
    QString absolute(QStringView path) const;
    // Whether a folder-relative path's absolute path lies outside the folder: the settings file
    // kept in a config directory.
    bool liesElsewhere(QStringView path) const;
    // The absolute path a folder-relative path has inside the folder, whichever it names.
    QString within(QStringView path) const;
    // Whether the path is a nested watched folder or lies inside one.
    bool isNested(QStringView path) const;
    // SHA-256 of the settings hash, the nested folders and the marker version: a changed key
    // means the saved event history can't be reused and the folder is walked fully.
    QByteArray walkKey() const;

    bool operator==(const RootContext&) const = default;
};

}  // namespace quorlen
