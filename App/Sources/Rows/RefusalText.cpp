/*
 * Turns a refused write into the sentence shown to the user and the next steps it offers. make()
 * picks the wording by the refusal's kind, often through withFile(), which also sets the file to
 * open; notApplicable() sorts mutation sentences into silent, shown as they are, or logged and
 * replaced. For an unavailable folder, settingsHelp() works out from the path whether a removable
 * volume is simply not mounted. The callbacks for names, locations, logging and mounts may be
 * empty, and each has a fallback.
 */
#include "Rows/RefusalText.h"

#include "Config/ConfigEditError.h"

#include "Rows/RowsLog.h"

#include <QDir>
#include <QStorageInfo>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The last component of a relative path, as path functions take it: trailing slashes are no
// component of their own.
QString nameOf(const RootPath& file)
{
    // "notes/plan.md/" gives "plan.md", while a lone "/" stays as it is because the loop stops at
    // one character.
    QStringView path = file.path;
    while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0 || path.size() == 1) return path.toString();
    return path.mid(slash + 1).toString();
}

// Lets make() work the name out before it looks at the kind; no file gives an empty name.
QString nameOf(const std::optional<RootPath>& file)
{
    return file ? nameOf(*file) : QString();
}

void systemLog(const QString& line)
{
    // Streamed, never a format: the sentence and the path come from the user's files.
    qCWarning(lcRows).noquote() << line;
}

bool systemMounted(const QString& mountRoot)
{
    // QStorageInfo describes the volume that holds the path, so for a mount folder with nothing
    // mounted it reports the volume around it. Comparing the volume's root with the folder tells
    // the two apart: if /mnt/disk is just a folder on the root volume, the root is "/" and the
    // test fails.
    const QStorageInfo storage(mountRoot);
    return storage.isValid() && storage.isReady() &&
           QDir::cleanPath(storage.rootPath()) == QDir::cleanPath(mountRoot);
}

RefusalText withFile(QString message, const std::optional<RootPath>& file)
{
    RefusalText text;
    text.message = std::move(message);
    text.open = file;
    return text;
}

// Returns nothing when the file already has the change, the sentence itself when the row was out
// of date, and a general sentence for the rest, whose real wording goes to the log. None of these
// sets a file to open.
std::optional<RefusalText> notApplicable(const WriteRefusal& refusal,
                                         const RefusalText::System& system)
{
    const QString& sentence = refusal.message;
    if (sentence == u"Nothing to change."_s) return std::nullopt;
    // A settings-file edit's own sentence already says what happened, word for word.
    const bool stale = RefusalText::staleReasons().contains(sentence) ||
                       sentence == ConfigEditError::taskChanged().sentence() ||
                       (sentence.startsWith(u"Already #p"_s) && sentence.endsWith(u'.')) ||
                       sentence.startsWith(u"Its focus comes from its heading"_s);
    RefusalText text;
    if (stale) {
        text.message = sentence;
        return text;
    }
    // Used for the log line only; a refusal without a file logs an empty path.
    const QString path = refusal.file ? refusal.file->path : QString();
    const QString line = u"Refused on "_s + path + u": "_s + sentence;
    if (system.log)
        system.log(line);
    else
        systemLog(line);
    text.message = u"This item can't be changed that way."_s;
    return text;
}

}  // namespace

const QSet<QString>& RefusalText::staleReasons()
{
    // Matched whole and exactly, so a sentence reworded where it is produced has to be reworded
    // here too, or it is logged and replaced by the general one.
    static const QSet<QString> reasons{
        u"Already done."_s,
        u"Already open."_s,
        u"Already snoozed."_s,
        u"Already the focus."_s,
        u"Its priority comes from its heading."_s,
        u"Its heading is snoozed."_s,
        u"Complete the items under this heading one by one."_s,
    };
    return reasons;
}

std::optional<RootPath> RefusalText::file(const WriteRefusal& refusal)
{
    using Kind = WriteRefusal::Kind;
    // There is no default case, so a compiler can point out a kind that is added later and not
    // sorted here; the return after the switch covers values outside the enumeration.
    switch (refusal.kind) {
        case Kind::missing:
        case Kind::ambiguous:
        case Kind::notApplicable:
        case Kind::evicted:
        case Kind::unreadable:
        case Kind::exists:
        case Kind::changedDuringWrite:
        case Kind::changedSince:
        case Kind::failed:
        case Kind::halfWritten:
        case Kind::changedSinceRead:
            return refusal.file;
        case Kind::rootUnavailable:
        case Kind::interrupted:
        case Kind::readOnly:
        case Kind::nothingToUndo:
            return std::nullopt;
    }
    return std::nullopt;
}

