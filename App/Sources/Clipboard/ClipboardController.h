#pragma once

#include "Clipboard.h"
#include "Clipboard/AnswerDrop.h"
#include "Clipboard/ClipFormats.h"
#include "Clipboard/ClipImageStore.h"
#include "Clipboard/ClipKind.h"
#include "Clipboard/CopyHistory.h"
#include "Clipboard/ReferenceFile.h"
#include "Panel/PanelState.h"
#include "Rows/RefusalText.h"
#include "Sites/HugoSite.h"
#include "Sites/LearnedImageRules.h"
#include "Writer/FileChange.h"
#include "Writer/WriteRefusal.h"

#include "TimerSource.h"

#include <QFuture>
#include <QMenu>
#include <QMimeData>
#include <QObject>
#include <QSettings>
#include <QTimer>
#include <QUrl>

#include <expected>
#include <functional>
#include <optional>
#include <vector>

namespace quorlen {

class Clock;
class IndexSnapshot;
class SquashNotices;
namespace Platform {
class Clipboard;
}

// The owner of the clipboard history: watches the clipboard while the panel shows, reads each
// new copy into the history, squashes copies on schedule and undoes removals.
class ClipboardController final : public QObject {
    Q_OBJECT

public:
    using Entry = ClipboardEntry;
    struct Scope {
        QString name;
        RootPath place;
    };
    // A copy seen but not read because the system would ask first.
    struct Waiting {
        QString kind;
        int changeCount = 0;
        std::optional<RootPath> project;
        bool operator==(const Waiting&) const = default;
    };
    // What clicking a copy's text opens.
    struct OpenTarget {
        enum Kind { link, file };
        Kind kind = link;
        QUrl url;
        bool operator==(const OpenTarget&) const = default;
    };
    static constexpr int pollInterval = 500;  // milliseconds
    static constexpr std::chrono::milliseconds flashTime{1200};
    static constexpr qint64 imageLimit = 20971520;

    ClipboardController(Platform::Clipboard& clipboard, const Clock& clock, ClipImageStore store,
                        QObject* parent = nullptr);

    // Set by the panel.
    std::function<std::optional<RootPath>()> currentProject = [] { return std::nullopt; };
    std::function<std::vector<Scope>()> scopes = [] { return std::vector<Scope>(); };
    std::function<std::vector<Scope>()> sites = [] { return std::vector<Scope>(); };
    // The folder of a watched folder's root id; empty when unknown.
    std::function<QString(const QString&)> rootFolder = [](const QString&) { return QString(); };
    std::function<bool()> keepImages = [] { return true; };
    std::function<bool()> keepCopiesClosed = [] { return false; };
    std::function<ClearFinished()> schedule = [] { return ClearFinished::fiveMinutes; };
    // The settings a copy's analysis reads (unindenting, link parameters), asked at each read.
    std::function<ClipboardEntry::Inputs()> settings = [] {
        return ClipboardEntry::Inputs::forMedia();
    };
    QString home;
    Calendar calendar = Calendar::current();
    void setNotices(SquashNotices* notices) { m_notices = notices; }
    // Where the "Copied" flashes are timed; the event loop's timers until set.
    void setTimers(TimerSource& timers) { m_timers = &timers; }
    // The transforms the user hid from every copy.
    std::function<ClipTransformSet()> hiddenTransforms = [] { return ClipTransformSet(); };
    // How a copy's link, file or folder opens (the panel's opener); nothing until set.
    std::function<void(const QUrl&)> openLink = [](const QUrl&) {};
    std::function<void(const QUrl&)> openFile = [](const QUrl&) {};
    std::function<void(const QUrl&)> openFolder = [](const QUrl&) {};
    // Shows a copied file selected in the file manager; nothing until set.
    std::function<void(const QUrl&)> revealFile = [](const QUrl&) {};
    // The app's stored values: whether the access card was dismissed, and an agent map saved
    // by an earlier run, taken in once and forgotten.
    void setDefaults(QSettings* defaults);

    // Whether the user dismissed the card that explains clipboard access. Setting it always
    // stores it, so that a stored value lost meanwhile comes back.
    bool accessCardSeen() const { return m_accessCardSeen; }
    void setAccessCardSeen(bool seen);

