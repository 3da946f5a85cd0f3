#pragma once

#include "Clipboard/ClipTransform.h"
#include "Clipboard/UnindentMode.h"
#include "Model/EditorSetting.h"
#include "Model/FriendlyDate.h"
#include "Model/KeepInFront.h"
#include "Model/PreferenceKey.h"
#include "Model/WellKnownFile.h"
#include "Open/Editor.h"
#include "Paths/RootPath.h"
#include "Store/IndexSettings.h"
#include "TaskList/ClearFinished.h"
#include "TaskList/SnoozeLength.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace quorlen {

// Every user setting of the application as a typed property. All keys are read once, when the
// store is made; assigning a property writes its key at once (also when the value did not
// change), notifies observers only when the value changed (its own signal, then `changed` with
// its key), and then runs the property's effect and callback. A setting is also reached by its
// key of the key table (`value`, `set`), as settings panes bind their controls. Lives on the
// interface thread.
class Preferences final : public QObject {
    Q_OBJECT
    Q_PROPERTY(Appearance appearance READ appearance WRITE setAppearance NOTIFY appearanceChanged)
    Q_PROPERTY(
        FriendlyDate::Style dateStyle READ dateStyle WRITE setDateStyle NOTIFY dateStyleChanged)
    Q_PROPERTY(std::optional<int> relativeWithin READ relativeWithin WRITE setRelativeWithin NOTIFY
                   relativeWithinChanged)
    Q_PROPERTY(int staleDays READ staleDays WRITE setStaleDays NOTIFY staleDaysChanged)
    Q_PROPERTY(SnoozeLength snoozeFor READ snoozeFor WRITE setSnoozeFor NOTIFY snoozeForChanged)
    Q_PROPERTY(QStringList globalIgnores READ globalIgnores WRITE setGlobalIgnores NOTIFY
                   globalIgnoresChanged)
    Q_PROPERTY(bool honourGitignore READ honourGitignore WRITE setHonourGitignore NOTIFY
                   honourGitignoreChanged)
    Q_PROPERTY(QSet<WellKnownFile> wellKnownOff READ wellKnownOff WRITE setWellKnownOff NOTIFY
                   wellKnownOffChanged)
    Q_PROPERTY(RootPathStrings previewCommands READ previewCommands WRITE setPreviewCommands NOTIFY
                   previewCommandsChanged)
    Q_PROPERTY(QStringList previewConfigsAsked READ previewConfigsAsked WRITE setPreviewConfigsAsked
                   NOTIFY previewConfigsAskedChanged)
    Q_PROPERTY(RootPathStrings draftNoteFields READ draftNoteFields WRITE setDraftNoteFields NOTIFY
                   draftNoteFieldsChanged)
    Q_PROPERTY(RootPathStrings newPostLayouts READ newPostLayouts WRITE setNewPostLayouts NOTIFY
                   newPostLayoutsChanged)
    Q_PROPERTY(
        bool postsForSites READ postsForSites WRITE setPostsForSites NOTIFY postsForSitesChanged)
    Q_PROPERTY(PreviewOpening previewOpening READ previewOpening WRITE setPreviewOpening NOTIFY
                   previewOpeningChanged)
    Q_PROPERTY(bool suggestProjects READ suggestProjects WRITE setSuggestProjects NOTIFY
                   suggestProjectsChanged)
    Q_PROPERTY(bool micrositesAreProjects READ micrositesAreProjects WRITE setMicrositesAreProjects
                   NOTIFY micrositesAreProjectsChanged)
    Q_PROPERTY(std::optional<QString> sharedHugoPreview READ sharedHugoPreview WRITE
                   setSharedHugoPreview NOTIFY sharedHugoPreviewChanged)
    Q_PROPERTY(QStringList notSites READ notSites WRITE setNotSites NOTIFY notSitesChanged)
    Q_PROPERTY(QSet<RootPath> changelogProjects READ changelogProjects WRITE setChangelogProjects
                   NOTIFY changelogProjectsChanged)
    Q_PROPERTY(RootPathFlags ownership READ ownership WRITE setOwnership NOTIFY ownershipChanged)
    Q_PROPERTY(bool quietMode READ quietMode WRITE setQuietMode NOTIFY quietModeChanged)
    Q_PROPERTY(bool menuBarDot READ menuBarDot WRITE setMenuBarDot NOTIFY menuBarDotChanged)
    Q_PROPERTY(
        MenuBarIcon menuBarIcon READ menuBarIcon WRITE setMenuBarIcon NOTIFY menuBarIconChanged)
    Q_PROPERTY(bool iconCameBack READ iconCameBack WRITE setIconCameBack NOTIFY iconCameBackChanged)
    Q_PROPERTY(ClearFinished clearFinished READ clearFinished WRITE setClearFinished NOTIFY
                   clearFinishedChanged)
    Q_PROPERTY(ClearFinished squashCopies READ squashCopies WRITE setSquashCopies NOTIFY
                   squashCopiesChanged)
    Q_PROPERTY(ClipTransformSet hiddenTransforms READ hiddenTransforms WRITE setHiddenTransforms
                   NOTIFY hiddenTransformsChanged)
    Q_PROPERTY(bool unindentByDefault READ unindentByDefault WRITE setUnindentByDefault NOTIFY
                   unindentByDefaultChanged)
    Q_PROPERTY(bool keepImages READ keepImages WRITE setKeepImages NOTIFY keepImagesChanged)
    Q_PROPERTY(RootPathStrings imageFolders READ imageFolders WRITE setImageFolders NOTIFY
                   imageFoldersChanged)
    Q_PROPERTY(bool keepCopiesClosed READ keepCopiesClosed WRITE setKeepCopiesClosed NOTIFY
                   keepCopiesClosedChanged)
    Q_PROPERTY(bool latestCopyInToday READ latestCopyInToday WRITE setLatestCopyInToday NOTIFY
                   latestCopyInTodayChanged)
    Q_PROPERTY(bool draftInToday READ draftInToday WRITE setDraftInToday NOTIFY draftInTodayChanged)
    Q_PROPERTY(UnindentMode unindentMode READ unindentMode WRITE setUnindentMode NOTIFY
                   unindentModeChanged)
    Q_PROPERTY(QStringList linkParameters READ linkParameters WRITE setLinkParameters NOTIFY
                   linkParametersChanged)
    Q_PROPERTY(
        QString newTasksFile READ newTasksFile WRITE setNewTasksFile NOTIFY newTasksFileChanged)
    Q_PROPERTY(QString referencesFile READ referencesFile WRITE setReferencesFile NOTIFY
                   referencesFileChanged)
    Q_PROPERTY(std::optional<QString> referencesFolder READ referencesFolder WRITE
                   setReferencesFolder NOTIFY referencesFolderChanged)
    Q_PROPERTY(std::optional<EditorSetting> codeEditor READ codeEditor WRITE setCodeEditor NOTIFY
                   codeEditorChanged)
    Q_PROPERTY(std::optional<Editor> markdownEditor READ markdownEditor WRITE setMarkdownEditor
                   NOTIFY markdownEditorChanged)
    Q_PROPERTY(bool vaultMarkdownInObsidian READ vaultMarkdownInObsidian WRITE
                   setVaultMarkdownInObsidian NOTIFY vaultMarkdownInObsidianChanged)
    Q_PROPERTY(bool obsidianHintDone READ obsidianHintDone WRITE setObsidianHintDone NOTIFY
                   obsidianHintDoneChanged)
    Q_PROPERTY(EditorsByProject projectEditors READ projectEditors WRITE setProjectEditors NOTIFY
                   projectEditorsChanged)
    Q_PROPERTY(
        StringsByString folderNames READ folderNames WRITE setFolderNames NOTIFY folderNamesChanged)
    Q_PROPERTY(bool launchAtLogin READ launchAtLogin NOTIFY launchAtLoginChanged)
    Q_PROPERTY(
        KeepInFront keepInFront READ keepInFront WRITE setKeepInFront NOTIFY keepInFrontChanged)
    Q_PROPERTY(bool reopenWhereLeft READ reopenWhereLeft WRITE setReopenWhereLeft NOTIFY
                   reopenWhereLeftChanged)
    Q_PROPERTY(bool dockToEdges READ dockToEdges WRITE setDockToEdges NOTIFY dockToEdgesChanged)
    Q_PROPERTY(bool showInDock READ showInDock WRITE setShowInDock NOTIFY showInDockChanged)

public:
    enum class Appearance { system, light, dark };
    Q_ENUM(Appearance)
    enum class PreviewOpening { background, front, never };
    Q_ENUM(PreviewOpening)
    enum class MenuBarIcon { monochrome, colour, hidden };
    Q_ENUM(MenuBarIcon)

