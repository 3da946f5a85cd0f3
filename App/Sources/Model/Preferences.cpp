#include "Model/Preferences.h"

#include "Clipboard/LinkCleaner.h"
#include "Ignore/IgnoreRules.h"
#include "Model/JsonSettingsFormat.h"
#include "Model/SettingsReader.h"
#include "Model/SettingsValues.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The keys removed at every start: settings the application no longer has.
const QStringList& obsoleteKeys()
{
    static const QStringList keys{u"driftDays"_s, u"windowButtons"_s, u"panel.filterBarAtLaunch"_s,
                                  u"fewerAnimations"_s, u"clipboard.markdownStyles"_s};
    return keys;
}

}  // namespace

Preferences::Preferences(std::unique_ptr<QSettings> settings, System system, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_system(std::move(system))
{
    m_launchAtLogin = m_system.loginItemEnabled && m_system.loginItemEnabled();
    for (const QString& key : obsoleteKeys()) m_settings->remove(key);
    read();
}

Preferences::~Preferences()
{
    m_settings->sync();
}

QString Preferences::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           u"/settings.json"_s;
}

QString Preferences::toRaw(Appearance value)
{
    switch (value) {
        case Appearance::system:
            return u"system"_s;
        case Appearance::light:
            return u"light"_s;
        case Appearance::dark:
            return u"dark"_s;
    }
    return u"system"_s;
}

QString Preferences::toRaw(PreviewOpening value)
{
    switch (value) {
        case PreviewOpening::background:
            return u"background"_s;
        case PreviewOpening::front:
            return u"front"_s;
        case PreviewOpening::never:
            return u"never"_s;
    }
    return u"background"_s;
}

QString Preferences::toRaw(MenuBarIcon value)
{
    switch (value) {
        case MenuBarIcon::monochrome:
            return u"monochrome"_s;
        case MenuBarIcon::colour:
            return u"colour"_s;
        case MenuBarIcon::hidden:
            return u"hidden"_s;
    }
    return u"monochrome"_s;
}

std::optional<Preferences::Appearance> Preferences::appearanceFromRaw(QStringView raw)
{
    for (Appearance value : {Appearance::system, Appearance::light, Appearance::dark})
        if (raw == toRaw(value)) return value;
    return std::nullopt;
}

std::optional<Preferences::PreviewOpening> Preferences::previewOpeningFromRaw(QStringView raw)
{
    for (PreviewOpening value :
         {PreviewOpening::background, PreviewOpening::front, PreviewOpening::never})
        if (raw == toRaw(value)) return value;
    return std::nullopt;
}

std::optional<Preferences::MenuBarIcon> Preferences::menuBarIconFromRaw(QStringView raw)
{
    for (MenuBarIcon value : {MenuBarIcon::monochrome, MenuBarIcon::colour, MenuBarIcon::hidden})
        if (raw == toRaw(value)) return value;
    return std::nullopt;
}

