/*
 * Sorts a clicked link by scheme and, for local files, by place, then runs the matching handler.
 * follow() calls decide(), which tests file paths with isInside(); that compares both paths after
 * resolved() has followed their links.
 */
#include "LinkPolicy.h"

#include <QDir>
#include <QFileInfo>

namespace quorlen::LinkPolicy {

namespace {

// The path with "." and ".." resolved, and symbolic links too as far as the path exists.
QString resolved(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    const QString canonical = QFileInfo(clean).canonicalFilePath();
    if (!canonical.isEmpty()) return canonical;
    // A path that does not exist: resolve its nearest existing parent and keep the rest.
    QString head = clean;
    // With only /w existing, /w/new/x.md moves "/x.md" and then "/new" into the tail, and the
    // result is the real path of /w plus "/new/x.md".
    QString tail;
    while (!head.isEmpty() && head != QStringLiteral("/")) {
        const qsizetype cut = head.lastIndexOf(u'/');
        if (cut < 0) break;
        tail = head.mid(cut) + tail;
        head = cut == 0 ? QStringLiteral("/") : head.left(cut);
        const QString parent = QFileInfo(head).canonicalFilePath();
        if (!parent.isEmpty()) return QDir::cleanPath(parent + tail);
    }
    return clean;
}

}  // namespace

bool isInside(const QString& path, const QString& folder)
{
    if (!QDir::isAbsolutePath(path) || !QDir::isAbsolutePath(folder)) return false;
    const QString inner = resolved(path);
    QString outer = resolved(folder);
    // The closing slash keeps /a/bc/x from counting as inside /a/b; it also means a folder is not
    // inside itself.
    if (!outer.endsWith(u'/')) outer += u'/';
    return inner.startsWith(outer);
}

Action decide(const QUrl& url, const QStringList& watchedFolders)
{
    if (!url.isValid()) return Action::ask;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https" || scheme == u"mailto") return Action::open;
    // A file URL that names a host is not matched against the folders and falls through to asking.
    if (scheme == u"file" && url.host().isEmpty()) {
        const QString path = url.toLocalFile();
        for (const QString& folder : watchedFolders)
            if (isInside(path, folder)) return Action::editor;
    }
    return Action::ask;
}

void follow(const QUrl& url, const QStringList& watchedFolders, const Handlers& handlers)
{
    switch (decide(url, watchedFolders)) {
        case Action::open:
            if (handlers.open) handlers.open(url);
            return;
        case Action::editor:
            if (handlers.editor) handlers.editor(url);
            return;
        case Action::ask:
            // The callback holds its own copies of the function and the URL, since the answer may
            // come after follow() has returned.
            if (handlers.ask)
                handlers.ask(url, [open = handlers.open, url] {
                    if (open) open(url);
                });
            return;
    }
}

}  // namespace quorlen::LinkPolicy
