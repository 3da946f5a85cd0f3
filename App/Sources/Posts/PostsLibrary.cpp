/*
 * Puts the real library behind the interface that the Posts side works with. Each call is
 * forwarded at once and nothing is cached, so answers are as fresh as the library's own.
 */
#include "Posts/PostsLibrary.h"

#include "Model/Library.h"

namespace quorlen {

PostsLibrary::~PostsLibrary() = default;

namespace {

class LibraryPosts final : public PostsLibrary {
public:
    // Only a reference is kept, so the library must outlive this object.
    explicit LibraryPosts(Library& library) : m_library(library)
    {
        // Signals are joined directly to the base class's signals, so listeners need to know only
        // this object. The class adds no signals of its own and does without Q_OBJECT.
        connect(&library, &Library::snapshotChanged, this, &PostsLibrary::snapshotChanged);
        connect(&library, &Library::builtChangesChanged, this, &PostsLibrary::builtChangesChanged);
    }

    Snapshot snapshot() const override { return m_library.snapshot(); }
    std::optional<QUrl> url(const QString& root) const override { return m_library.url(root); }
    QString folder(const RootPath& path) const override { return m_library.folder(path); }
    int builtChanges(const RootPath& site) const override
    {
        // A site without an entry counts as 0 changes.
        return m_library.builtChanges().value(site, 0);
    }
    QFuture<std::expected<qint64, WriteRefusal>> performing(
        const QString& title, const std::vector<FileChange>& changes) override
    {
        return m_library.performing(title, changes);
    }
    QFuture<std::optional<WriteRefusal>> undoLast() override { return m_library.undoLast(); }
    void treatAsBlog(const RootPath& path, bool blog) override
    {
        m_library.treatAsBlog(path, blog);
    }
    bool catchingUp() const override { return m_library.catchingUp(); }

private:
    Library& m_library;
};

}  // namespace

std::unique_ptr<PostsLibrary> PostsLibrary::of(Library& library)
{
    return std::make_unique<LibraryPosts>(library);
}

}  // namespace quorlen