void Preferences::read()
{
    const SettingsReader reader(*m_settings);
    const auto string = [&](const QString& key) { return reader.string(key); };
    const auto flag = [&](const QString& key, bool fallback) {
        return reader.boolean(key).value_or(fallback);
    };

    m_appearance =
        appearanceFromRaw(string(u"appearance"_s).value_or(QString())).value_or(Appearance::system);
    m_dateStyle = fromRaw<FriendlyDate::Style>(string(u"dateStyle"_s).value_or(QString()))
                      .value_or(FriendlyDate::Style::ordinal);
    if (const auto within = reader.integer(u"relativeWithin"_s))
        m_relativeWithin = *within > 0 ? std::optional<int>(30) : std::nullopt;
    else
        m_relativeWithin = 30;
    const auto stale = reader.integer(u"staleDays"_s);
    m_staleDays = stale && *stale >= INT_MIN && *stale <= INT_MAX ? int(*stale) : 30;
    m_snoozeFor = fromRaw<SnoozeLength>(string(u"snoozeFor"_s).value_or(QString()))
                      .value_or(SnoozeLength::oneDay);
    m_globalIgnores = reader.strings(u"globalIgnores"_s).value_or(IgnoreRules::defaultGlobal());
    m_honourGitignore = flag(u"honourGitignore"_s, true);
    m_wellKnownOff =
        SettingsValues::wellKnownFiles(reader.strings(u"wellKnownOff"_s).value_or(QStringList()));
    m_previewCommands = SettingsValues::rootPathStrings(reader.data(u"previewCommands"_s));
    m_previewConfigsAsked = reader.strings(u"previewConfigsAsked"_s).value_or(QStringList());
    m_draftNoteFields = SettingsValues::rootPathStrings(reader.data(u"draftNoteFields"_s));
    m_newPostLayouts = SettingsValues::rootPathStrings(reader.data(u"newPostLayouts"_s));
    m_postsForSites = flag(u"postsForSites"_s, true);
    if (const auto opening = previewOpeningFromRaw(string(u"previewOpening"_s).value_or(QString())))
        m_previewOpening = *opening;
    else if (const auto old = reader.boolean(u"openPreviewInBrowser"_s))
        m_previewOpening = *old ? PreviewOpening::background : PreviewOpening::never;
    else
        m_previewOpening = PreviewOpening::background;
    m_suggestProjects = flag(u"suggestProjects"_s, true);
    m_micrositesAreProjects = flag(u"micrositesAreProjects"_s, true);
    m_sharedHugoPreview = SettingsValues::sharedPreview(string(u"previewCommand"_s));
    m_notSites = reader.strings(u"notSites"_s).value_or(IndexSettings::defaultNotSites);
    m_changelogProjects = SettingsValues::rootPathSet(reader.data(u"changelogProjects"_s));
    m_ownership = SettingsValues::rootPathFlags(reader.data(u"ownership"_s));
    m_quietMode = flag(u"quietMode"_s, false);
    m_obsidianHintDone = flag(u"obsidianHintDone"_s, false);
    m_menuBarDot = flag(u"menuBarDot"_s, true);
    m_menuBarIcon = menuBarIconFromRaw(string(u"menuBarIcon"_s).value_or(QString()))
                        .value_or(MenuBarIcon::monochrome);
    m_clearFinished = clearFinishedFromSaved(string(u"clearFinished"_s).value_or(QString()))
                          .value_or(ClearFinished::fiveMinutes);
    m_squashCopies = clearFinishedFromSaved(string(u"clipboard.squashCopies"_s).value_or(QString()))
                         .value_or(ClearFinished::fiveMinutes);
    m_hiddenTransforms = SettingsValues::clipTransforms(
        reader.strings(u"clipboard.hiddenTransforms"_s).value_or(QStringList()));
    m_unindentByDefault = flag(u"clipboard.unindentByDefault"_s, true);
    m_keepImages = flag(u"clipboard.keepImages"_s, true);
    m_imageFolders = SettingsValues::rootPathStrings(reader.data(u"imageFolders"_s));
    m_keepCopiesClosed = flag(u"clipboard.keepCopiesClosed"_s, false);
    m_latestCopyInToday = flag(u"clipboard.latestCopyInToday"_s, true);
    m_draftInToday = flag(u"today.draftInProgress"_s, true);
    m_unindentMode = UnindentMode::fromRaw(string(u"clipboard.unindentMode"_s).value_or(QString()))
                         .value_or(UnindentMode::flush);
    m_linkParameters =
        reader.strings(u"clipboard.linkParameters"_s).value_or(LinkCleaner::defaults());
    m_newTasksFile = string(u"newTasksFile"_s).value_or(u"TODO.md"_s);
    m_referencesFile = string(u"referencesFile"_s).value_or(IndexSettings::defaultReferenceFile);
    m_referencesFolder = string(u"clipboard.referencesFolder"_s);
    if (const auto raw = string(u"codeEditor"_s)) m_codeEditor = EditorSetting::fromRaw(*raw);
    if (const auto raw = string(u"markdownEditor"_s)) m_markdownEditor = fromRaw<Editor>(*raw);
    m_vaultMarkdownInObsidian = flag(u"vaultMarkdownInObsidian"_s, true);
    for (const auto& [project, raw] :
         reader.stringMap(u"projectEditors"_s).value_or(StringsByString()).asKeyValueRange())
        if (const auto editor = fromRaw<Editor>(raw)) m_projectEditors.insert(project, *editor);
    m_folderNames = reader.stringMap(u"folderNames"_s).value_or(StringsByString());
    if (const auto front = keepInFrontFromRaw(string(u"keepInFront"_s).value_or(QString())))
        m_keepInFront = *front;
    else if (const auto old = reader.boolean(u"keepPanelInFront"_s))
        m_keepInFront = keepInFrontFromOldSwitch(*old);
    else
        m_keepInFront = KeepInFront::whenDocked;
    m_reopenWhereLeft = flag(u"panel.reopenWhereLeft"_s, false);
    m_dockToEdges = flag(u"dockToEdges"_s, true);
    m_showInDock = flag(u"showInDock"_s, true);
}

}  // namespace quorlen
