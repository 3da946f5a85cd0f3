// Edits of a watched folder's settings file, following its folder links, and the Trash.
#include "Model/Library.h"

#include "Config/ConfigEditor.h"
#include "Model/Disk.h"
#include "Model/OffThread.h"
#include "Model/Reply.h"
#include "Settings/DisplayPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

using Outcome = std::optional<WriteRefusal>;
using Message = std::optional<QString>;

// A settings-file edit as the writer's edit of the file's current text.
FileChange::Edit asEdit(std::function<ConfigEditor::Result(const QString&)> edit)
{
    // The edit runs on whatever text the writer passes in, not on text read earlier, so the
    // editor's line and value checks meet the current file. An editor error becomes a "not
    // applicable" refusal that carries the error's own sentence.
    return FileChange::Edit{
        [edit = std::move(edit)](const QString& text) -> std::expected<QString, Refusal> {
            auto edited = edit(text);
            if (!edited) return std::unexpected(Refusal::notApplicable(edited.error().sentence()));
            return *edited;
        }};
}

// The path is relative to the folder, paired with its id, as the writer's changes take it;
// configExists below needs the absolute one.
RootPath configFile(const Library::Root& root)
{
    return RootPath{root.info.id, u".quorlen.toml"_s};
}

// Whether the folder's settings file is there (asked off the interface thread).
auto configExists(const Library::Root& root)
{
    // Only the path string is captured, so the returned callable can run on another thread without
    // touching the root.
    return [path = Library::configUrl(root.info.url).toLocalFile()] { return Disk::exists(path); };
}

// The place the Trash keeps the record of a trashed item: "<trash>/info/<name>.trashinfo"
// beside "<trash>/files/<name>".
QString trashInfo(const QString& trashed)
{
    // For "/t/files/a.txt" this gives "/t/info/a.txt.trashinfo". A trash laid out in another way
    // has no "files" folder as the parent, and the empty result tells the caller that there is no
    // record to delete.
    const QFileInfo item(trashed);
    QDir files = item.dir();
    if (files.dirName() != u"files"_s || !files.cdUp()) return {};
    return files.filePath(u"info/"_s + item.fileName() + u".trashinfo"_s);
}

}  // namespace

// The three makers fill only the fields their kind uses and leave the rest empty; editFormats
// reads the fields by kind.
Library::FormatEdit Library::FormatEdit::add(QString glob, TaskShape shape, ItemKind kind)
{
    return FormatEdit{Kind::add, std::move(glob), shape, kind, {}};
}

Library::FormatEdit Library::FormatEdit::remove(RootConfig::TaskEntry entry)
{
    return FormatEdit{Kind::remove, {}, {}, {}, std::move(entry)};
}

Library::FormatEdit Library::FormatEdit::readAs(TaskShape shape, RootConfig::TaskEntry entry)
{
    return FormatEdit{Kind::readAs, {}, shape, {}, std::move(entry)};
}

// Works out the list as it will read after the edit, without the file, and follows the same split
// as listEdit: one value for one value is a replacement, all else is removals and additions.
QStringList Library::IgnoreEdit::applied(const QStringList& patterns) const
{
    // A replacement keeps its place in the list: "a, b, c" with b changed to x gives "a, x, c". If
    // the old value isn't there, the general path below appends the new one instead.
    if (adding.size() == 1 && removing.size() == 1 && patterns.contains(removing[0])) {
        QStringList replaced = patterns;
        replaced[replaced.indexOf(removing[0])] = adding[0];
        return replaced;
    }
    QStringList result;
    for (const QString& pattern : patterns)
        if (!removing.contains(pattern)) result.append(pattern);
    // Values already listed aren't added twice: "a, b" with b and c added and a removed gives "b,
    // c".
    for (const QString& pattern : adding)
        if (!patterns.contains(pattern)) result.append(pattern);
    return result;
}

// No index and a failed query both give an empty list, so a caller can't tell them from a folder
// without files.
QFuture<QStringList> Library::indexedPaths(const QString& root) const
{
    if (!m_index) return QtFuture::makeReadyFuture(QStringList());
    // Sync runs the conversion on the thread that finishes the query; it uses no member of the
    // library, so it needs no hop to this object's thread.
    return m_index->paths(root).then(QtFuture::Launch::Sync,
                                     [](const IndexEngine::Result<QStringList>& paths) {
                                         return paths.value_or(QStringList());
                                     });
}