    using RootPathStrings = QHash<RootPath, QString>;
    using RootPathFlags = QHash<RootPath, bool>;
    using EditorsByProject = QHash<QString, Editor>;
    using StringsByString = QHash<QString, QString>;

    // What the store needs of the system and of the shell; every member may be left empty.
    struct System {
        // Whether the application is registered to start at login.
        std::function<bool()> loginItemEnabled = {};
        // Registers (true) or unregisters (false) the application; an error text on failure.
        std::function<std::expected<void, QString>(bool)> setLoginItem = {};
        // Whether the panel can be shown from a global shortcut.
        std::function<bool()> panelShortcutSet = {};
        // Applies the appearance to the running application.
        std::function<void(Appearance)> applyAppearance = {};
        // Where failures are logged ("Launch at login: ...").
        std::function<void(const QString&)> log = {};
    };

    // The store over `settings` (taken over), read at once.
    Preferences(std::unique_ptr<QSettings> settings, System system, QObject* parent = nullptr);
    ~Preferences() override;

    // The login item as the system keeps it (an autostart entry for this program); the shell
    // adds the rest.
    static System standardSystem();

    // The application's settings file (in the JSON settings format) in the user's configuration
    // folder.
    static QString defaultPath();

    static QString toRaw(Appearance value);
    static QString toRaw(PreviewOpening value);
    static QString toRaw(MenuBarIcon value);
    static std::optional<Appearance> appearanceFromRaw(QStringView raw);
    static std::optional<PreviewOpening> previewOpeningFromRaw(QStringView raw);
    static std::optional<MenuBarIcon> menuBarIconFromRaw(QStringView raw);