bool RefusalText::settingsHelp(const QUrl& location,
                               const std::function<bool(const QString&)>& mounted)
{
    // cleanPath takes out ".." and doubled slashes first, so that they are not counted as
    // components below. A URL that is not a local file gives an empty path, which ends as true.
    const QString path = QDir::cleanPath(location.toLocalFile());
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    // Removable volumes are mounted in a folder of their own under one of these roots; the
    // number is how many components below "/" name the volume's mount folder.
    qsizetype depth = 0;
    if (path.startsWith(u'/')) {
        if (parts.size() >= 4 && parts[0] == u"run"_s && parts[1] == u"media"_s)
            depth = 4;  // /run/media/<user>/<volume>
        else if (parts.size() >= 3 && parts[0] == u"media"_s)
            depth = 3;  // /media/<user>/<volume>
        else if (parts.size() >= 2 && parts[0] == u"mnt"_s)
            depth = 2;  // /mnt/<volume>
    }
    // A path too short to name a volume ends here as well: /media/disk has two components where
    // three are needed.
    if (depth == 0) return true;
    // /media/u/disk/notes has depth 3 and gives /media/u/disk.
    const QString mountRoot = u"/"_s + parts.first(depth).join(u'/');
    // With the volume mounted, a missing volume cannot be why the folder is unavailable, so the
    // settings are offered.
    return mounted ? mounted(mountRoot) : systemMounted(mountRoot);
}

std::optional<RefusalText> RefusalText::make(const WriteRefusal& refusal, const RootName& rootName,
                                             const RootURL& rootURL)
{
    return make(refusal, rootName, rootURL, System{});
}

std::optional<RefusalText> RefusalText::make(const WriteRefusal& refusal, const RootName& rootName,
                                             const RootURL& rootURL, const System& system)
{
    using Kind = WriteRefusal::Kind;
    const QString name = nameOf(refusal.file);
    switch (refusal.kind) {
        case Kind::missing:
            return withFile(u"No longer in "_s + name + u". Nothing was changed."_s, refusal.file);
        case Kind::ambiguous: {
            RefusalText text = withFile(u"Matches "_s + QString::number(refusal.candidates.size()) +
                                            u" lines in "_s + name + u"."_s,
                                        refusal.file);
            // Carried along so that the user can pick a line; the number in the message is the
            // size of this same list.
            text.candidates = refusal.candidates;
            return text;
        }
        case Kind::notApplicable:
            return notApplicable(refusal, system);
        case Kind::evicted:
            return withFile(name + u" isn't downloaded. Nothing was changed."_s, refusal.file);
        case Kind::unreadable:
            return withFile(u"Can't change "_s + name +
                                u" without touching other text in it. Nothing was changed."_s,
                            refusal.file);
        case Kind::exists:
            // The path is given in full here, not just its last component.
            return withFile((refusal.file ? refusal.file->path : QString()) +
                                u" already exists. Nothing was created."_s,
                            refusal.file);
        // Offers nothing to open, although file() still names the file for this kind.
        case Kind::changedDuringWrite:
            return withFile(name + u" kept changing while saving. Nothing was changed."_s,
                            std::nullopt);
        case Kind::changedSince:
            return withFile(name +
                                u" was edited since. Undoing would lose that edit, so nothing "
                                u"was changed."_s,
                            refusal.file);
        case Kind::rootUnavailable: {
            // An empty callback and an id without a name end alike, in "Its folder".
            const std::optional<QString> folder = rootName ? rootName(refusal.root) : std::nullopt;
            RefusalText text;
            text.message =
                folder.value_or(u"Its folder"_s) + u" isn't available. Nothing was changed."_s;
            const std::optional<QUrl> location = rootURL ? rootURL(refusal.root) : std::nullopt;
            // Without a location the settings are not offered.
            text.openSettings = location && settingsHelp(*location, system.mounted);
            return text;
        }
        case Kind::interrupted: {
            // Only the first file is named, however many the refusal lists.
            const QString first =
                refusal.files.empty() ? u"A file"_s : nameOf(refusal.files.front());
            RefusalText text;
            text.message =
                u"Couldn't finish. "_s + first + u" changed while this was being written."_s;
            return text;
        }
        case Kind::readOnly: {
            RefusalText text;
            text.message = refusal.message;
            return text;
        }
        case Kind::failed: {
            RefusalText text =
                refusal.file ? withFile(u"Couldn't save "_s + name + u". Nothing was changed."_s,
                                        refusal.file)
                             : withFile(u"Couldn't save. Nothing was changed."_s, std::nullopt);
            // Kept apart from the message, so the sentence stays plain and the cause can be shown
            // beside it.
            text.detail = refusal.message;
            return text;
        }
        case Kind::halfWritten:
            return withFile(halfWrittenSentence(name), refusal.file);
        case Kind::changedSinceRead:
            return withFile(name + u" changed on disk while saving. Nothing was changed."_s,
                            refusal.file);
        case Kind::nothingToUndo:
            return std::nullopt;
    }
    return std::nullopt;
}

QString RefusalText::halfWrittenSentence(const QString& name)
{
    return name +
           u" may be half-written. Choose Restore Original or Keep File on its card, "_s
           u"then try again."_s;
}

}  // namespace quorlen