// Every kind ends in performing, and its result is turned round on the way out: a finished write
// becomes an empty optional, a refusal is passed on as the value.
QFuture<std::optional<WriteRefusal>> Library::editFormats(const Root& root, const FormatEdit& edit)
{
    // Copied out of the entry so that the edits below, which run later, hold their own line and
    // glob and not a reference to the caller's edit.
    const std::optional<QString> glob = edit.entry.glob;
    const int line = edit.entry.line;
    switch (edit.kind) {
        case FormatEdit::Kind::add:
            return OffThread::run(configExists(root))
                .then(this,
                      [this, root, edit](bool exists) -> QFuture<Outcome> {
                          // An existing file gets an edit of its text; without one, the change
                          // creates the file with the new entry as its content.
                          FileChange::Kind kind =
                              exists ? FileChange::Kind(asEdit(
                                           [edit](const QString& text) -> ConfigEditor::Result {
                                               return ConfigEditor::addTask(edit.glob, edit.shape,
                                                                            edit.itemKind, text);
                                           }))
                                     : FileChange::Kind(FileChange::Create{ConfigEditor::newFile(
                                           edit.glob, edit.shape, edit.itemKind)});
                          // This step returns a future itself, so the chain holds a future within
                          // a future until unwrap flattens it.
                          return performing(u"Add Format"_s,
                                            {FileChange(configFile(root), std::move(kind))})
                              .then([](const std::expected<qint64, WriteRefusal>& done) -> Outcome {
                                  if (done) return std::nullopt;
                                  return done.error();
                              });
                      })
                .unwrap();
        case FormatEdit::Kind::remove:
            // Removing and re-reading a format start from an entry already read from the file, so
            // neither asks first whether the file exists.
            return performing(u"Remove Format"_s,
                              {FileChange(configFile(root), asEdit([=](const QString& text) {
                                              return ConfigEditor::removeTask(line, glob, text);
                                          }))})
                .then([](const std::expected<qint64, WriteRefusal>& done) -> Outcome {
                    if (done) return std::nullopt;
                    return done.error();
                });
        case FormatEdit::Kind::readAs:
            return performing(u"Fix Format"_s,
                              {FileChange(configFile(root),
                                          asEdit([=, shape = edit.shape](const QString& text) {
                                              return ConfigEditor::setShape(shape, line, glob,
                                                                            text);
                                          }))})
                .then([](const std::expected<qint64, WriteRefusal>& done) -> Outcome {
                    if (done) return std::nullopt;
                    return done.error();
                });
    }
    // The three cases all return; this line answers for a value outside them and changes nothing.
    return Reply<Outcome>::ready(std::nullopt);
}

QFuture<std::optional<WriteRefusal>> Library::editIgnores(const Root& root,
                                                          const QStringList& adding,
                                                          const QStringList& removing)
{
    // The pending edit is recorded and announced before the write starts, so the change can be
    // shown through IgnoreEdit::applied while the write is still running. The folder's id is the
    // key, so a folder has one pending edit at a time.
    m_ignoreEdits.insert(root.info.id, IgnoreEdit{adding, removing});
    emit ignoreEditsChanged();
    const QString label = removing.isEmpty() ? u"Add Ignore"_s
                          : adding.isEmpty() ? u"Remove Ignore"_s
                                             : u"Edit Ignore"_s;
    Reply<Outcome> reply;
    listEdit(u"ignore"_s, root, adding, removing, label)
        .then(this, [this, reply, id = root.info.id](const Outcome& outcome) {
            // The pending edit goes whether the write succeeded or was refused, and before the
            // reply, so whoever waits for the reply no longer sees it. The signal is sent only if
            // an entry was really taken out.
            if (m_ignoreEdits.remove(id) > 0) emit ignoreEditsChanged();
            reply(outcome);
        });
    return reply.future();
}

// Settles whether the settings file exists, then passes on to the overload that takes the answer.
// Pure removals and one-for-one replacements go straight on with true, since they only make sense
// on values already in a file.
QFuture<std::optional<WriteRefusal>> Library::listEdit(const QString& key, const Root& root,
                                                       const QStringList& adding,
                                                       const QStringList& removing,
                                                       const QString& label)
{
    // Only additions need to know whether there is a file to add them to.
    if (adding.isEmpty() || (adding.size() == 1 && removing.size() == 1))
        return listEdit(key, root, adding, removing, label, true);
    return OffThread::run(configExists(root))
        .then(this,
              [this, key, root, adding, removing, label](bool exists) {
                  return listEdit(key, root, adding, removing, label, exists);
              })
        .unwrap();
}

