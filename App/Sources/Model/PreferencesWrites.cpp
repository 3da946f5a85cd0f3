// Assigning a setting: store it (observers hear of a change only), write its key every time,
// then run its effect and callback.
#include "Model/Preferences.h"
#include "Model/SettingsValues.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

void writeData(QSettings& settings, const QString& key, const std::optional<QByteArray>& data)
{
    // An encoding that fails removes the key rather than leaving an older value behind.
    if (data)
        settings.setValue(key, QString::fromUtf8(*data));
    else
        settings.remove(key);
}

void writeOptional(QSettings& settings, const QString& key, const std::optional<QString>& value)
{
    if (value)
        settings.setValue(key, *value);
    else
        settings.remove(key);
}

template <class V, class Raw>
void writeMap(QSettings& settings, const QString& key, const QHash<QString, V>& map, Raw raw)
{
    QVariantMap stored;
    for (auto it = map.begin(); it != map.end(); ++it) stored.insert(it.key(), raw(it.value()));
    settings.setValue(key, stored);
}

}  // namespace

void Preferences::indexSettingsWritten()
{
    if (onIndexSettingsChange) onIndexSettingsChange(indexSettings());
}

void Preferences::setAppearance(Appearance value)
{
    store(m_appearance, value, &Preferences::appearanceChanged);
    m_settings->setValue(u"appearance"_s, toRaw(value));
    applyAppearance();
}

void Preferences::setDateStyle(FriendlyDate::Style value)
{
    store(m_dateStyle, value, &Preferences::dateStyleChanged);
    m_settings->setValue(u"dateStyle"_s, quorlen::toRaw(value));
}

void Preferences::setRelativeWithin(std::optional<int> value)
{
    store(m_relativeWithin, value, &Preferences::relativeWithinChanged);
    m_settings->setValue(u"relativeWithin"_s, qint64(value.value_or(0)));
}

void Preferences::setStaleDays(int value)
{
    store(m_staleDays, value, &Preferences::staleDaysChanged);
    m_settings->setValue(u"staleDays"_s, qint64(value));
    indexSettingsWritten();
}

void Preferences::setSnoozeFor(SnoozeLength value)
{
    store(m_snoozeFor, value, &Preferences::snoozeForChanged);
    m_settings->setValue(u"snoozeFor"_s, quorlen::toRaw(value));
}

void Preferences::setGlobalIgnores(const QStringList& value)
{
    store(m_globalIgnores, value, &Preferences::globalIgnoresChanged);
    m_settings->setValue(u"globalIgnores"_s, value);
    indexSettingsWritten();
}

void Preferences::setHonourGitignore(bool value)
{
    store(m_honourGitignore, value, &Preferences::honourGitignoreChanged);
    m_settings->setValue(u"honourGitignore"_s, value);
    indexSettingsWritten();
}

void Preferences::setWellKnownOff(const QSet<WellKnownFile>& value)
{
    store(m_wellKnownOff, value, &Preferences::wellKnownOffChanged);
    m_settings->setValue(u"wellKnownOff"_s, SettingsValues::rawList(value));
    indexSettingsWritten();
}

void Preferences::setPreviewCommands(const RootPathStrings& value)
{
    store(m_previewCommands, value, &Preferences::previewCommandsChanged);
    writeData(*m_settings, u"previewCommands"_s, SettingsValues::encode(value));
}

void Preferences::setPreviewConfigsAsked(const QStringList& value)
{
    store(m_previewConfigsAsked, value, &Preferences::previewConfigsAskedChanged);
    m_settings->setValue(u"previewConfigsAsked"_s, value);
}

void Preferences::setDraftNoteFields(const RootPathStrings& value)
{
    store(m_draftNoteFields, value, &Preferences::draftNoteFieldsChanged);
    writeData(*m_settings, u"draftNoteFields"_s, SettingsValues::encode(value));
    indexSettingsWritten();
}

void Preferences::setNewPostLayouts(const RootPathStrings& value)
{
    store(m_newPostLayouts, value, &Preferences::newPostLayoutsChanged);
    writeData(*m_settings, u"newPostLayouts"_s, SettingsValues::encode(value));
}

void Preferences::setPostsForSites(bool value)
{
    store(m_postsForSites, value, &Preferences::postsForSitesChanged);
    m_settings->setValue(u"postsForSites"_s, value);
}