    // The clipboard's access rule as the watch sees it now.
    Platform::Clipboard::Access access() const { return m_clipboard.access(); }
    // Opens the desktop's settings of clipboard access; nothing until set.
    std::function<void()> openPasteSettings = [] {};

    const std::vector<Entry>& entries() const { return m_history.entries; }
    const CopyHistory& history() const { return m_history; }
    const std::optional<Waiting>& waiting() const { return m_waiting; }
    std::optional<QUuid> expanded() const { return m_history.expanded; }
    void setExpanded(std::optional<QUuid> id);
    bool running() const { return m_timer.isActive(); }
    // The clipboard change whose types were last looked at; none before the first look.
    std::optional<int> lookedAt() const { return m_lookedAt; }
    const ClipImageStore& images() const { return m_store; }
    // The newest copy's words for a one-line summary; none for an empty history.
    std::optional<QString> latest() const;

    void start();
    void stop();
    // One look at the clipboard, as the timer makes it.
    void tick() { check(false); }
    // Reads the copy of the waiting row, the user's click on it, and opens the newest copy.
    void readWaiting();

    // Copying out. A copy goes out as one item of plain text, its HTML and RTF forms and the
    // folder of its project, marked as this app's own write so that the watch skips it.
    static std::unique_ptr<QMimeData> item(const QString& text,
                                           const std::optional<QString>& scope);
    void copy(const Entry& entry);
    // The paths of a file copy, one a line.
    void copyPath(const Entry& entry);
    QString result(const Entry& entry) const;
    std::optional<OpenTarget> openTarget(const Entry& entry) const;
    MarkdownStyle markdownStyle() const;
    void setMarkdownStyle(MarkdownStyle style);
    // The copy whose "Copied" state shows, for 1.2 seconds after it went out.
    std::optional<QUuid> copied() const { return m_copied; }
    std::optional<QUuid> pathCopied() const { return m_pathCopied; }

    // A copy's transform choices, as its chips and format menu change them; a copy no longer
    // in the history is left alone. Each change shows the copy's result again, not its
    // original text.
    void toggle(ClipTransform transform, const Entry& entry);
    void setFormat(ClipTransform format, const Entry& entry);
    void formatOff(const Entry& entry);
    // The format chip's menu: the offered formats (two or more), the Markdown styles while
    // Markdown is on, and "Off".
    std::unique_ptr<QMenu> formatMenu(const Entry& entry,
                                      const std::vector<ClipTransform>& offered);
    // Opens the copy's tile, or closes it when it is the open one.
    void toggleRow(const Entry& entry);
    const QSet<QUuid>& showsOriginal() const { return m_showsOriginal; }
    void setShowsOriginal(const QUuid& id, bool original);
    // Raised each time a Markdown style is chosen, so that every shown result redraws.
    int styleChanges() const { return m_styleChanges; }

    std::vector<Entry> entriesIn(const std::optional<RootPath>& scope) const;
    // The copies the tab lists: the scope's, of the show choice, holding every word of the
    // search in any order and case.
    std::vector<Entry> entriesIn(const std::optional<RootPath>& scope, PanelState::ClipShow show,
                                 const QString& search) const;
    void open(const OpenTarget& target) const;
    // A copied image in the desktop's default viewer.
    void openImage(const Entry& entry) const;
    void squash(const std::optional<RootPath>& scope);
    void remove(const QUuid& id);
    bool undo();
    void undo(const QSet<QUuid>& copies);

