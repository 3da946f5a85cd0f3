// The sections saved in a reference file and their copying back, where the all-copies view
// saves, and the files Add as Item offers with their labels.
#include "Clipboard/AgentMap.h"
#include "Clipboard/ClipboardController.h"
#include "Clipboard/CopySaving.h"
#include "Snapshot/IndexSnapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStringDecoder>

#include <unordered_set>

namespace quorlen {

namespace {

// Names a section by its file and line, such as "REFERENCES.md:12"; copy and isCopied both build
// it here so that they agree.
QString sectionKey(const RootPath& file, const ReferenceFile::Item& item)
{
    return file.path + u':' + QString::number(item.line);
}

}  // namespace

// The only root is taken without asking. With several, the remembered folder counts only while it
// is still among the roots; otherwise there is none and the user has to choose.
std::optional<RootPath> ClipboardController::allCopiesPlace() const
{
    const auto roots = rootIds();
    if (roots.size() == 1) return RootPath{roots.front(), {}};
    if (const auto chosen = referencesFolder();
        chosen && std::ranges::find(roots, *chosen) != roots.end())
        return RootPath{*chosen, {}};
    return std::nullopt;
}

bool ClipboardController::isAgentMap(const ReferenceFile::Item& item)
{
    return AgentMap::parse(item.text).has_value();
}

// Parses the place's reference file and keeps the result until the file's modified time changes,
// as this may run at each redraw. A missing, unreadable or wrongly encoded file gives an empty
// list and is not cached, so the next call tries again.
std::vector<ReferenceFile::Item> ClipboardController::saved(const RootPath& place) const
{
    const RootPath file = referenceFile(place);
    const QString folder = rootFolder(file.root);
    if (folder.isEmpty()) return {};
    const QFileInfo info(folder + u'/' + file.path);
    // Taken before the file is read: if an edit lands in between, the items are stored under the
    // older date and the next call parses again.
    const QDateTime date = info.lastModified();
    if (!info.isFile() || !date.isValid()) return {};
    if (const auto cached = m_savedCache.find(file);
        cached != m_savedCache.end() && cached->second.date == date)
        return cached->second.items;
    QFile read(info.filePath());
    if (!read.open(QIODevice::ReadOnly)) return {};
    QStringDecoder decode(QStringDecoder::Utf8);
    // The QString type matters: the decoder converts only on assignment to a string, and hasError
    // below is meaningful only after that.
    const QString text = decode(read.readAll());
    if (decode.hasError()) return {};
    auto items = ReferenceFile::items(text);
    m_savedCache[file] = Parsed{date, items};
    return items;
}

// Puts the section's text back on the clipboard and marks it as copied for a short time. In the
// all-copies view the item carries no project folder.
void ClipboardController::copy(const ReferenceFile::Item& item, const RootPath& place,
                               bool allCopies)
{
    writeOwn(ClipboardController::item(item.text,
                                       allCopies ? std::nullopt : folderOf(std::optional(place))));
    const QString key = sectionKey(referenceFile(place), item);
    m_copiedSaved = key;
    emit copiedChanged();
    QPointer<ClipboardController> self(this);
    m_savedFlash = m_timers->after(flashTime, [self, key] {
        // Another section copied in the meantime has its own key, and this timer must not remove
        // that one's mark.
        if (!self || self->m_copiedSaved != key) return;
        self->m_copiedSaved.reset();
        emit self->copiedChanged();
    });
}

bool ClipboardController::isCopied(const ReferenceFile::Item& item, const RootPath& place) const
{
    return m_copiedSaved == sectionKey(referenceFile(place), item);
}

QString ClipboardController::label(const RootPath& file) const
{
    const auto roots = rootIds();
    const QString folder =
        std::ranges::find(roots, file.root) != roots.end() ? rootFolder(file.root) : QString();
    if (folder.isEmpty()) return file.path;
    // Cleaned first because a folder ending in a slash, such as "/work/site/", would give an empty
    // file name.
    return QFileInfo(QDir::cleanPath(folder)).fileName() + u'/' + file.path;
}

// Joins three sources: the file used last, the project's own usual task files and the files that
// hold open tasks in the snapshot. Without a snapshot there is nothing to offer.
std::vector<RootPath> ClipboardController::targetFiles(const std::optional<RootPath>& project) const
{
    const auto now = snapshot();
    if (!now) return {};
    std::vector<RootPath> own;
    if (project) {
        if (const QString folder = rootFolder(project->root); !folder.isEmpty())
            for (const QString& name : {newTasksName(), QStringLiteral("TODO.md"),
                                        QStringLiteral("PLAN.md"), QStringLiteral("BUGS.md")}) {
                RootPath file{project->root,
                              project->path.isEmpty() ? name : project->path + u'/' + name};
                // Only files that exist are offered as the project's own.
                if (QFileInfo::exists(folder + u'/' + file.path)) own.push_back(std::move(file));
            }
    }
    // The recent task files are the same for every call on one snapshot.
    if (m_recent.of.lock() != now) {
        std::unordered_set<RootPath> seen;
        std::vector<CopySaving::TaskFile> files;
        for (const IndexedItem& indexed : now->items()) {
            // Done items and ideas don't make a file a task file; one open item of another kind is
            // enough.
            if (indexed.item.isDone() || indexed.item.kind == ItemKind::idea) continue;
            RootPath file{indexed.root, indexed.item.path};
            if (!seen.insert(file).second) continue;
            // The date is looked up before the path is moved into the list on the next line, which
            // leaves `file` empty.
            const QDateTime* changed = now->changed().find(file);
            files.push_back({std::move(file), changed ? std::optional(*changed) : std::nullopt});
        }
        m_recent = Recent{now, CopySaving::targetFiles(std::nullopt, {}, files)};
    }
    std::vector<CopySaving::TaskFile> recent;
    // The cache holds only paths, so the files go in without dates.
    for (const RootPath& file : m_recent.files) recent.push_back({file, std::nullopt});
    return CopySaving::targetFiles(lastFile(), own, recent);
}

}  // namespace quorlen
