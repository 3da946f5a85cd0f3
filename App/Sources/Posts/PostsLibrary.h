#pragma once

#include "Paths/RootPath.h"
#include "Writer/FileChange.h"
#include "Writer/WriteRefusal.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QUrl>

#include <expected>
#include <memory>
#include <optional>
#include <vector>

namespace quorlen {

class IndexSnapshot;
class Library;

// What the Posts controller needs of the library: the latest snapshot, where watched folders
// are, the journalled writes and their undo, and the blog choice. The app hands it the real
// library; tests hand it a snapshot of their own.
class PostsLibrary : public QObject {
    Q_OBJECT

public:
    using Snapshot = std::shared_ptr<const IndexSnapshot>;

    using QObject::QObject;
    ~PostsLibrary() override;

    virtual Snapshot snapshot() const = 0;
    // The watched folder's location; none when no watched folder has the id.
    virtual std::optional<QUrl> url(const QString& root) const = 0;
    // The absolute path of a folder inside a watched folder.
    virtual QString folder(const RootPath& path) const = 0;
    // How many changes of the site's build output were seen since launch.
    virtual int builtChanges(const RootPath& site) const = 0;
    virtual QFuture<std::expected<qint64, WriteRefusal>> performing(
        const QString& title, const std::vector<FileChange>& changes) = 0;
    virtual QFuture<std::optional<WriteRefusal>> undoLast() = 0;
    virtual void treatAsBlog(const RootPath& path, bool blog) = 0;
    // While the library is still reading its folders after a launch, new files wait.
    virtual bool catchingUp() const { return false; }

    // The real library.
    static std::unique_ptr<PostsLibrary> of(Library& library);

signals:
    void snapshotChanged();
    // A site's build output changed (`builtChanges` counts up).
    void builtChangesChanged();
};

}  // namespace quorlen
