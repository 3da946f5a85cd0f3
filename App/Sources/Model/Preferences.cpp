/*
 * Loads the stored settings into typed members once, at construction, and converts three
 * enumerations to and from the words that stand for them. The constructor asks the system for the
 * login state, deletes retired keys and then calls read(), which goes through the key table with
 * one SettingsReader. Two settings fall back to an older key when their present one yields
 * nothing. The members filled here are what the getters return afterwards.
 */
#include "Model/Preferences.h"

#include "Model/JsonSettingsFormat.h"
#include "Model/PreferenceKeys.h"
#include "Model/SettingsReader.h"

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

// Removal runs before read(), so a key that read() still consults as an older form must not be
// listed in obsoleteKeys(): its value would be gone before it could be carried over.
Preferences::Preferences(std::unique_ptr<QSettings> settings, System system, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_system(std::move(system))
{
    // The login state comes from the system, not from the settings. An empty callback
    // short-circuits to false instead of being called, which would throw std::bad_function_call.
    m_launchAtLogin = m_system.loginItemEnabled && m_system.loginItemEnabled();
    for (const QString& key : obsoleteKeys()) m_settings->remove(key);
    read();
}

Preferences::~Preferences()
{
    // The body runs before the members are destroyed, so m_settings is still alive to write out
    // pending changes.
    m_settings->sync();
}

QString Preferences::defaultPath()
{
    // Qt derives this folder from the application's name, so that name must be set before the
    // call.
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
    // Reached only by a value outside the enumeration, such as one cast from an integer. With no
    // default case, compilers can warn when a new enumerator is left out of the switch.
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

// Compares with the output of toRaw, so the words are spelled in one place. The match is exact:
// "dark" gives Appearance::dark, "Dark" gives nullopt. A new enumerator must also be added to this
// list, and the compiler will not point that out.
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

// Assigns the members directly rather than through the setters, so loading emits no signals.
// m_launchAtLogin and m_iconCameBack are not touched here.
void Preferences::read()
{
    namespace K = PreferenceKeys;
    const SettingsReader reader(*m_settings);
    m_appearance = K::appearance.read(reader);
    m_dateStyle = K::dateStyle.read(reader);
    m_relativeWithin = K::relativeWithin.read(reader);
    m_staleDays = K::staleDays.read(reader);
    m_snoozeFor = K::snoozeFor.read(reader);
    m_globalIgnores = K::globalIgnores.read(reader);
    m_honourGitignore = K::honourGitignore.read(reader);
    m_wellKnownOff = K::wellKnownOff.read(reader);
    m_previewCommands = K::previewCommands.read(reader);
    m_previewConfigsAsked = K::previewConfigsAsked.read(reader);
    m_draftNoteFields = K::draftNoteFields.read(reader);
    m_newPostLayouts = K::newPostLayouts.read(reader);
    m_postsForSites = K::postsForSites.read(reader);
    // The present key wins whenever it yields a value. Otherwise the older on/off key is
    // translated: true becomes background, false becomes never. With neither, the key's own
    // default applies. The result is not stored here under the present key.
    if (const auto opening = K::previewOpening.find(reader))
        m_previewOpening = *opening;
    else if (const auto old = K::openPreviewInBrowser.find(reader))
        m_previewOpening = *old ? PreviewOpening::background : PreviewOpening::never;
    else
        m_previewOpening = K::previewOpening.fallback();
    m_suggestProjects = K::suggestProjects.read(reader);
    m_micrositesAreProjects = K::micrositesAreProjects.read(reader);
    m_sharedHugoPreview = K::sharedHugoPreview.read(reader);
    m_notSites = K::notSites.read(reader);
    m_changelogProjects = K::changelogProjects.read(reader);
    m_ownership = K::ownership.read(reader);
    m_quietMode = K::quietMode.read(reader);
    m_obsidianHintDone = K::obsidianHintDone.read(reader);
    m_menuBarDot = K::menuBarDot.read(reader);
    m_menuBarIcon = K::menuBarIcon.read(reader);
    m_clearFinished = K::clearFinished.read(reader);
    m_squashCopies = K::squashCopies.read(reader);
    m_hiddenTransforms = K::hiddenTransforms.read(reader);
    m_unindentByDefault = K::unindentByDefault.read(reader);
    m_keepImages = K::keepImages.read(reader);
    m_imageFolders = K::imageFolders.read(reader);
    m_keepCopiesClosed = K::keepCopiesClosed.read(reader);
    m_latestCopyInToday = K::latestCopyInToday.read(reader);
    m_draftInToday = K::draftInToday.read(reader);
    m_unindentMode = K::unindentMode.read(reader);
    m_linkParameters = K::linkParameters.read(reader);
    m_newTasksFile = K::newTasksFile.read(reader);
    m_referencesFile = K::referencesFile.read(reader);
    m_referencesFolder = K::referencesFolder.read(reader);
    m_codeEditor = K::codeEditor.read(reader);
    m_markdownEditor = K::markdownEditor.read(reader);
    m_vaultMarkdownInObsidian = K::vaultMarkdownInObsidian.read(reader);
    m_projectEditors = K::projectEditors.read(reader);
    m_folderNames = K::folderNames.read(reader);
    // The same three steps as for previewOpening, with keepInFrontFromOldSwitch translating the
    // older switch.
    if (const auto front = K::keepInFront.find(reader))
        m_keepInFront = *front;
    else if (const auto old = K::keepPanelInFront.find(reader))
        m_keepInFront = keepInFrontFromOldSwitch(*old);
    else
        m_keepInFront = K::keepInFront.fallback();
    m_reopenWhereLeft = K::reopenWhereLeft.read(reader);
    m_dockToEdges = K::dockToEdges.read(reader);
    m_showInDock = K::showInDock.read(reader);
}

}  // namespace quorlen