// Picks one change for the whole edit, so several values are written in a single step under one
// label.
QFuture<std::optional<WriteRefusal>> Library::listEdit(const QString& key, const Root& root,
                                                       const QStringList& adding,
                                                       const QStringList& removing,
                                                       const QString& label, bool exists)
{
    // This first value survives only for additions to a folder without a settings file. There is
    // nothing to remove from such a file, so only the additions are written; the branches below
    // replace it in the other cases.
    FileChange::Kind kind = FileChange::Create{ConfigEditor::newFile(key, adding)};
    if (adding.isEmpty()) {
        kind =
            asEdit([=](const QString& text) { return ConfigEditor::remove(removing, key, text); });
    } else if (adding.size() == 1 && removing.size() == 1) {
        kind = asEdit([=](const QString& text) {
            return ConfigEditor::replace(removing[0], adding[0], key, text);
        });
    } else if (exists) {
        // Additions, then removals: an edit of several values at once writes both.
        kind = asEdit([=](const QString& text) -> ConfigEditor::Result {
            ConfigEditor::Result added = ConfigEditor::add(adding, key, text);
            if (removing.isEmpty()) return added;
            // Finding every value already present is no failure here, because the removals may
            // still have work to do. Any other error ends the edit before anything is removed.
            if (!added && added.error().kind() != ConfigEditError::Kind::nothingToChange)
                return added;
            // The removals build on the text with the additions in it, or on the untouched text if
            // there was nothing to add; starting from the old text in both cases would lose the
            // additions.
            const QString base = added ? *added : text;
            ConfigEditor::Result removed = ConfigEditor::remove(removing, key, base);
            // Nothing to remove is fine as long as something was added. If neither half changed
            // anything, the "nothing to change" error is returned, so the edit is refused and not
            // written as an empty change.
            if (!removed && removed.error().kind() == ConfigEditError::Kind::nothingToChange &&
                added)
                return added;
            return removed;
        });
    }
    return performing(label, {FileChange(configFile(root), std::move(kind))})
        .then([](const std::expected<qint64, WriteRefusal>& done) -> Outcome {
            if (done) return std::nullopt;
            return done.error();
        });
}

QFuture<std::optional<QString>> Library::follow(const FolderLink& link, const Root& root)
{
    // Without a chooser there is nobody to ask, and the answer is the same as for a cancelled
    // choice: no message.
    if (!m_system.chooseLinkTarget) return Reply<Message>::ready(std::nullopt);
    return m_system.chooseLinkTarget(link)
        .then(this,
              [this, link, root](const std::optional<QUrl>& chosen) -> QFuture<Message> {
                  return followTo(link, root, chosen);
              })
        .unwrap();
}

QFuture<std::optional<QString>> Library::followTo(const FolderLink& link, const Root& root,
                                                  const std::optional<QUrl>& chosen)
{
    // A cancelled choice ends quietly, without an error text.
    if (!chosen || chosen->isEmpty()) return Reply<Message>::ready(std::nullopt);
    // Both paths are resolved off this thread, since canonicalFilePath reads the disk. Two
    // different spellings of one folder, for instance one through a link, then come out equal.
    const auto reals = [chosen = chosen->toLocalFile(), target = link.target.toLocalFile()] {
        return std::pair(QFileInfo(chosen).canonicalFilePath(),
                         QFileInfo(target).canonicalFilePath());
    };
    return OffThread::run(reals)
        .then(this,
              [this, link, root, chosen](const std::pair<QString, QString>& real) {
                  return followTo(link, root, *chosen, real.first, real.second);
              })
        .unwrap();
}

QFuture<std::optional<QString>> Library::followTo(const FolderLink& link, const Root& root,
                                                  const QUrl& chosen, const QString& real,
                                                  const QString& target)
{
    // canonicalFilePath gives an empty string for a path that doesn't exist, so the empty test is
    // needed: two missing folders would otherwise compare as equal.
    if (real.isEmpty() || real != target)
        return Reply<Message>::ready(u"That isn't where "_s + link.path + u"/ points. Choose "_s +
                                     DisplayPath::of(link.target.toLocalFile()) + u"."_s);
    // Queued work that this future does not wait for: a folder that can't be opened is reported
    // through the library's problem text, not through the message returned here.
    add({chosen}, true, std::nullopt);
    // In this state the folder only had to be opened, so the settings file is left alone.
    if (link.state.kind == FolderLink::State::Kind::followedNotGranted)
        return Reply<Message>::ready(std::nullopt);
    // The link is noted with a trailing slash, as "docs/" for the link "docs"; unfollow takes out
    // both spellings.
    return listEdit(u"follow"_s, root, {link.path + u'/'}, {}, u"Follow Link"_s)
        .then([](const Outcome& outcome) -> Message {
            if (outcome) return u"Couldn't note it in .quorlen.toml."_s;
            return std::nullopt;
        });
}

