/*
 * Turns a list of requested changes into an ordered list of steps, each holding a file's bytes
 * before and after, without writing any of them. `prepare` takes the changes in order: it finds
 * the root, validates the path, then reads, checks and edits in memory. Several edits of one file
 * build on each other and end in one step. The first refusal abandons the whole set, so a caller
 * gets either every step that changes something or none.
 */
#include "Writer.h"

#include "Scan/Sha256.h"

#include "Mutations/FrontMatterEditor.h"
#include "Mutations/Mutator.h"

#include <QDir>

#include <algorithm>
#include <unordered_map>

namespace quorlen {

namespace {

const QString& kSettingsFile()
{
    static const QString name = QStringLiteral(".quorlen.toml");
    return name;
}

// Carries a refusal from the editing layer over to the writer's own type, adding the file, which
// the editing layer's refusal doesn't supply here.
WriteRefusal fromRefusal(const RootPath& file, const Refusal& refusal)
{
    switch (refusal.kind()) {
        case Refusal::Kind::missing:
            return WriteRefusal::missing(file);
        case Refusal::Kind::ambiguous:
            return WriteRefusal::ambiguous(file, refusal.candidates());
        case Refusal::Kind::notApplicable:
            break;
    }
    return WriteRefusal::notApplicable(file, refusal.sentence());
}

bool isInside(const QString& folder, const QString& base)
{
    if (folder == base) return true;
    // The slash keeps "/data/notes2" from counting as inside "/data/notes". A base of "/" already
    // ends in one, and a second would match no path.
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    return folder.startsWith(prefix);
}

}  // namespace

Writer::Writer(Store& store, std::map<QString, RootContext> roots)
    : Writer(store, std::move(roots), Hooks())
{
}

// Only the addresses of the store and the clock are kept, so both must outlive the writer.
Writer::Writer(Store& store, std::map<QString, RootContext> roots, Hooks hooks, const Clock& clock,
               Calendar calendar)
    : m_store(&store),
      m_roots(std::move(roots)),
      m_hooks(std::move(hooks)),
      m_clock(&clock),
      m_calendar(std::move(calendar))
{
    // The checks below call this hook without testing it, so an unset one is replaced by the real
    // file system here.
    if (!m_hooks.stat) m_hooks.stat = &FileStat::of;
}

// The pointer leads into `m_roots` and is valid only as long as the writer keeps that entry.
Writer::Result<const RootContext*> Writer::context(const QString& root) const
{
    const auto found = m_roots.find(root);
    if (found == m_roots.end()) return std::unexpected(WriteRefusal::rootUnavailable(root));
    return &found->second;
}

FileIO::Target Writer::target(const RootContext& context, const QString& path) const
{
    // A root may keep its settings in a file elsewhere. That file's own folder then becomes the
    // base: "/etc/q/s.toml" gives "/etc/q" and "s.toml", and "/s.toml" gives "/" and "s.toml".
    if (path == kSettingsFile() && context.configFile) {
        const QString& file = *context.configFile;
        const qsizetype slash = file.lastIndexOf(QLatin1Char('/'));
        return FileIO::Target{slash <= 0 ? QStringLiteral("/") : file.left(slash),
                              file.mid(slash + 1)};
    }
    return FileIO::Target{context.url, path};
}

Writer::Result<void> Writer::validate(const RootPath& file) const
{
    const auto refused = [&] {
        return std::unexpected(
            WriteRefusal::failed(QStringLiteral("Not a path inside the folder: ") + file.path));
    };
    const QStringList pieces = file.path.split(QLatin1Char('/'));
    if (file.path.isEmpty()) return refused();
    for (const QString& piece : pieces) {
        // An empty piece stands for a leading, trailing or doubled slash, so "/a", "a/" and "a//b"
        // are refused along with "." and "..".
        if (piece.isEmpty() || piece == QStringLiteral(".") || piece == QStringLiteral(".."))
            return refused();
    }
    auto found = context(file.root);
    if (!found) return std::unexpected(found.error());
    const RootContext& root = **found;
    // The separate settings file is not reached through the root's folders, so the link check
    // below does not apply to it.
    if (file.path == kSettingsFile() && root.configFile) return {};
    // A folder on the way may be a symbolic link, but not one that leads outside the folder:
    // the deepest folder on the way that exists must resolve inside the folder's real path.
    // (Writes are resolved beneath the folder again at the moment they happen.)
    QString deepest = root.url;
    QString prefix;
    // The last piece is left out, since only the folders on the way are examined. For "a/b/c.md"
    // with "a" present and "a/b" missing, the loop stops with "a" as the deepest folder; before
    // any step it is the root itself, which covers a file directly in it.
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        prefix = prefix.isEmpty() ? pieces[i] : prefix + QLatin1Char('/') + pieces[i];
        const QString absolute = root.absolute(prefix);
        if (!m_hooks.stat(absolute)) break;
        deepest = absolute;
    }
    // Both sides are resolved, so a root that is itself reached through a link still matches its
    // own folders.
    if (!isInside(realPath(deepest), realPath(root.url))) return refused();
    return {};
}