    // A setting by its key of the key table, read and assigned as through its property.
    template <class T>
    T value(const PreferenceKey<T>& key) const
    {
        return key.access.get(*this);
    }
    template <class T>
    void set(const PreferenceKey<T>& key, const std::type_identity_t<T>& value)
    {
        key.access.set(*this, value);
    }

    Appearance appearance() const { return m_appearance; }
    void setAppearance(Appearance value);
    FriendlyDate::Style dateStyle() const { return m_dateStyle; }
    void setDateStyle(FriendlyDate::Style value);
    std::optional<int> relativeWithin() const { return m_relativeWithin; }
    void setRelativeWithin(std::optional<int> value);
    int staleDays() const { return m_staleDays; }
    void setStaleDays(int value);
    SnoozeLength snoozeFor() const { return m_snoozeFor; }
    void setSnoozeFor(SnoozeLength value);
    QStringList globalIgnores() const { return m_globalIgnores; }
    void setGlobalIgnores(const QStringList& value);
    bool honourGitignore() const { return m_honourGitignore; }
    void setHonourGitignore(bool value);
    QSet<WellKnownFile> wellKnownOff() const { return m_wellKnownOff; }
    void setWellKnownOff(const QSet<WellKnownFile>& value);
    RootPathStrings previewCommands() const { return m_previewCommands; }
    void setPreviewCommands(const RootPathStrings& value);
    QStringList previewConfigsAsked() const { return m_previewConfigsAsked; }
    void setPreviewConfigsAsked(const QStringList& value);
    RootPathStrings draftNoteFields() const { return m_draftNoteFields; }
    void setDraftNoteFields(const RootPathStrings& value);
    RootPathStrings newPostLayouts() const { return m_newPostLayouts; }
    void setNewPostLayouts(const RootPathStrings& value);
    bool postsForSites() const { return m_postsForSites; }
    void setPostsForSites(bool value);
    PreviewOpening previewOpening() const { return m_previewOpening; }
    void setPreviewOpening(PreviewOpening value);
    bool suggestProjects() const { return m_suggestProjects; }
    void setSuggestProjects(bool value);
    bool micrositesAreProjects() const { return m_micrositesAreProjects; }
    void setMicrositesAreProjects(bool value);
    std::optional<QString> sharedHugoPreview() const { return m_sharedHugoPreview; }
    void setSharedHugoPreview(const std::optional<QString>& value);
    QStringList notSites() const { return m_notSites; }
    void setNotSites(const QStringList& value);
    QSet<RootPath> changelogProjects() const { return m_changelogProjects; }
    void setChangelogProjects(const QSet<RootPath>& value);
    RootPathFlags ownership() const { return m_ownership; }
    void setOwnership(const RootPathFlags& value);
    bool quietMode() const { return m_quietMode; }
    void setQuietMode(bool value);
    bool menuBarDot() const { return m_menuBarDot; }
    void setMenuBarDot(bool value);
    MenuBarIcon menuBarIcon() const { return m_menuBarIcon; }
    void setMenuBarIcon(MenuBarIcon value);
    bool iconCameBack() const { return m_iconCameBack; }
    void setIconCameBack(bool value);
    ClearFinished clearFinished() const { return m_clearFinished; }
    void setClearFinished(ClearFinished value);
    ClearFinished squashCopies() const { return m_squashCopies; }
    void setSquashCopies(ClearFinished value);
    ClipTransformSet hiddenTransforms() const { return m_hiddenTransforms; }
    void setHiddenTransforms(const ClipTransformSet& value);
    bool unindentByDefault() const { return m_unindentByDefault; }
    void setUnindentByDefault(bool value);
    bool keepImages() const { return m_keepImages; }
    void setKeepImages(bool value);
    RootPathStrings imageFolders() const { return m_imageFolders; }
    void setImageFolders(const RootPathStrings& value);
    bool keepCopiesClosed() const { return m_keepCopiesClosed; }
    void setKeepCopiesClosed(bool value);
    bool latestCopyInToday() const { return m_latestCopyInToday; }
    void setLatestCopyInToday(bool value);
    bool draftInToday() const { return m_draftInToday; }
    void setDraftInToday(bool value);
    UnindentMode unindentMode() const { return m_unindentMode; }
    void setUnindentMode(UnindentMode value);
    QStringList linkParameters() const { return m_linkParameters; }
    void setLinkParameters(const QStringList& value);
    QString newTasksFile() const { return m_newTasksFile; }
    void setNewTasksFile(const QString& value);
    QString referencesFile() const { return m_referencesFile; }
    void setReferencesFile(const QString& value);
    std::optional<QString> referencesFolder() const { return m_referencesFolder; }
    void setReferencesFolder(const std::optional<QString>& value);
    std::optional<EditorSetting> codeEditor() const { return m_codeEditor; }
    void setCodeEditor(const std::optional<EditorSetting>& value);
    std::optional<Editor> markdownEditor() const { return m_markdownEditor; }
    void setMarkdownEditor(std::optional<Editor> value);
    bool vaultMarkdownInObsidian() const { return m_vaultMarkdownInObsidian; }
    void setVaultMarkdownInObsidian(bool value);
    bool obsidianHintDone() const { return m_obsidianHintDone; }
    void setObsidianHintDone(bool value);
    EditorsByProject projectEditors() const { return m_projectEditors; }
    void setProjectEditors(const EditorsByProject& value);
    StringsByString folderNames() const { return m_folderNames; }
    void setFolderNames(const StringsByString& value);
    bool launchAtLogin() const { return m_launchAtLogin; }
    KeepInFront keepInFront() const { return m_keepInFront; }
    void setKeepInFront(KeepInFront value);
    bool reopenWhereLeft() const { return m_reopenWhereLeft; }
    void setReopenWhereLeft(bool value);
    bool dockToEdges() const { return m_dockToEdges; }
    void setDockToEdges(bool value);
    bool showInDock() const { return m_showInDock; }
    void setShowInDock(bool value);