void Preferences::setPreviewOpening(PreviewOpening value)
{
    store(m_previewOpening, value, &Preferences::previewOpeningChanged);
    m_settings->setValue(u"previewOpening"_s, toRaw(value));
}

void Preferences::setSuggestProjects(bool value)
{
    store(m_suggestProjects, value, &Preferences::suggestProjectsChanged);
    m_settings->setValue(u"suggestProjects"_s, value);
}

void Preferences::setMicrositesAreProjects(bool value)
{
    store(m_micrositesAreProjects, value, &Preferences::micrositesAreProjectsChanged);
    m_settings->setValue(u"micrositesAreProjects"_s, value);
    indexSettingsWritten();
}

void Preferences::setSharedHugoPreview(const std::optional<QString>& value)
{
    store(m_sharedHugoPreview, value, &Preferences::sharedHugoPreviewChanged);
}

void Preferences::setNotSites(const QStringList& value)
{
    store(m_notSites, value, &Preferences::notSitesChanged);
    m_settings->setValue(u"notSites"_s, value);
    indexSettingsWritten();
}

void Preferences::setChangelogProjects(const QSet<RootPath>& value)
{
    store(m_changelogProjects, value, &Preferences::changelogProjectsChanged);
    writeData(*m_settings, u"changelogProjects"_s, SettingsValues::encode(value));
    indexSettingsWritten();
}

void Preferences::setOwnership(const RootPathFlags& value)
{
    store(m_ownership, value, &Preferences::ownershipChanged);
    writeData(*m_settings, u"ownership"_s, SettingsValues::encode(value));
    indexSettingsWritten();
}

void Preferences::setObsidianHintDone(bool value)
{
    store(m_obsidianHintDone, value, &Preferences::obsidianHintDoneChanged);
    m_settings->setValue(u"obsidianHintDone"_s, value);
}

void Preferences::setQuietMode(bool value)
{
    store(m_quietMode, value, &Preferences::quietModeChanged);
    m_settings->setValue(u"quietMode"_s, value);
    if (onQuietModeChange) onQuietModeChange(value);
}

void Preferences::setMenuBarDot(bool value)
{
    store(m_menuBarDot, value, &Preferences::menuBarDotChanged);
    m_settings->setValue(u"menuBarDot"_s, value);
    if (onMenuBarDotChange) onMenuBarDotChange(value);
}

void Preferences::setMenuBarIcon(MenuBarIcon value)
{
    const MenuBarIcon old = m_menuBarIcon;
    store(m_menuBarIcon, value, &Preferences::menuBarIconChanged);
    m_settings->setValue(u"menuBarIcon"_s, toRaw(value));
    // Remember the look the icon had before it was hidden, so it can come back as it was.
    if (value == MenuBarIcon::hidden && old != MenuBarIcon::hidden)
        m_settings->setValue(u"menuBarIconShown"_s, toRaw(old));
    if (value != MenuBarIcon::hidden && m_iconCameBack) setIconCameBack(false);
    if (onMenuBarIconChange) onMenuBarIconChange(value);
}

void Preferences::setIconCameBack(bool value)
{
    store(m_iconCameBack, value, &Preferences::iconCameBackChanged);
}

void Preferences::setClearFinished(ClearFinished value)
{
    store(m_clearFinished, value, &Preferences::clearFinishedChanged);
    m_settings->setValue(u"clearFinished"_s, quorlen::toRaw(value));
}

void Preferences::setSquashCopies(ClearFinished value)
{
    store(m_squashCopies, value, &Preferences::squashCopiesChanged);
    m_settings->setValue(u"clipboard.squashCopies"_s, quorlen::toRaw(value));
}

void Preferences::setHiddenTransforms(const ClipTransformSet& value)
{
    store(m_hiddenTransforms, value, &Preferences::hiddenTransformsChanged);
    m_settings->setValue(u"clipboard.hiddenTransforms"_s, SettingsValues::rawList(value));
}

void Preferences::setUnindentByDefault(bool value)
{
    store(m_unindentByDefault, value, &Preferences::unindentByDefaultChanged);
    m_settings->setValue(u"clipboard.unindentByDefault"_s, value);
}

void Preferences::setKeepImages(bool value)
{
    store(m_keepImages, value, &Preferences::keepImagesChanged);
    m_settings->setValue(u"clipboard.keepImages"_s, value);
}

void Preferences::setImageFolders(const RootPathStrings& value)
{
    store(m_imageFolders, value, &Preferences::imageFoldersChanged);
    writeData(*m_settings, u"imageFolders"_s, SettingsValues::encode(value));
}

