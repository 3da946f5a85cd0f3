#pragma once

#include "Posts/HugoError.h"
#include "Preview/PreviewLog.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <expected>
#include <memory>
#include <optional>

namespace quorlen {

// One run of `hugo new content` for a new post, off the interface thread. hugo writes into a
// throwaway folder given as its content folder, never into the site; the text it made is the
// answer, and the folder goes when the run ends. Blocks its thread until hugo has ended.
namespace HugoNew {

// How long hugo may run before its process group is asked to stop, and how long it then has
// before the group is killed.
struct Patience {
    std::chrono::milliseconds limit{30'000};
    std::chrono::milliseconds grace{2'000};
};

struct Request {
    QString path;         // the PATH under which hugo was found
    QString folder;       // the site folder, where hugo runs
    QString site;         // the site's name
    QString contentPath;  // inside the content folder
    std::optional<QString> version = std::nullopt;
    // The site's preview log; none writes no notes.
    std::shared_ptr<PreviewLog> log = nullptr;
    QDateTime date = QDateTime::currentDateTime();
    Patience patience = {};
    // Where the throwaway folder is made: the user's temporary folder when empty.
    QString temporary = {};
};

// hugo's arguments for the content path: "new", "content" and the path, or, for a hugo older
// than 0.112 (which has no "content" command and reads that word as a path), "new" and the
// path. An unknown version is taken to be new.
QStringList arguments(QStringView contentPath, const std::optional<QString>& version);
// "hugo " and the arguments.
QString command(QStringView contentPath, const std::optional<QString>& version);
std::expected<QString, HugoError> run(const Request& request);

}  // namespace HugoNew
}  // namespace quorlen
