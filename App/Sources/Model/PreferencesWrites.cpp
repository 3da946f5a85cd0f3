// Assigning a setting: store it (observers hear of a change only), write its key every time,
// then run its effect and callback.
#include "Model/PreferenceKeys.h"
#include "Model/Preferences.h"

namespace quorlen {

// Sends the whole IndexSettings, rebuilt from the members, so a setter must store its new value
// before calling this or receivers get the old one. The signal goes out on each call, even when
// the assigned value equals the one already held.
void Preferences::indexSettingsWritten()
{
    emit indexSettingsChange(indexSettings());
}

// The effect runs last because applyAppearance() takes no argument: it hands m_appearance to the
// system hook, so the member must already hold the new value. Where no hook is installed the
// choice is still kept and written.
void Preferences::setAppearance(Appearance value)
{
    store(m_appearance, value, &Preferences::appearanceChanged, PreferenceKeys::appearance);
    PreferenceKeys::appearance.write(*m_settings, value);
    applyAppearance();
}

void Preferences::setDateStyle(FriendlyDate::Style value)
{
    store(m_dateStyle, value, &Preferences::dateStyleChanged, PreferenceKeys::dateStyle);
    PreferenceKeys::dateStyle.write(*m_settings, value);
}

void Preferences::setRelativeWithin(std::optional<int> value)
{
    store(m_relativeWithin, value, &Preferences::relativeWithinChanged,
          PreferenceKeys::relativeWithin);
    PreferenceKeys::relativeWithin.write(*m_settings, value);
}

// The engine gets the day count through indexSettings(), so an assignment must be announced as
// well as stored. setRelativeWithin() has no such step, since its value is not among those the
// engine is given.
void Preferences::setStaleDays(int value)
{
    store(m_staleDays, value, &Preferences::staleDaysChanged, PreferenceKeys::staleDays);
    PreferenceKeys::staleDays.write(*m_settings, value);
    indexSettingsWritten();
}

void Preferences::setSnoozeFor(SnoozeLength value)
{
    store(m_snoozeFor, value, &Preferences::snoozeForChanged, PreferenceKeys::snoozeFor);
    PreferenceKeys::snoozeFor.write(*m_settings, value);
}

void Preferences::setGlobalIgnores(const QStringList& value)
{
    store(m_globalIgnores, value, &Preferences::globalIgnoresChanged,
          PreferenceKeys::globalIgnores);
    PreferenceKeys::globalIgnores.write(*m_settings, value);
    indexSettingsWritten();
}

void Preferences::setHonourGitignore(bool value)
{
    store(m_honourGitignore, value, &Preferences::honourGitignoreChanged,
          PreferenceKeys::honourGitignore);
    PreferenceKeys::honourGitignore.write(*m_settings, value);
    indexSettingsWritten();
}

void Preferences::setWellKnownOff(const QSet<WellKnownFile>& value)
{
    store(m_wellKnownOff, value, &Preferences::wellKnownOffChanged, PreferenceKeys::wellKnownOff);
    PreferenceKeys::wellKnownOff.write(*m_settings, value);
    indexSettingsWritten();
}

// adoptSharedPreview() calls this with the older shared command filled in for each listed site
// that had none, and removes the shared key afterwards. Writing here, ahead of that removal, puts
// the command under its new key before the old one goes.
void Preferences::setPreviewCommands(const RootPathStrings& value)
{
    store(m_previewCommands, value, &Preferences::previewCommandsChanged,
          PreferenceKeys::previewCommands);
    PreferenceKeys::previewCommands.write(*m_settings, value);
}

void Preferences::setPreviewConfigsAsked(const QStringList& value)
{
    store(m_previewConfigsAsked, value, &Preferences::previewConfigsAskedChanged,
          PreferenceKeys::previewConfigsAsked);
    PreferenceKeys::previewConfigsAsked.write(*m_settings, value);
}

// Unlike the preview commands and new-post layouts, which have the same type, these fields are
// part of IndexSettings, so the engine must hear of an assignment.
void Preferences::setDraftNoteFields(const RootPathStrings& value)
{
    store(m_draftNoteFields, value, &Preferences::draftNoteFieldsChanged,
          PreferenceKeys::draftNoteFields);
    PreferenceKeys::draftNoteFields.write(*m_settings, value);
    indexSettingsWritten();
}

void Preferences::setNewPostLayouts(const RootPathStrings& value)
{
    store(m_newPostLayouts, value, &Preferences::newPostLayoutsChanged,
          PreferenceKeys::newPostLayouts);
    PreferenceKeys::newPostLayouts.write(*m_settings, value);
}

void Preferences::setPostsForSites(bool value)
{
    store(m_postsForSites, value, &Preferences::postsForSitesChanged,
          PreferenceKeys::postsForSites);
    PreferenceKeys::postsForSites.write(*m_settings, value);
}

void Preferences::setPreviewOpening(PreviewOpening value)
{
    store(m_previewOpening, value, &Preferences::previewOpeningChanged,
          PreferenceKeys::previewOpening);
    PreferenceKeys::previewOpening.write(*m_settings, value);
}

void Preferences::setSuggestProjects(bool value)
{
    store(m_suggestProjects, value, &Preferences::suggestProjectsChanged,
          PreferenceKeys::suggestProjects);
    PreferenceKeys::suggestProjects.write(*m_settings, value);
}

void Preferences::setMicrositesAreProjects(bool value)
{
    store(m_micrositesAreProjects, value, &Preferences::micrositesAreProjectsChanged,
          PreferenceKeys::micrositesAreProjects);
    PreferenceKeys::micrositesAreProjects.write(*m_settings, value);
    indexSettingsWritten();
}

// Writes no key itself. adoptSharedPreview() passes nullopt and then removes the key from the
// settings; with the value gone, a later call there returns at its first test and leaves the
// per-site commands alone.
void Preferences::setSharedHugoPreview(const std::optional<QString>& value)
{
    store(m_sharedHugoPreview, value, &Preferences::sharedHugoPreviewChanged,
          PreferenceKeys::sharedHugoPreview);
}

void Preferences::setNotSites(const QStringList& value)
{
    store(m_notSites, value, &Preferences::notSitesChanged, PreferenceKeys::notSites);
    PreferenceKeys::notSites.write(*m_settings, value);
    indexSettingsWritten();
}

void Preferences::setChangelogProjects(const QSet<RootPath>& value)
{
    store(m_changelogProjects, value, &Preferences::changelogProjectsChanged,
          PreferenceKeys::changelogProjects);
    PreferenceKeys::changelogProjects.write(*m_settings, value);
    indexSettingsWritten();
}

void Preferences::setOwnership(const RootPathFlags& value)
{
    store(m_ownership, value, &Preferences::ownershipChanged, PreferenceKeys::ownership);
    PreferenceKeys::ownership.write(*m_settings, value);
    indexSettingsWritten();
}

void Preferences::setObsidianHintDone(bool value)
{
    store(m_obsidianHintDone, value, &Preferences::obsidianHintDoneChanged,
          PreferenceKeys::obsidianHintDone);
    PreferenceKeys::obsidianHintDone.write(*m_settings, value);
}

// Two signals come of this: quietModeChanged through store(), for a value that differs, and
// quietModeChange on each call. Starting from false, setting true twice gives one of the first and
// two of the second, so a receiver of quietModeChange must cope with repeats.
void Preferences::setQuietMode(bool value)
{
    store(m_quietMode, value, &Preferences::quietModeChanged, PreferenceKeys::quietMode);
    PreferenceKeys::quietMode.write(*m_settings, value);
    emit quietModeChange(value);
}

void Preferences::setMenuBarDot(bool value)
{
    store(m_menuBarDot, value, &Preferences::menuBarDotChanged, PreferenceKeys::menuBarDot);
    PreferenceKeys::menuBarDot.write(*m_settings, value);
    emit menuBarDotChange(value);
}

void Preferences::setMenuBarIcon(MenuBarIcon value)
{
    // Taken before store() overwrites the member, as the test for hiding needs the look from
    // before the assignment. Going from monochrome to hidden writes monochrome under
    // menuBarIconShown. Assigning hidden again finds the old value already hidden and leaves the
    // remembered look alone, so checkMenuBarIcon() can still find it.
    const MenuBarIcon old = m_menuBarIcon;
    store(m_menuBarIcon, value, &Preferences::menuBarIconChanged, PreferenceKeys::menuBarIcon);
    PreferenceKeys::menuBarIcon.write(*m_settings, value);
    // Remember the look the icon had before it was hidden, so it can come back as it was.
    if (value == MenuBarIcon::hidden && old != MenuBarIcon::hidden)
        PreferenceKeys::menuBarIconShown.write(*m_settings, old);
    // A visible icon ends the came-back state. checkMenuBarIcon() depends on this: it sets the
    // icon first and raises the flag afterwards, since a flag raised first would be cleared here
    // at once.
    if (value != MenuBarIcon::hidden && m_iconCameBack) setIconCameBack(false);
    emit menuBarIconChange(value);
}

void Preferences::setIconCameBack(bool value)
{
    // No key is passed and nothing is written, so the flag is not kept between runs.
    store(m_iconCameBack, value, &Preferences::iconCameBackChanged);
}

void Preferences::setClearFinished(ClearFinished value)
{
    store(m_clearFinished, value, &Preferences::clearFinishedChanged,
          PreferenceKeys::clearFinished);
    PreferenceKeys::clearFinished.write(*m_settings, value);
}

// Shares the ClearFinished type with setClearFinished() but has a member and key of its own, so
// the two choices are kept apart.
void Preferences::setSquashCopies(ClearFinished value)
{
    store(m_squashCopies, value, &Preferences::squashCopiesChanged, PreferenceKeys::squashCopies);
    PreferenceKeys::squashCopies.write(*m_settings, value);
}

void Preferences::setHiddenTransforms(const ClipTransformSet& value)
{
    store(m_hiddenTransforms, value, &Preferences::hiddenTransformsChanged,
          PreferenceKeys::hiddenTransforms);
    PreferenceKeys::hiddenTransforms.write(*m_settings, value);
}

void Preferences::setUnindentByDefault(bool value)
{
    store(m_unindentByDefault, value, &Preferences::unindentByDefaultChanged,
          PreferenceKeys::unindentByDefault);
    PreferenceKeys::unindentByDefault.write(*m_settings, value);
}

void Preferences::setKeepImages(bool value)
{
    store(m_keepImages, value, &Preferences::keepImagesChanged, PreferenceKeys::keepImages);
    PreferenceKeys::keepImages.write(*m_settings, value);
}

void Preferences::setImageFolders(const RootPathStrings& value)
{
    store(m_imageFolders, value, &Preferences::imageFoldersChanged, PreferenceKeys::imageFolders);
    PreferenceKeys::imageFolders.write(*m_settings, value);
}

void Preferences::setKeepCopiesClosed(bool value)
{
    store(m_keepCopiesClosed, value, &Preferences::keepCopiesClosedChanged,
          PreferenceKeys::keepCopiesClosed);
    PreferenceKeys::keepCopiesClosed.write(*m_settings, value);
    // The signal carries no value, so a receiver has to read the setting back; it must therefore
    // stay after store().
    emit keepCopiesClosedChange();
}

void Preferences::setLatestCopyInToday(bool value)
{
    store(m_latestCopyInToday, value, &Preferences::latestCopyInTodayChanged,
          PreferenceKeys::latestCopyInToday);
    PreferenceKeys::latestCopyInToday.write(*m_settings, value);
}

void Preferences::setDraftInToday(bool value)
{
    store(m_draftInToday, value, &Preferences::draftInTodayChanged, PreferenceKeys::draftInToday);
    PreferenceKeys::draftInToday.write(*m_settings, value);
}

void Preferences::setUnindentMode(UnindentMode value)
{
    // Compared before the assignment, since afterwards the two would be equal on every call. Both
    // signals go out once the member holds the new mode, so a slot that reads it back gets that
    // one. An unchanged mode emits nothing but is still written below.
    const bool differs = m_unindentMode != value;
    m_unindentMode = value;
    if (differs) {
        emit unindentModeChanged();
        emit changed(PreferenceKeys::unindentMode.name());
    }
    PreferenceKeys::unindentMode.write(*m_settings, value);
}

void Preferences::setLinkParameters(const QStringList& value)
{
    store(m_linkParameters, value, &Preferences::linkParametersChanged,
          PreferenceKeys::linkParameters);
    PreferenceKeys::linkParameters.write(*m_settings, value);
}

void Preferences::setNewTasksFile(const QString& value)
{
    store(m_newTasksFile, value, &Preferences::newTasksFileChanged, PreferenceKeys::newTasksFile);
    PreferenceKeys::newTasksFile.write(*m_settings, value);
}

// Stored as typed too, but the engine is given referencesName(), the checked form. A typed
// "../refs.md" has a ".." piece, so the engine gets the default reference file instead.
void Preferences::setReferencesFile(const QString& value)
{
    store(m_referencesFile, value, &Preferences::referencesFileChanged,
          PreferenceKeys::referencesFile);
    PreferenceKeys::referencesFile.write(*m_settings, value);
    indexSettingsWritten();
}

void Preferences::setReferencesFolder(const std::optional<QString>& value)
{
    store(m_referencesFolder, value, &Preferences::referencesFolderChanged,
          PreferenceKeys::referencesFolder);
    PreferenceKeys::referencesFolder.write(*m_settings, value);
}

void Preferences::setCodeEditor(const std::optional<EditorSetting>& value)
{
    store(m_codeEditor, value, &Preferences::codeEditorChanged, PreferenceKeys::codeEditor);
    PreferenceKeys::codeEditor.write(*m_settings, value);
}

void Preferences::setMarkdownEditor(std::optional<Editor> value)
{
    store(m_markdownEditor, value, &Preferences::markdownEditorChanged,
          PreferenceKeys::markdownEditor);
    PreferenceKeys::markdownEditor.write(*m_settings, value);
}

void Preferences::setVaultMarkdownInObsidian(bool value)
{
    store(m_vaultMarkdownInObsidian, value, &Preferences::vaultMarkdownInObsidianChanged,
          PreferenceKeys::vaultMarkdownInObsidian);
    PreferenceKeys::vaultMarkdownInObsidian.write(*m_settings, value);
}

void Preferences::setProjectEditors(const EditorsByProject& value)
{
    store(m_projectEditors, value, &Preferences::projectEditorsChanged,
          PreferenceKeys::projectEditors);
    PreferenceKeys::projectEditors.write(*m_settings, value);
}

void Preferences::setFolderNames(const StringsByString& value)
{
    store(m_folderNames, value, &Preferences::folderNamesChanged, PreferenceKeys::folderNames);
    PreferenceKeys::folderNames.write(*m_settings, value);
    indexSettingsWritten();
}

void Preferences::setKeepInFront(KeepInFront value)
{
    store(m_keepInFront, value, &Preferences::keepInFrontChanged, PreferenceKeys::keepInFront);
    PreferenceKeys::keepInFront.write(*m_settings, value);
    // Sent whether or not the value differs, and without it: whoever acts on the signal reads the
    // setting, which store() has already updated.
    emit panelLevelChange();
}

void Preferences::setReopenWhereLeft(bool value)
{
    store(m_reopenWhereLeft, value, &Preferences::reopenWhereLeftChanged,
          PreferenceKeys::reopenWhereLeft);
    PreferenceKeys::reopenWhereLeft.write(*m_settings, value);
}

void Preferences::setDockToEdges(bool value)
{
    store(m_dockToEdges, value, &Preferences::dockToEdgesChanged, PreferenceKeys::dockToEdges);
    PreferenceKeys::dockToEdges.write(*m_settings, value);
    emit dockingChange();
}

void Preferences::setShowInDock(bool value)
{
    store(m_showInDock, value, &Preferences::showInDockChanged, PreferenceKeys::showInDock);
    PreferenceKeys::showInDock.write(*m_settings, value);
    emit showInDockChange(value);
    // Must follow store(), as hasOtherWayIn() reads m_showInDock. Turning the Dock icon off while
    // the menu-bar icon is hidden and no panel shortcut is set would leave no way in, so the
    // menu-bar icon is brought back here. With the Dock icon on, the check returns without
    // touching it.
    checkMenuBarIcon();
}

}  // namespace quorlen
