#pragma once

#include "Clipboard/LinkCleaner.h"
#include "Ignore/IgnoreRules.h"
#include "Model/PreferenceCodecs.h"
#include "Model/PreferenceKey.h"
#include "Model/Preferences.h"
#include "Model/SettingsValues.h"

#include <climits>

// Every key of the settings store, each with its default and its codec: the one place a key
// is spelled. Read at launch and written by the setters of `Preferences`.
namespace quorlen::PreferenceKeys {

using P = Preferences;
namespace C = PreferenceCodecs;

// Codecs of one key only.
inline constexpr PreferenceCodec<std::optional<int>> relativeWithinCodec{
    // Any positive number turns the relative dates on, for 30 days; zero or less turns them off.
    [](const SettingsReader& reader, const QString& key) -> std::optional<std::optional<int>> {
        const auto within = reader.integer(key);
        if (!within) return std::nullopt;
        return std::optional<std::optional<int>>(
            std::in_place, *within > 0 ? std::optional<int>(30) : std::nullopt);
    },
    [](QSettings& settings, const QString& key, const std::optional<int>& value) {
        settings.setValue(key, qint64(value.value_or(0)));
    }};
inline constexpr PreferenceCodec<int> daysCodec{
    [](const SettingsReader& reader, const QString& key) -> std::optional<int> {
        const auto days = reader.integer(key);
        if (!days || *days < INT_MIN || *days > INT_MAX) return std::nullopt;
        return int(*days);
    },
    [](QSettings& settings, const QString& key, const int& value) {
        settings.setValue(key, qint64(value));
    }};
inline constexpr PreferenceCodec<ClearFinished> clearFinishedCodec{
    [](const SettingsReader& reader, const QString& key) -> std::optional<ClearFinished> {
        const auto stored = reader.string(key);
        return stored ? clearFinishedFromSaved(*stored) : std::nullopt;
    },
    [](QSettings& settings, const QString& key, const ClearFinished& value) {
        settings.setValue(key, quorlen::toRaw(value));
    }};
inline constexpr PreferenceCodec<UnindentMode> unindentModeCodec{
    [](const SettingsReader& reader, const QString& key) -> std::optional<UnindentMode> {
        const auto stored = reader.string(key);
        return stored ? UnindentMode::fromRaw(*stored) : std::nullopt;
    },
    [](QSettings& settings, const QString& key, const UnindentMode& value) {
        settings.setValue(key, value.toRaw());
    }};
// The older shared preview command, kept only when it is one the user chose; never written.
inline constexpr PreferenceCodec<std::optional<QString>> sharedPreviewCodec{
    [](const SettingsReader& reader, const QString& key) -> std::optional<std::optional<QString>> {
        return std::optional<std::optional<QString>>(
            std::in_place, SettingsValues::sharedPreview(reader.string(key)));
    },
    [](QSettings&, const QString&, const std::optional<QString>&) {}};

template <class E>
inline constexpr auto rawEnum = C::raw<E, quorlen::toRaw, quorlen::fromRaw<E>>;

// clang-format off
// key, default, codec
inline const PreferenceKey<P::Appearance> appearance{u"appearance", [] { return P::Appearance::system; }, C::raw<P::Appearance, P::toRaw, P::appearanceFromRaw>};
inline const PreferenceKey<FriendlyDate::Style> dateStyle{u"dateStyle", [] { return FriendlyDate::Style::ordinal; }, rawEnum<FriendlyDate::Style>};
inline const PreferenceKey<std::optional<int>> relativeWithin{u"relativeWithin", [] { return std::optional<int>(30); }, relativeWithinCodec};
inline const PreferenceKey<int> staleDays{u"staleDays", [] { return 30; }, daysCodec};
inline const PreferenceKey<SnoozeLength> snoozeFor{u"snoozeFor", [] { return SnoozeLength::oneDay; }, rawEnum<SnoozeLength>};
inline const PreferenceKey<QStringList> globalIgnores{u"globalIgnores", [] { return IgnoreRules::defaultGlobal(); }, C::texts};
inline const PreferenceKey<bool> honourGitignore{u"honourGitignore", [] { return true; }, C::boolean};
inline const PreferenceKey<QSet<WellKnownFile>> wellKnownOff{u"wellKnownOff", [] { return QSet<WellKnownFile>(); }, C::wellKnownFiles};
inline const PreferenceKey<P::RootPathStrings> previewCommands{u"previewCommands", [] { return P::RootPathStrings(); }, C::rootPathTexts};
inline const PreferenceKey<QStringList> previewConfigsAsked{u"previewConfigsAsked", [] { return QStringList(); }, C::texts};
inline const PreferenceKey<P::RootPathStrings> draftNoteFields{u"draftNoteFields", [] { return P::RootPathStrings(); }, C::rootPathTexts};
inline const PreferenceKey<P::RootPathStrings> newPostLayouts{u"newPostLayouts", [] { return P::RootPathStrings(); }, C::rootPathTexts};
inline const PreferenceKey<bool> postsForSites{u"postsForSites", [] { return true; }, C::boolean};
inline const PreferenceKey<P::PreviewOpening> previewOpening{u"previewOpening", [] { return P::PreviewOpening::background; }, C::raw<P::PreviewOpening, P::toRaw, P::previewOpeningFromRaw>};
inline const PreferenceKey<bool> suggestProjects{u"suggestProjects", [] { return true; }, C::boolean};
inline const PreferenceKey<bool> micrositesAreProjects{u"micrositesAreProjects", [] { return true; }, C::boolean};
inline const PreferenceKey<std::optional<QString>> sharedHugoPreview{u"previewCommand", [] { return std::optional<QString>(); }, sharedPreviewCodec};
inline const PreferenceKey<QStringList> notSites{u"notSites", [] { return IndexSettings::defaultNotSites; }, C::texts};
inline const PreferenceKey<QSet<RootPath>> changelogProjects{u"changelogProjects", [] { return QSet<RootPath>(); }, C::rootPathSet};
inline const PreferenceKey<P::RootPathFlags> ownership{u"ownership", [] { return P::RootPathFlags(); }, C::rootPathFlags};
inline const PreferenceKey<bool> quietMode{u"quietMode", [] { return false; }, C::boolean};
inline const PreferenceKey<bool> obsidianHintDone{u"obsidianHintDone", [] { return false; },
                                                  C::boolean};
inline const PreferenceKey<bool> menuBarDot{u"menuBarDot", [] { return true; }, C::boolean};
inline const PreferenceKey<P::MenuBarIcon> menuBarIcon{u"menuBarIcon", [] { return P::MenuBarIcon::monochrome; }, C::raw<P::MenuBarIcon, P::toRaw, P::menuBarIconFromRaw>};
inline const PreferenceKey<ClearFinished> clearFinished{u"clearFinished", [] { return ClearFinished::fiveMinutes; }, clearFinishedCodec};
inline const PreferenceKey<ClearFinished> squashCopies{u"clipboard.squashCopies", [] { return ClearFinished::fiveMinutes; }, clearFinishedCodec};
inline const PreferenceKey<ClipTransformSet> hiddenTransforms{u"clipboard.hiddenTransforms", [] { return ClipTransformSet(); }, C::clipTransforms};
inline const PreferenceKey<bool> unindentByDefault{u"clipboard.unindentByDefault", [] { return true; }, C::boolean};
inline const PreferenceKey<bool> keepImages{u"clipboard.keepImages", [] { return true; }, C::boolean};
inline const PreferenceKey<P::RootPathStrings> imageFolders{u"imageFolders", [] { return P::RootPathStrings(); }, C::rootPathTexts};
inline const PreferenceKey<bool> keepCopiesClosed{u"clipboard.keepCopiesClosed", [] { return false; }, C::boolean};
inline const PreferenceKey<bool> latestCopyInToday{u"clipboard.latestCopyInToday", [] { return true; }, C::boolean};
inline const PreferenceKey<bool> draftInToday{u"today.draftInProgress", [] { return true; }, C::boolean};
inline const PreferenceKey<UnindentMode> unindentMode{u"clipboard.unindentMode", [] { return UnindentMode(UnindentMode::flush); }, unindentModeCodec};
inline const PreferenceKey<QStringList> linkParameters{u"clipboard.linkParameters", [] { return LinkCleaner::defaults(); }, C::texts};
inline const PreferenceKey<QString> newTasksFile{u"newTasksFile", [] { return QStringLiteral("TODO.md"); }, C::text};
inline const PreferenceKey<QString> referencesFile{u"referencesFile", [] { return IndexSettings::defaultReferenceFile; }, C::text};
inline const PreferenceKey<std::optional<QString>> referencesFolder{u"clipboard.referencesFolder", [] { return std::optional<QString>(); }, C::optionalText};
inline const PreferenceKey<std::optional<EditorSetting>> codeEditor{u"codeEditor", [] { return std::optional<EditorSetting>(); }, C::codeEditor};
inline const PreferenceKey<std::optional<Editor>> markdownEditor{u"markdownEditor", [] { return std::optional<Editor>(); }, C::editor};
inline const PreferenceKey<bool> vaultMarkdownInObsidian{u"vaultMarkdownInObsidian", [] { return true; }, C::boolean};
inline const PreferenceKey<P::EditorsByProject> projectEditors{u"projectEditors", [] { return P::EditorsByProject(); }, C::editors};
inline const PreferenceKey<P::StringsByString> folderNames{u"folderNames", [] { return P::StringsByString(); }, C::textMap};
inline const PreferenceKey<KeepInFront> keepInFront{u"keepInFront", [] { return KeepInFront::whenDocked; }, C::raw<KeepInFront, quorlen::toRaw, keepInFrontFromRaw>};
inline const PreferenceKey<bool> reopenWhereLeft{u"panel.reopenWhereLeft", [] { return false; }, C::boolean};
inline const PreferenceKey<bool> dockToEdges{u"dockToEdges", [] { return true; }, C::boolean};
inline const PreferenceKey<bool> showInDock{u"showInDock", [] { return true; }, C::boolean};

// Kept beside the settings: the look the menu-bar icon had before it was hidden.
inline const PreferenceKey<P::MenuBarIcon> menuBarIconShown{u"menuBarIconShown", [] { return P::MenuBarIcon::monochrome; }, C::raw<P::MenuBarIcon, P::toRaw, P::menuBarIconFromRaw>};
// Older forms, read when the current key is missing.
inline const PreferenceKey<bool> openPreviewInBrowser{u"openPreviewInBrowser", [] { return true; }, C::boolean};
inline const PreferenceKey<bool> keepPanelInFront{u"keepPanelInFront", [] { return false; }, C::boolean};
// clang-format on

}  // namespace quorlen::PreferenceKeys