// Drops the watched folder the link brought in, if there is one, and takes the link out of the
// settings file. The two run independently, and the returned message speaks only of the file; a
// failed removal goes to the problem text.
QFuture<std::optional<QString>> Library::unfollow(const FolderLink& link, const Root& root)
{
    if (link.state.kind == FolderLink::State::Kind::followed && m_index) remove(link.state.root);
    // With nothing to add, listEdit treats this as a pure removal.
    return listEdit(u"follow"_s, root, {}, {link.path + u'/', link.path}, u"Unfollow Link"_s)
        .then([](const Outcome& outcome) -> Message {
            if (outcome) return u"Couldn't change .quorlen.toml."_s;
            return std::nullopt;
        });
}

// Checks the path as text first, then against the disk, moves the item, and registers a way to put
// it back. The future yields a message on failure and an empty optional once the lists have been
// refreshed.
QFuture<std::optional<QString>> Library::trash(const RootPath& path)
{
    if (m_catchingUp)
        return Reply<Message>::ready(
            u"Quorlen is still catching up on your folders. Try again in a moment."_s);
    const QString unavailable = u"Its folder isn't available."_s;
    const auto folderUrl = url(path.root);
    // An empty path would mean the watched folder itself, which is not to be moved.
    if (!folderUrl || path.path.isEmpty()) return Reply<Message>::ready(unavailable);

    // The item must lie strictly inside its watched folder, also once links are resolved: a
    // path with ".." or a link out of the folder never moves anything else. The real paths are
    // read, and the item moved, off this thread; the answer is the failure, or where it went.
    const QString base = QDir::cleanPath(folderUrl->toLocalFile());
    // Cleaning resolves ".." before the test: with the base "/w", the path "../x" becomes "/x" and
    // is turned away, and "a/../b" becomes "/w/b" and passes. The slash in the test keeps "/wx"
    // from counting as inside "/w".
    const QString item = QDir::cleanPath(base + u'/' + path.path);
    if (!item.startsWith(base + u'/')) return Reply<Message>::ready(unavailable);
    const auto move = [base, item, unavailable]() -> std::pair<Message, QString> {
        const QString realBase = QFileInfo(base).canonicalFilePath();
        // The parent is resolved, not the item, so an item that is itself a link is moved as a
        // link even if it points elsewhere. A parent reached through a link out of the folder
        // fails the test. The parent may be the base itself, for an item at the top level.
        const QString realParent = QFileInfo(QFileInfo(item).absolutePath()).canonicalFilePath();
        if (realBase.isEmpty() ||
            (realParent != realBase && !realParent.startsWith(realBase + u'/')))
            return {unavailable, {}};
        QFile file(item);
        if (!file.moveToTrash())
            return {u"Couldn't move it to the Trash: "_s + file.errorString(), {}};
        // After a successful move, the file object's name is the item's new path in the Trash, or
        // empty if the system doesn't tell it.
        return {std::nullopt, file.fileName()};
    };
    return OffThread::run(move)
        .then(
            this,
            [this, path, item](const std::pair<Message, QString>& moved) -> QFuture<Message> {
                if (moved.first) return Reply<Message>::ready(moved.first);
                const QString trashed = moved.second;
                // Without a known new place there is nothing to move back, so no undo is recorded;
                // the item is in the Trash all the same.
                if (!trashed.isEmpty() && trashed != item) {
                    record(
                        false,
                        [item, trashed](IndexEngine&) {
                            return OffThread::run([item, trashed]() -> IndexEngine::Result<void> {
                                // Looked up when the undo runs, not when the item was trashed,
                                // because something else may have taken the old path since then;
                                // it is left in place and named in the error.
                                if (QFileInfo::exists(item))
                                    return std::unexpected(
                                        u"Couldn't put it back: something is already at "_s + item);
                                if (!QDir().rename(trashed, item))
                                    return std::unexpected(
                                        u"Couldn't put it back from the Trash."_s);
                                // Once the item is back, its record would describe something no
                                // longer in the Trash. A failure to delete the record doesn't fail
                                // the undo.
                                if (const QString info = trashInfo(trashed); !info.isEmpty())
                                    QFile::remove(info);
                                return {};
                            });
                        },
                        {path.root});
                }
                Reply<Message> reply;
                // The reply waits for the refresh's callback, so the caller's future doesn't
                // finish before it.
                refresh(false, [reply] { reply(std::nullopt); });
                return reply.future();
            })
        .unwrap();
}

}  // namespace quorlen