Writer::Result<Writer::Readable> Writer::readForWriting(const RootPath& file,
                                                        const QString& absolute) const
{
    const std::optional<FileStat> stat = m_hooks.stat(absolute);
    if (!stat || stat->kind != FileStat::Kind::file)
        return std::unexpected(WriteRefusal::missing(file));
    // Tested before the read, so the content of a file that is not on the disk is never asked for.
    if (stat->isDataless) return std::unexpected(WriteRefusal::evicted(file));
    auto root = context(file.root);
    if (!root) return std::unexpected(root.error());
    // Only a read error counts as nothing read: an empty file is zero bytes of text.
    auto bytes = FileIO::read(target(**root, file.path));
    if (!bytes) return std::unexpected(WriteRefusal::missing(file));
    std::optional<TextFile> text = TextFile::decode(*bytes);
    if (!text) return std::unexpected(WriteRefusal::unreadable(file));
    // The decoded text must encode back to exactly the bytes read. Otherwise changing one line
    // would also alter bytes elsewhere in the file that nobody asked to change.
    if (text->encoded(text->text) != *bytes) return std::unexpected(WriteRefusal::unreadable(file));
    return Readable{std::move(*bytes), std::move(*text)};
}

// Lists the folders that must be made for a file, outermost first, as paths within the root. For
// "a/b/c/d.md" with only "a" present the result is "a/b", "a/b/c".
QStringList Writer::missingFolders(const QString& path, const RootContext& context) const
{
    QStringList pieces = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (!pieces.isEmpty()) pieces.removeLast();
    QStringList missing;
    QString prefix;
    for (const QString& piece : pieces) {
        prefix = prefix.isEmpty() ? piece : prefix + QLatin1Char('/') + piece;
        // Once one folder is missing, those beneath it are missing too and are added without a
        // look at the disk.
        if (missing.isEmpty() && m_hooks.stat(context.absolute(prefix))) continue;
        missing.append(prefix);
    }
    return missing;
}

// Finds the step that a folder's removal is attached to and returns its index. Only steps prepared
// so far are considered, so the removals of the folder's files, and of its subfolders, must come
// earlier in the list of changes.
Writer::Result<qsizetype> Writer::folderRemoval(const RootPath& folder, const QString& absolute,
                                                const std::vector<Step>& steps) const
{
    const std::optional<FileStat> stat = m_hooks.stat(absolute);
    if (!stat || stat->kind != FileStat::Kind::directory)
        return std::unexpected(WriteRefusal::missing(folder));
    const QString inside = folder.path + QLatin1Char('/');
    const auto removedHere = [&](const Step& step) {
        return step.file.root == folder.root && step.before && !step.after;
    };
    // Only an emptied folder goes: everything in it is a file or a folder this set removes.
    const QStringList entries = QDir(absolute).entryList(QDir::AllEntries | QDir::Hidden |
                                                         QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        const QString path = inside + entry;
        const bool removed = std::ranges::any_of(steps, [&](const Step& step) {
            return removedHere(step) && (step.file.path == path || step.tidyFolders.contains(path));
        });
        if (!removed)
            return std::unexpected(WriteRefusal::notApplicable(
                folder, QStringLiteral("Its folder isn't empty: ") + path + QLatin1Char('.')));
    }
    // It goes with the set's last removal inside it.
    for (qsizetype i = qsizetype(steps.size()) - 1; i >= 0; --i) {
        const Step& step = steps[std::size_t(i)];
        if (removedHere(step) && step.file.path.startsWith(inside)) return i;
    }
    return std::unexpected(WriteRefusal::notApplicable(
        folder, QStringLiteral("A folder goes only with the files removed from it.")));
}