    // The engine's settings, built from the eleven index keys.
    IndexSettings indexSettings() const;
    // The file new tasks go to, and the reference file: the typed names when usable.
    QString newTasksName() const;
    QString referencesName() const;
    // Whether the panel can be reached without the menu-bar icon.
    bool hasOtherWayIn() const;
    void applyAppearance();
    // Brings a hidden menu-bar icon back when there is no other way in.
    void checkMenuBarIcon();
    void setLaunchAtLogin(bool on);
    // Hands the older shared preview command to the sites that have none of their own.
    void adoptSharedPreview(const std::vector<RootPath>& sites);

    // A typed file name when it is usable, else `fallback`: trimmed of white space at both
    // ends; refused when empty, absolute, holding a control character, or with an empty, "."
    // or ".." piece.
    static QString sanitisedName(const QString& typed, const QString& fallback);

signals:
    void appearanceChanged();
    void dateStyleChanged();
    void relativeWithinChanged();
    void staleDaysChanged();
    void snoozeForChanged();
    void globalIgnoresChanged();
    void honourGitignoreChanged();
    void wellKnownOffChanged();
    void previewCommandsChanged();
    void previewConfigsAskedChanged();
    void draftNoteFieldsChanged();
    void newPostLayoutsChanged();
    void postsForSitesChanged();
    void previewOpeningChanged();
    void suggestProjectsChanged();
    void micrositesAreProjectsChanged();
    void sharedHugoPreviewChanged();
    void notSitesChanged();
    void changelogProjectsChanged();
    void ownershipChanged();
    void quietModeChanged();
    void menuBarDotChanged();
    void menuBarIconChanged();
    void iconCameBackChanged();
    void clearFinishedChanged();
    void squashCopiesChanged();
    void hiddenTransformsChanged();
    void unindentByDefaultChanged();
    void keepImagesChanged();
    void imageFoldersChanged();
    void keepCopiesClosedChanged();
    void latestCopyInTodayChanged();
    void draftInTodayChanged();
    void unindentModeChanged();
    void linkParametersChanged();
    void newTasksFileChanged();
    void referencesFileChanged();
    void referencesFolderChanged();
    void codeEditorChanged();
    void markdownEditorChanged();
    void vaultMarkdownInObsidianChanged();
    void obsidianHintDoneChanged();
    void projectEditorsChanged();
    void folderNamesChanged();
    void launchAtLoginChanged();
    void keepInFrontChanged();
    void reopenWhereLeftChanged();
    void dockToEdgesChanged();
    void showInDockChanged();