    // Taking copies into the user's files, each as one journalled library write. A copy with a
    // write on its way ignores further saves and adds until the write answers, so a quick
    // second click never writes the file twice.
    using Write = std::function<QFuture<std::expected<qint64, WriteRefusal>>(
        const QString& title, const std::vector<FileChange>& changes)>;
    Write performing;
    // The sentence a refused write shows on the copy's tile; none for refusals without one.
    std::function<std::optional<RefusalText>(const WriteRefusal&)> refusalText =
        [](const WriteRefusal& refusal) -> std::optional<RefusalText> {
        if (refusal.message.isEmpty()) return std::nullopt;
        return RefusalText{refusal.message, std::nullopt, refusal.file, false, {}};
    };
    std::function<QString()> referencesName = [] { return QStringLiteral("REFERENCE.md"); };
    std::optional<QUuid> capturing() const { return m_capturing; }
    std::optional<QUuid> saving() const { return m_saving; }
    const std::optional<std::pair<QUuid, RefusalText>>& refusal() const { return m_refusal; }
    bool writing(const QUuid& id) const { return m_writing.contains(id); }
    void startCapture(const Entry& entry);
    void startSave(const Entry& entry);
    // Cancel on the capture or save-as-reference card.
    void closeCapture();
    void closeSave();
    RootPath referenceFile(const RootPath& place) const;
    bool exists(const RootPath& file) const;
    // From the all-copies view with several folders open, the place's folder is remembered for
    // the next save.
    void save(const QString& title, const Entry& entry, const RootPath& place,
              bool allCopies = false);
    void add(const QString& text, bool idea, const RootPath& file, const Entry& entry);
    // The file last added to, kept across runs; none when never stored or unreadable.
    std::optional<RootPath> lastFile() const;
    std::optional<RootPath> planFile(const Entry& entry) const;

    // Deciding a triage item: the same choice again takes the decision back. Plan and Later
    // write the project's plan file first; the decision shows once the write succeeded, and
    // each one leaves an undo entry with the library.
    void sort(qsizetype index, TriageChoice choice, const Entry& entry);
    std::function<void(bool withWrite, std::function<void()> undo)> recordAppSide =
        [](bool, std::function<void()>) {};

    // Questions and answers on a copy. Answers go out on the clipboard or to the agent session
    // as an answer file, which is followed every 2 seconds until the session takes it.
    struct Sent {
        QString text;
        QString file;
        bool waiting = true;
        bool operator==(const Sent&) const = default;
    };
    // Where answer files are written and question events logged; neither until set.
    void setExchange(QString answersFolder, QString questionLog);
    static constexpr std::chrono::milliseconds takenPoll{2000};
    void toggleQA(const Entry& entry);
    void choose(const QString& choice, qsizetype question, const Entry& entry);
    void setNote(const QString& note, qsizetype question, const Entry& entry);
    void copyAnswers(const Entry& entry);
    bool canSendAnswers(const Entry& entry) const;
    QString sendTitle(const Entry& entry) const;
    void sendAnswers(const Entry& entry);
    const std::map<QUuid, Sent>& sentAnswers() const { return m_sentAnswers; }
    std::optional<QUuid> answersCopied() const { return m_answersCopied; }
    void unfold(qsizetype index, const Entry& entry);
    void setTriageNote(const QString& note, qsizetype index, const Entry& entry);
    // "<number>. <Plan|Later|Drop>[, note]" or "<number>. note" per item, one a line.
    static QString triageSummary(const Entry& entry);
    void copySummary(const Entry& entry);
    std::vector<Scope> fileUnderChoices() const { return scopes(); }
    void fileUnder(const RootPath& project, const Entry& entry);
    // The one note editor open in the whole tab: the copy and its question or item.
    using NoteEditor = std::pair<QUuid, qsizetype>;
    const std::optional<NoteEditor>& editingNote() const { return m_editingNote; }
    void setEditingNote(std::optional<NoteEditor> editor);
    using NoteAt = NoteEditor;

    // The image choices of a copy's image, or of its files' image.
    void toggleHalf(const Entry& entry);
    void toggleJPEG(const Entry& entry);

    // Handing a copy's media to a coding-agent session by path: the media is written into the
    // user's own copies' folder under plain names, off the main thread, and the paths written go
    // on the clipboard one a line. Copies a day old are deleted at each write.
    static bool offersCopyForClaude();
    std::function<QString()> claudeFolder;  // the user's folder under /tmp until set
    void copyForClaude(const Entry& entry);
    std::optional<QUuid> claudeCopied() const { return m_claudeCopied; }
    // The paths written, in order; none when the folder is not the user's own or nothing could
    // be written.
    static QStringList writeForClaude(const ClipMedia& media, const QDateTime& date,
                                      const QString& folder, const QDateTime& now);
    static void pruneClaudeCopies(const QString& folder, const QDateTime& now);
    // The image as it goes out with its effective choices, and its type.
    static std::optional<std::pair<QByteArray, QString>> rendered(const ClipImage& image);