void Preferences::setKeepCopiesClosed(bool value)
{
    store(m_keepCopiesClosed, value, &Preferences::keepCopiesClosedChanged);
    m_settings->setValue(u"clipboard.keepCopiesClosed"_s, value);
    if (onKeepCopiesClosedChange) onKeepCopiesClosedChange();
}

void Preferences::setLatestCopyInToday(bool value)
{
    store(m_latestCopyInToday, value, &Preferences::latestCopyInTodayChanged);
    m_settings->setValue(u"clipboard.latestCopyInToday"_s, value);
}

void Preferences::setDraftInToday(bool value)
{
    store(m_draftInToday, value, &Preferences::draftInTodayChanged);
    m_settings->setValue(u"today.draftInProgress"_s, value);
}

void Preferences::setUnindentMode(UnindentMode value)
{
    const bool differs = m_unindentMode != value;
    m_unindentMode = value;
    if (differs) emit unindentModeChanged();
    m_settings->setValue(u"clipboard.unindentMode"_s, value.toRaw());
}

void Preferences::setLinkParameters(const QStringList& value)
{
    store(m_linkParameters, value, &Preferences::linkParametersChanged);
    m_settings->setValue(u"clipboard.linkParameters"_s, value);
}

void Preferences::setNewTasksFile(const QString& value)
{
    store(m_newTasksFile, value, &Preferences::newTasksFileChanged);
    m_settings->setValue(u"newTasksFile"_s, value);
}

void Preferences::setReferencesFile(const QString& value)
{
    store(m_referencesFile, value, &Preferences::referencesFileChanged);
    m_settings->setValue(u"referencesFile"_s, value);
    indexSettingsWritten();
}

void Preferences::setReferencesFolder(const std::optional<QString>& value)
{
    store(m_referencesFolder, value, &Preferences::referencesFolderChanged);
    writeOptional(*m_settings, u"clipboard.referencesFolder"_s, value);
}

void Preferences::setCodeEditor(const std::optional<EditorSetting>& value)
{
    store(m_codeEditor, value, &Preferences::codeEditorChanged);
    writeOptional(*m_settings, u"codeEditor"_s,
                  value ? std::optional<QString>(value->toRaw()) : std::nullopt);
}

void Preferences::setMarkdownEditor(std::optional<Editor> value)
{
    store(m_markdownEditor, value, &Preferences::markdownEditorChanged);
    writeOptional(*m_settings, u"markdownEditor"_s,
                  value ? std::optional<QString>(quorlen::toRaw(*value)) : std::nullopt);
}

void Preferences::setVaultMarkdownInObsidian(bool value)
{
    store(m_vaultMarkdownInObsidian, value, &Preferences::vaultMarkdownInObsidianChanged);
    m_settings->setValue(u"vaultMarkdownInObsidian"_s, value);
}

void Preferences::setProjectEditors(const EditorsByProject& value)
{
    store(m_projectEditors, value, &Preferences::projectEditorsChanged);
    writeMap(*m_settings, u"projectEditors"_s, value, [](Editor e) { return quorlen::toRaw(e); });
}

void Preferences::setFolderNames(const StringsByString& value)
{
    store(m_folderNames, value, &Preferences::folderNamesChanged);
    writeMap(*m_settings, u"folderNames"_s, value, [](const QString& s) { return s; });
    indexSettingsWritten();
}

void Preferences::setKeepInFront(KeepInFront value)
{
    store(m_keepInFront, value, &Preferences::keepInFrontChanged);
    m_settings->setValue(u"keepInFront"_s, quorlen::toRaw(value));
    if (onPanelLevelChange) onPanelLevelChange();
}

void Preferences::setReopenWhereLeft(bool value)
{
    store(m_reopenWhereLeft, value, &Preferences::reopenWhereLeftChanged);
    m_settings->setValue(u"panel.reopenWhereLeft"_s, value);
}

void Preferences::setDockToEdges(bool value)
{
    store(m_dockToEdges, value, &Preferences::dockToEdgesChanged);
    m_settings->setValue(u"dockToEdges"_s, value);
    if (onDockingChange) onDockingChange();
}

void Preferences::setShowInDock(bool value)
{
    store(m_showInDock, value, &Preferences::showInDockChanged);
    m_settings->setValue(u"showInDock"_s, value);
    if (onShowInDockChange) onShowInDockChange(value);
    checkMenuBarIcon();
}

}  // namespace quorlen