    // A setting of the key table changed its value (not on an assignment of the value it
    // held), after the setting's own signal; `key` as the settings file spells it.
    void changed(const QString& key);

    // Emitted after the write of their settings on every assignment, changed or not (the
    // `...Changed` signals above tell only of changes).
    void indexSettingsChange(const IndexSettings& settings);
    void panelLevelChange();
    void dockingChange();
    void showInDockChange(bool on);
    void quietModeChange(bool on);
    void menuBarDotChange(bool on);
    void menuBarIconChange(MenuBarIcon icon);
    void keepCopiesClosedChange();

private:
    void read();
    // Stores `value`; emits `fieldChanged`, then `changed` with the key, only when it differs
    // from the value held. The form without a key is for the values no key stores.
    template <class T>
    void store(T& field, const T& value, void (Preferences::*fieldChanged)(),
               const PreferenceKey<T>& key);
    template <class T>
    void store(T& field, const T& value, void (Preferences::*fieldChanged)());
    void indexSettingsWritten();

    std::unique_ptr<QSettings> m_settings;
    System m_system;

    // The stored settings; their defaults are in the key table, read at construction.
    Appearance m_appearance{};
    FriendlyDate::Style m_dateStyle{};
    std::optional<int> m_relativeWithin{};
    int m_staleDays{};
    SnoozeLength m_snoozeFor{};
    QStringList m_globalIgnores;
    bool m_honourGitignore{};
    QSet<WellKnownFile> m_wellKnownOff;
    RootPathStrings m_previewCommands;
    QStringList m_previewConfigsAsked;
    RootPathStrings m_draftNoteFields;
    RootPathStrings m_newPostLayouts;
    bool m_postsForSites{};
    PreviewOpening m_previewOpening{};
    bool m_suggestProjects{};
    bool m_micrositesAreProjects{};
    std::optional<QString> m_sharedHugoPreview;
    QStringList m_notSites;
    QSet<RootPath> m_changelogProjects;
    RootPathFlags m_ownership;
    bool m_quietMode{};
    bool m_menuBarDot{};
    MenuBarIcon m_menuBarIcon{};
    bool m_iconCameBack = false;
    ClearFinished m_clearFinished{};
    ClearFinished m_squashCopies{};
    ClipTransformSet m_hiddenTransforms;
    bool m_unindentByDefault{};
    bool m_keepImages{};
    RootPathStrings m_imageFolders;
    bool m_keepCopiesClosed{};
    bool m_latestCopyInToday{};
    bool m_draftInToday{};
    UnindentMode m_unindentMode{};
    QStringList m_linkParameters;
    QString m_newTasksFile;
    QString m_referencesFile;
    std::optional<QString> m_referencesFolder;
    std::optional<EditorSetting> m_codeEditor;
    std::optional<Editor> m_markdownEditor;
    bool m_vaultMarkdownInObsidian{};
    bool m_obsidianHintDone{};
    EditorsByProject m_projectEditors;
    StringsByString m_folderNames;
    bool m_launchAtLogin = false;
    KeepInFront m_keepInFront{};
    bool m_reopenWhereLeft{};
    bool m_dockToEdges{};
    bool m_showInDock{};
};

template <class T>
inline void Preferences::store(T& field, const T& value, void (Preferences::*fieldChanged)(),
                               const PreferenceKey<T>& key)
{
    const bool differs = !(field == value);
    field = value;
    if (!differs) return;
    emit(this->*fieldChanged)();
    emit changed(key.name());
}

template <class T>
inline void Preferences::store(T& field, const T& value, void (Preferences::*fieldChanged)())
{
    const bool differs = !(field == value);
    field = value;
    if (differs) emit(this->*fieldChanged)();
}

}  // namespace quorlen
