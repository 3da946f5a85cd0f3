/*
 * Writes a sample task file into a watched folder, remembers it in the settings, judges whether it
 * is finished, and moves it to the Trash. add() creates the file through the library and records
 * folder, name and text only once the write has succeeded. isEdited() later compares the file on
 * disk with that recorded text, and remove() uses the answer to decide whether to ask before it
 * calls trash(). Writing and trashing finish later, in handlers that update the state through the
 * setters, which save it and, for most values, signal the change. A library has to be set before
 * the tour can be added or removed.
 */
#include "Welcome/Tour.h"

#include "Model/Library.h"
#include "Model/OffThread.h"
#include "Model/Reply.h"
#include "Rows/RefusalText.h"
#include "Snapshot/IndexSnapshot.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

Q_LOGGING_CATEGORY(tourLog, "quorlen.tour")

const QString folderKey = u"tour.folder"_s;
const QString fileKey = u"tour.file"_s;
const QString keptKey = u"tour.kept"_s;
const QString textKey = u"tour.text"_s;

// Returns none for a missing setting, for text that is not a JSON object, and for an object where
// root or path is not a string. A damaged setting thus reads as no tour, not as a half-filled
// path.
std::optional<RootPath> decodeFolder(const QVariant& stored)
{
    if (!stored.isValid()) return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(stored.toString().toUtf8());
    if (!document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    if (!object.value(u"root"_s).isString() || !object.value(u"path"_s).isString())
        return std::nullopt;
    return RootPath{object.value(u"root"_s).toString(), object.value(u"path"_s).toString()};
}

// Root and path share one setting as compact JSON, so they are stored and removed together.
QString encodeFolder(const RootPath& folder)
{
    const QJsonObject object{{u"root"_s, folder.root}, {u"path"_s, folder.path}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

}  // namespace

QUrl Tour::setupHelp()
{
    return QUrl(u"https://quorlen.app/help/setup/"_s);
}

// Restores the state straight into the members, not through the setters, so loading neither
// signals nor writes back. Without settings the tour starts empty and lives in memory only.
Tour::Tour(std::unique_ptr<QSettings> defaults, System system, QObject* parent)
    : QObject(parent), m_defaults(std::move(defaults)), m_system(std::move(system))
{
    if (!m_defaults) return;
    m_folder = decodeFolder(m_defaults->value(folderKey));
    m_name = m_defaults->value(fileKey, u"TODO.md"_s).toString();
    m_kept = m_defaults->value(keptKey, false).toBool();
    // Asking contains() first keeps an empty recorded text apart from none at all, which
    // isEdited() treats differently.
    if (m_defaults->contains(textKey)) m_written = m_defaults->value(textKey).toString();
}

Tour::~Tour() = default;

// The setting is written even when the value is the same, but the signal goes out only on a real
// change, after the member holds the new value. setName() and setKept() work the same way.
void Tour::setFolder(std::optional<RootPath> folder)
{
    if (m_defaults) {
        if (folder)
            m_defaults->setValue(folderKey, encodeFolder(*folder));
        else
            m_defaults->remove(folderKey);
    }
    if (m_folder == folder) return;
    m_folder = std::move(folder);
    emit folderChanged();
}

void Tour::setName(QString name)
{
    if (m_defaults) m_defaults->setValue(fileKey, name);
    if (m_name == name) return;
    m_name = std::move(name);
    emit nameChanged();
}

void Tour::setKept(bool kept)
{
    if (m_defaults) m_defaults->setValue(keptKey, kept);
    if (m_kept == kept) return;
    m_kept = kept;
    emit keptChanged();
}

// Has no signal, unlike the other setters; the recorded text is there for isEdited() to compare
// with.
void Tour::setWritten(std::optional<QString> written)
{
    if (m_defaults) {
        if (written)
            m_defaults->setValue(textKey, *written);
        else
            m_defaults->remove(textKey);
    }
    m_written = std::move(written);
}

// Kept in memory only, so a failed removal is forgotten when the app restarts.
void Tour::setRemoveProblem(std::optional<QString> problem)
{
    if (m_removeProblem == problem) return;
    m_removeProblem = std::move(problem);
    emit removeProblemChanged();
}

// The folder's path is relative to its root: "Notes/Quorlen Tour" and "Tour.md" give
// "Notes/Quorlen Tour/Tour.md" under the same root.
std::optional<RootPath> Tour::file() const
{
    if (!m_folder) return std::nullopt;
    return RootPath{m_folder->root, m_folder->path + u'/' + m_name};
}

bool Tour::isTour(const RootPath& path) const
{
    return m_folder && *m_folder == path;
}

bool Tour::isDone(const IndexSnapshot& snapshot, const QDateTime& moment,
                  const Calendar& calendar) const
{
    const auto tourFile = file();
    if (!tourFile) return false;
    // Each run holds one file's items, so only the tour file's run is looked into.
    int counted = 0;
    for (const SnapshotItems::Run& run : snapshot.items().itemRuns()) {
        if (run->empty()) continue;
        // The first item tells which file the run belongs to, so other files' runs are skipped
        // without walking through them.
        const IndexedItem& first = run->front();
        if (first.root != tourFile->root || first.item.path != tourFile->path) continue;
        for (const IndexedItem& indexed : *run) {
            const Item& item = indexed.item;
            if (indexed.root != tourFile->root || item.path != tourFile->path) continue;
            // Other kinds of item and tagged headings neither count as tasks nor keep the tour
            // open.
            if (item.kind != ItemKind::todo || item.source.kind == ItemSource::Kind::taggedHeading)
                continue;
            ++counted;
            if (!item.isDone() && !item.isSnoozed(moment, calendar)) return false;
        }
    }
    // Without this check a file with no tasks would pass as done. Two ticked tasks and one snoozed
    // give 3 and true; a single open, unsnoozed one has already returned false above.
    return counted > 0;
}

bool Tour::isDone(const IndexSnapshot& snapshot) const
{
    return isDone(snapshot, QDateTime::currentDateTimeUtc(), Calendar::current());
}

// The hugo flag matters only together with sites, where it picks the heading. add() both writes
// and records this text.
QString Tour::text(bool sites, bool hugo)
{
    QStringList lines{u"# Quorlen tour"_s,
                      QString(),
                      u"Everything here is plain text in a Markdown file. Act on these lines in"_s,
                      u"the panel and watch this file change: each tick, priority and snooze is"_s,
                      u"written right here, where any editor sees it. Tick every box and"_s,
                      u"Quorlen offers to remove this tour."_s,
                      QString(),
                      u"### Try these #todo"_s,
                      QString(),
                      u"- [ ] Click the → above to see this file"_s,
                      u"- [ ] Tick this box in the panel"_s,
                      u"- [ ] Click this one, then give it p1"_s,
                      u"- [ ] Click this one, then Focus"_s,
                      u"- [ ] Click this one, then Snooze; search still finds it"_s,
                      QString(),
                      u"A thought on any line can be an #idea."_s,
                      QString(),
                      u"~~A struck-through line counts as done #todo~~"_s,
                      QString(),
                      u"Tags in code, like `#todo`, are never items."_s};
    if (sites)
        lines << QString() << (hugo ? u"### Your Hugo site #todo"_s : u"### Your site #todo"_s)
              << QString() << u"- [ ] On Posts, press ▶ on a site to preview it"_s
              << u"- [ ] Press + on it to start a draft post"_s;
    return lines.join(u'\n') + u'\n';
}

QFuture<std::optional<QString>> Tour::add(const QString& root, const QString& inside, bool sites,
                                          bool hugo)
{
    using Answer = std::optional<QString>;
    if (!m_library) return Reply<Answer>::ready(u"The index isn't open."_s);
    // With inside "Notes" this gives "Notes/Quorlen Tour"; an empty one gives just "Quorlen Tour",
    // with no leading slash.
    const QString folderPath = inside.isEmpty() ? folderName : inside + u'/' + folderName;
    const QString written = text(sites, hugo);
    const RootPath target{root, folderPath + u'/' + fileName};
    Reply<Answer> reply;
    // The handler runs later and uses this pointer, not m_library, so the library must still exist
    // when the answer arrives.
    Library* library = m_library;
    OffThread::answered(
        library->performing(u"Add Tour"_s, {FileChange(target, FileChange::Create{written})}), this,
        [this, reply, root, folderPath, written,
         library](const std::expected<qint64, WriteRefusal>& result) {
            // On a refusal the handler answers and returns before the setters, so an earlier
            // tour's state stays as it was. The lookup turns a root's id into its display name for
            // the sentence, and gives none for an id that is not among the roots.
            if (!result) {
                const auto text = RefusalText::make(
                    result.error(), [library](const QString& id) -> std::optional<QString> {
                        for (const auto& known : library->roots())
                            if (known.info.id == id) return library->name(known);
                        return std::nullopt;
                    });
                reply(text ? text->message : u"Couldn't add the tour."_s);
                return;
            }
            setFolder(RootPath{root, folderPath});
            setName(fileName);
            // The same string that went into the file, so a fresh tour compares as unedited.
            setWritten(written);
            // Clears the mark that trash() leaves after removing an earlier tour. The answer comes
            // last, when the new state is in place.
            setKept(false);
            library->promote(RootPath{root, folderPath}, true);
            reply(std::nullopt);
        });
    return reply.future();
}

QStringList Tour::lines(const QString& text)
{
    static const QRegularExpression box(u"\\[[xX ]\\]"_s);
    static const QRegularExpression tag(u"(^|\\s)#[\\w-]+"_s,
                                        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression blanks(u"\\s+"_s,
                                           QRegularExpression::UseUnicodePropertiesOption);
    QStringList kept;
    for (QString piece : text.split(u'\n', Qt::SkipEmptyParts)) {
        piece.replace(box, u"[ ]"_s);
        piece.remove(tag);
        piece.remove(u"~~"_s);
        const QString joined = piece.split(blanks, Qt::SkipEmptyParts).join(u' ');
        if (!joined.isEmpty()) kept << joined;
    }
    return kept;
}

// Leans towards true: once the folder can be located, whatever cannot be checked counts as edited,
// which makes remove() ask first.
bool Tour::isEdited() const
{
    if (!m_library || !m_folder) return false;
    const auto base = m_library->url(m_folder->root);
    if (!base) return false;
    const QDir folder(QDir::cleanPath(base->toLocalFile() + u'/' + m_folder->path));
    // Hidden and system entries are listed too, so a hidden file the user put there is noticed.
    QStringList entries =
        folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // What file managers leave behind to remember a folder's view is no edit.
    entries.removeAll(u".DS_Store"_s);
    entries.removeAll(u".directory"_s);
    // The folder must hold exactly the one file under its recorded name; an extra entry, a renamed
    // file or a missing folder counts as an edit.
    if (entries != QStringList{m_name}) return true;
    QFile file(folder.filePath(m_name));
    if (!file.open(QIODevice::ReadOnly)) return true;
    if (!m_written) return true;
    return lines(QString::fromUtf8(file.readAll())) != lines(*m_written);
}

void Tour::remove(bool asking)
{
    if (!m_library || !m_folder) return;
    const bool edited = isEdited();
    if (edited || asking) {
        const QString informative =
            (edited ? u"Something in it was edited or added since the tour was written. "_s
                    : QString()) +
            u"Its folder, "_s + folderName + u", moves to the Trash. Ctrl+Z brings it back."_s;
        // With nobody to ask, an edited tour stays where it is.
        if (!m_system.confirm) return;
        // The answer may come after the tour object is gone, hence the guarded pointer in place of
        // this.
        m_system.confirm(informative, [self = QPointer<Tour>(this)](bool remove) {
            if (self && remove) self->trash();
        });
        return;
    }
    trash();
}

void Tour::trash()
{
    // Checked again because the answer to the question can come long after remove() made the same
    // check.
    if (!m_library || !m_folder) return;
    // Clearing the old problem first also means that a second failure with the same text signals
    // again; setRemoveProblem() would otherwise see no change.
    setRemoveProblem(std::nullopt);
    OffThread::answered(m_library->trash(*m_folder), this,
                        [this](const std::optional<QString>& problem) {
                            if (!problem) {
                                // Success sets the kept mark and leaves the folder, name and text
                                // recorded; the next add() replaces them.
                                setKept(true);
                                return;
                            }
                            const QString line = u"Remove Tour: "_s + *problem;
                            if (m_system.log)
                                m_system.log(line);
                            else
                                qCWarning(tourLog).noquote() << line;
                            if (m_system.beep) m_system.beep();
                            setRemoveProblem(*problem);
                        });
}

}  // namespace quorlen