    // The reference file's saved sections, their copying back, and where copies of the
    // all-copies view are saved.
    std::function<std::vector<QString>()> rootIds = [] { return std::vector<QString>(); };
    std::function<std::optional<QString>()> referencesFolder = [] {
        return std::optional<QString>();
    };
    std::function<void(const QString&)> setReferencesFolder = [](const QString&) {};
    std::optional<RootPath> allCopiesPlace() const;
    static bool isAgentMap(const ReferenceFile::Item& item);
    std::vector<ReferenceFile::Item> saved(const RootPath& place) const;
    void copy(const ReferenceFile::Item& item, const RootPath& place, bool allCopies);
    bool isCopied(const ReferenceFile::Item& item, const RootPath& place) const;
    // The folder's name, "/" and the path; the path alone for a folder no longer open.
    QString label(const RootPath& file) const;
    // The files Add as Item offers; the recent task files are worked out once per snapshot.
    std::function<std::shared_ptr<const IndexSnapshot>()> snapshot = [] {
        return std::shared_ptr<const IndexSnapshot>();
    };
    std::function<QString()> newTasksName = [] { return QStringLiteral("TODO.md"); };
    std::vector<RootPath> targetFiles(const std::optional<RootPath>& project) const;

    // Saving a copied image into a draft post of one of the user's sites.
    struct PostChoice {
        std::shared_ptr<const HugoSite> site;
        Post post;
        bool operator==(const PostChoice& other) const
        {
            return site->ref == other.site->ref && post == other.post;
        }
    };
    struct SavePlan {
        RootPath image;
        QString markdown;
        std::optional<RootPath> folderPost;  // where the post moves first, as a folder post
        QString rule;
        bool operator==(const SavePlan&) const = default;
    };
    struct ImageRule {
        QString rule;
        bool learned = false;  // a rule was learned from the site's posts
        bool setting = false;  // the user set a rule that is not blank
        bool bundles = false;  // a single-file post may become a folder post
        bool operator==(const ImageRule&) const = default;
    };
    // The image folder the user set for a site in Settings; none until set.
    std::function<std::optional<QString>(const RootPath& site)> imageFolder = [](const RootPath&) {
        return std::optional<QString>();
    };
    bool offersSaveToPost(const Entry& entry, const std::optional<RootPath>& scope) const;
    void startSaveToPost(const Entry& entry);
    std::optional<QUuid> savingToPost() const { return m_savingToPost; }
    void closeSaveToPost();
    // The drafts of the sites in scope, the focus post first, then newest change first.
    std::vector<PostChoice> postChoices(const std::optional<RootPath>& scope,
                                        const std::function<bool(const RootPath&)>& isFocus) const;
    // The learned part is read off the GUI thread: until it is known the site counts as
    // having learned nothing, and `imageRulesChanged` tells when it is.
    ImageRule imageRule(const HugoSite& site) const;
    static LearnedImageRules& learnedRules();
    QString suggestedName(const PostChoice& choice, const ClipImage& image, bool folderPost) const;
    std::optional<SavePlan> plan(const PostChoice& choice, const ClipImage& image,
                                 const QString& name, const QString& alt, bool folderPost) const;
    void saveToPost(const Entry& entry, const PostChoice& choice, const SavePlan& plan);