Writer::Result<std::vector<Writer::Step>> Writer::prepare(
    const std::vector<FileChange>& changes) const
{
    if (changes.empty())
        return std::unexpected(WriteRefusal::failed(QStringLiteral("Nothing to write.")));
    std::vector<Step> steps;
    // Holds indexes rather than pointers, because `steps` may move its elements as it grows.
    std::unordered_map<RootPath, std::size_t> stepOf;
    // The text of each edited file as the changes so far have left it. A file that has a step but
    // no entry here is being created or removed.
    std::unordered_map<RootPath, TextFile> working;
    QStringList creating;  // folders an earlier step of this set creates, by root

    for (const FileChange& change : changes) {
        const RootPath& file = change.file;
        auto found = context(file.root);
        if (!found) return std::unexpected(found.error());
        const RootContext& root = **found;
        if (auto valid = validate(file); !valid) return std::unexpected(valid.error());
        const QString absolute = root.absolute(file.path);
        const FileIO::Target where = target(root, file.path);

        const auto* create = std::get_if<FileChange::Create>(&change.kind);
        const auto* createData = std::get_if<FileChange::CreateData>(&change.kind);
        if (create || createData) {
            if (stepOf.contains(file))
                return std::unexpected(WriteRefusal::failed(
                    QStringLiteral("A new file can't be edited in the same change.")));
            // The target must be free on the disk now, since an earlier removal in the same set
            // has not happened yet.
            if (m_hooks.stat(absolute)) return std::unexpected(WriteRefusal::exists(file));
            QStringList folders;
            for (const QString& folder : missingFolders(file.path, root)) {
                // The NUL separates root and folder, as it can't occur in a path, so equal folder
                // names in two roots stay apart. When "d/a.md" and "d/b.md" are both new, only the
                // first step lists "d".
                const QString key = file.root + QChar(0) + folder;
                if (creating.contains(key)) continue;
                creating.append(key);
                folders.append(folder);
            }
            // The size before the insertion is the index the new step will have.
            stepOf[file] = steps.size();
            steps.push_back(Step{file,
                                 absolute,
                                 where,
                                 std::nullopt,
                                 create ? create->text.toUtf8() : createData->bytes,
                                 {},
                                 false,
                                 folders,
                                 {}});
            continue;
        }
        if (std::holds_alternative<FileChange::RemoveFolder>(change.kind)) {
            auto removal = folderRemoval(file, absolute, steps);
            if (!removal) return std::unexpected(removal.error());
            steps[std::size_t(*removal)].tidyFolders.append(file.path);
            continue;
        }
        if (const auto* remove = std::get_if<FileChange::Remove>(&change.kind)) {
            if (stepOf.contains(file))
                return std::unexpected(WriteRefusal::failed(
                    QStringLiteral("A file can't be edited and removed in the same change.")));
            const std::optional<FileStat> stat = m_hooks.stat(absolute);
            if (!stat || stat->kind != FileStat::Kind::file)
                return std::unexpected(WriteRefusal::missing(file));
            if (stat->isDataless) return std::unexpected(WriteRefusal::evicted(file));
            auto bytes = FileIO::read(where);
            if (!bytes) return std::unexpected(WriteRefusal::missing(file));
            // The caller wrote what it read elsewhere: removing a file edited since would lose
            // the edit.
            if (remove->readHash && sha256(*bytes) != *remove->readHash)
                return std::unexpected(WriteRefusal::changedSinceRead(file));
            stepOf[file] = steps.size();
            // A step with `before` and no `after` is a removal; `folderRemoval` recognises it by
            // exactly that.
            steps.push_back(
                Step{file, absolute, where, std::move(*bytes), std::nullopt, {}, false, {}, {}});
            continue;
        }

        // A text edit.
        if (!stepOf.contains(file)) {
            auto read = readForWriting(file, absolute);
            if (!read) return std::unexpected(read.error());
            bool changedSinceIndexed = false;
            // A difference from the indexed hash is only noted in the step and refuses nothing. A
            // failed lookup, an unknown file or a row without a hash leaves the flag false.
            if (auto row = m_store->file(file.root, file.path); row && *row && (*row)->hash) {
                changedSinceIndexed = sha256(read->bytes) != *(*row)->hash;
            }
            stepOf[file] = steps.size();
            // `after` starts out equal to `before`, so a file whose edits change nothing can be
            // recognised at the end.
            steps.push_back(Step{
                file, absolute, where, read->bytes, read->bytes, {}, changedSinceIndexed, {}, {}});
            working.emplace(file, std::move(read->text));
        } else if (!working.contains(file)) {
            return std::unexpected(WriteRefusal::failed(
                QStringLiteral("A new file can't be edited in the same change.")));
        }
        TextFile& text = working.at(file);
        // This reference lasts only until the next step is added, so it is fetched anew for each
        // change.
        Step& step = steps[stepOf.at(file)];
        const std::vector<TaskFormat>& formats = root.config.tasks;

        // A placeholder: each branch below assigns its own result. Only the two item edits also
        // report a line.
        std::expected<QString, Refusal> edited = std::unexpected(Refusal::notApplicable({}));
        std::optional<qsizetype> line;
        if (const auto* item = std::get_if<FileChange::Item>(&change.kind)) {
            auto result = Mutator::apply(item->mutation, item->anchor, text.text, formats, *m_clock,
                                         m_calendar);
            if (!result) return std::unexpected(fromRefusal(file, result.error()));
            edited = result->text;
            line = result->line;
        } else if (const auto* onLine = std::get_if<FileChange::ItemOnLine>(&change.kind)) {
            auto result = Mutator::apply(onLine->mutation, onLine->line, file.path, text.text,
                                         formats, *m_clock, m_calendar);
            if (!result) return std::unexpected(fromRefusal(file, result.error()));
            edited = result->text;
            line = result->line;
        } else if (const auto* set = std::get_if<FileChange::SetFrontMatter>(&change.kind)) {
            edited = FrontMatterEditor::set(set->key, set->value, text.text);
        } else if (const auto* edit = std::get_if<FileChange::Edit>(&change.kind)) {
            // An edit without a function leaves the text as it is.
            edited = edit->function ? edit->function(text.text)
                                    : std::expected<QString, Refusal>(text.text);
        } else if (std::holds_alternative<FileChange::Publish>(change.kind)) {
            edited = FrontMatterEditor::publish(text.text);
        } else {
            // Reached by whatever kind the branches above don't name, so a new kind of change
            // needs its own branch or it would mark the file as a draft.
            edited = FrontMatterEditor::set(u"draft", u"true", text.text);
        }
        if (!edited) return std::unexpected(fromRefusal(file, edited.error()));
        std::optional<QByteArray> encoded = text.encoded(*edited);
        // The edit may have brought in a character that the file's encoding can't express.
        if (!encoded) return std::unexpected(WriteRefusal::unreadable(file));
        // Working text and step move forward together, so the next edit starts from the text whose
        // bytes the step holds.
        text.text = std::move(*edited);
        step.after = std::move(*encoded);
        if (line) step.lines.push_back(*line);
    }

    // Edits that cancel out, such as a value set and then set back, are dropped here. Creations
    // and removals stay even for an empty file, because an absent side differs from empty bytes,
    // so the folders attached to them are not lost.
    std::vector<Step> kept;
    for (Step& step : steps)
        if (step.after != step.before) kept.push_back(std::move(step));
    if (kept.empty())
        return std::unexpected(WriteRefusal::notApplicable(changes.front().file,
                                                           QStringLiteral("Nothing to change.")));
    return kept;
}

}  // namespace quorlen