    std::optional<RootPath> placeNamed(const QString& name) const;
    std::optional<RootPath> placeAnnotated(const QString& text) const;

signals:
    void entriesChanged();
    void waitingChanged();
    void expandedChanged();
    void accessCardSeenChanged();
    void copiedChanged();
    void styleChanged();
    void savingChanged();
    void editingNoteChanged();
    void imageRulesChanged();

private:
    void check(bool force);
    void read(std::optional<std::optional<RootPath>> project);
    bool readFiles(std::optional<std::optional<RootPath>> project);
    std::optional<std::vector<ClipFormats::Run>> richRuns(const QStringList& types) const;
    void readImage(std::optional<std::optional<RootPath>> project, const QStringList& types);
    void add(Entry entry);
    void squashDue();
    void changed();
    void copyMedia(const Entry& entry);
    // Performs the change for the copy unless a write of it is already on its way; a success
    // closes the form, a refusal shows on the copy's tile.
    void write(const QUuid& id, const QString& title, FileChange change,
               std::optional<QUuid>& form);
    void decide(const QUuid& id, qsizetype index, std::optional<TriageChoice> choice,
                const std::optional<QString>& phase);
    Entry* stored(const QUuid& id);
    void showResult(const QUuid& id);
    // Puts the item on the clipboard and remembers its change as this app's own.
    void writeOwn(std::unique_ptr<QMimeData> data);
    void flash(std::optional<QUuid>& field, const QUuid& id);
    std::optional<QString> folderOf(const std::optional<RootPath>& place) const;
    std::optional<RootPath> holding(const QString& path, const std::vector<Scope>& in) const;
    // A copy's result and what it would open, for the choices and settings they were worked
    // out with: views redraw often, and a copy may hold megabytes.
    struct Worked {
        ClipTransformSet on;
        UnindentMode unindent = UnindentMode::common;
        MarkdownStyle::Value style = MarkdownStyle::standard;
        ClipTransformSet hidden;
        QStringList linkParameters;
        QString result;
        std::optional<OpenTarget> link;
        std::optional<QString> path;  // a file or folder it opens when one is there
    };
    const Worked& worked(const Entry& entry) const;
    std::optional<AnswerDrop> answerRecord(const Entry& entry) const;
    void followAnswers(const QUuid& id, const QString& file);
    std::unique_ptr<QMimeData> plainItem(const QString& text,
                                         const std::optional<RootPath>& project) const;

    Platform::Clipboard& m_clipboard;
    const Clock& m_clock;
    ClipImageStore m_store;
    SquashNotices* m_notices = nullptr;
    QSettings* m_defaults = nullptr;
    bool m_accessCardSeen = false;
    CopyHistory m_history;
    std::optional<Waiting> m_waiting;
    QTimer m_timer;
    int m_lastChange = 0;
    std::optional<int> m_lookedAt;  // the change count whose contents were last looked at
    std::optional<int> m_ownChange;
    EventLoopTimers m_eventLoopTimers;
    TimerSource* m_timers = &m_eventLoopTimers;
    // The flashes' timers, each with whether it has run.
    std::vector<std::pair<std::shared_ptr<bool>, std::unique_ptr<TimerSource::Pending>>> m_flashes;
    std::optional<QUuid> m_copied;
    std::optional<QUuid> m_pathCopied;
    QSet<QUuid> m_showsOriginal;
    int m_styleChanges = 0;
    std::optional<QUuid> m_capturing;
    std::optional<QUuid> m_saving;
    std::optional<std::pair<QUuid, RefusalText>> m_refusal;
    QSet<QUuid> m_writing;
    std::optional<QString> m_answersFolder;
    std::optional<QString> m_questionLog;
    std::map<QUuid, Sent> m_sentAnswers;
    std::map<QString, std::unique_ptr<TimerSource::Pending>> m_polls;  // by answer file
    std::optional<QUuid> m_answersCopied;
    std::optional<NoteEditor> m_editingNote;
    std::optional<QUuid> m_claudeCopied;
    std::optional<QString> m_copiedSaved;
    std::unique_ptr<TimerSource::Pending> m_savedFlash;
    struct Parsed {
        QDateTime date;
        std::vector<ReferenceFile::Item> items;
    };
    mutable std::map<RootPath, Parsed> m_savedCache;
    struct Recent {
        std::weak_ptr<const IndexSnapshot> of;
        std::vector<RootPath> files;
    };
    mutable Recent m_recent;
    mutable QHash<QUuid, Worked> m_worked;
    std::optional<QUuid> m_savingToPost;
    // The drafts of one snapshot and scope, newest first, so that every tile's redraw asks
    // nothing of the sites again.
    struct Drafts {
        std::weak_ptr<const IndexSnapshot> of;
        std::optional<RootPath> scope;
        std::vector<PostChoice> choices;
    };
    mutable std::vector<Drafts> m_drafts;
    mutable QSet<QString> m_learning;  // sites whose rule is being read off the thread
    const std::vector<PostChoice>& drafts(const std::optional<RootPath>& scope) const;
    void writeChanges(const QUuid& id, const QString& title, std::vector<FileChange> changes,
                      std::function<void()> written);
};

}  // namespace quorlen
