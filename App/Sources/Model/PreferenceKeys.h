/*
 * Binds each stored key to a default, a codec and, for all but the last three rows, the matching
 * getter and setter of `Preferences`. A read decodes the key through its codec and falls back to
 * the default when that gives none; a write goes through the same codec, so both directions agree
 * on the form. The codecs defined here cover values whose stored form needs its own rule, such as
 * a range check or a number that stands for off. Defaults are functions, run when a value is read
 * and not when the constants are set up.
 */
#pragma once

#include "Clipboard/LinkCleaner.h"
#include "Ignore/IgnoreRules.h"
#include "Model/PreferenceCodecs.h"
#include "Model/PreferenceKey.h"
#include "Model/Preferences.h"
#include "Model/SettingsValues.h"
#include "Model/StateKeys.h"

#include <climits>
#include <type_traits>

// Every key of the settings store, each with its default, its codec and the store's getter and
// setter: the one place a key is spelled. Read at launch and written by the setters of
// `Preferences`; `Preferences::value` and `Preferences::set` reach a setting by its key.
namespace quorlen::PreferenceKeys {

using P = Preferences;
namespace C = PreferenceCodecs;

// Codecs of one key only.
inline constexpr PreferenceCodec<std::optional<int>> relativeWithinCodec{
    // Any positive number turns the relative dates on, for 30 days; zero or less turns them off.
    [](const SettingsReader& reader, const QString& key) -> std::optional<std::optional<int>> {
        // Three outcomes: a missing key gives none and so the default, a stored 7 reads as 30, and
        // a stored 0 or -1 reads as off.
        const auto within = reader.integer(key);
        if (!within) return std::nullopt;
        // The outer optional is filled even for off. If off were returned as an empty outer one,
        // `read` would take it for a missing key and turn the dates on again.
        return std::optional<std::optional<int>>(
            std::in_place, *within > 0 ? std::optional<int>(30) : std::nullopt);
    },
    [](QSettings& settings, const QString& key, const std::optional<int>& value) {
        // Off is written as 0 and the key is not removed, because a missing key reads as the
        // default of 30 days.
        settings.setValue(key, qint64(value.value_or(0)));
    }};
// Keeps the number as stored, zero and negative ones included; only numbers that do not fit an int
// are turned away.
inline constexpr PreferenceCodec<int> daysCodec{
    [](const SettingsReader& reader, const QString& key) -> std::optional<int> {
        const auto days = reader.integer(key);
        // The test has to come before the narrowing below: 2147483648 is one above INT_MAX and
        // would come out as another number, so it reads as missing and the default applies.
        if (!days || *days < INT_MIN || *days > INT_MAX) return std::nullopt;
        return int(*days);
    },
    [](QSettings& settings, const QString& key, const int& value) {
        settings.setValue(key, qint64(value));
    }};
// Serves two keys, `clearFinished` and `squashCopies`, so a change to the stored form reaches
// both.
inline constexpr PreferenceCodec<ClearFinished> clearFinishedCodec{
    [](const SettingsReader& reader, const QString& key) -> std::optional<ClearFinished> {
        const auto stored = reader.string(key);
        // The saved text goes through `clearFinishedFromSaved` and not the general `fromRaw`,
        // while writing uses the general `toRaw`. What `toRaw` gives must therefore stay readable
        // by that function.
        return stored ? clearFinishedFromSaved(*stored) : std::nullopt;
    },
    [](QSettings& settings, const QString& key, const ClearFinished& value) {
        settings.setValue(key, quorlen::toRaw(value));
    }};
// Needs its own codec because `toRaw` is a member of `UnindentMode`, while the general `raw` codec
// takes free or static functions as template arguments.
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
        // The outer optional is always filled, even for a missing key, so the row's default is not
        // used by `read`. `sharedPreview` gets the stored string, or none, and decides what is
        // kept.
        return std::optional<std::optional<QString>>(
            std::in_place, SettingsValues::sharedPreview(reader.string(key)));
    },
    [](QSettings&, const QString&, const std::optional<QString>&) {}};

// The store's access to a setting through its getter and its setter.
template <auto get, auto set>
constexpr auto access()
{
    using T = std::remove_cvref_t<std::invoke_result_t<decltype(get), const Preferences&>>;
    // The two member pointers are template arguments, so the lambdas capture nothing and convert
    // to the plain function pointers of `PreferenceAccess`. T is the getter's return type without
    // const or reference; when it differs from the type of the key's row, the row does not
    // compile.
    return PreferenceAccess<T>{
        [](const Preferences& preferences) -> T { return (preferences.*get)(); },
        [](Preferences& preferences, const T& value) { (preferences.*set)(value); }};
}

// For enumerations whose `toRaw` and `fromRaw` are at namespace level; the overload of `toRaw` is
// picked by the enumeration. Those nested in `Preferences` name their own functions through
// `C::raw` instead.
template <class E>
inline constexpr auto rawEnum = C::raw<E, quorlen::toRaw, quorlen::fromRaw<E>>;

// clang-format off
// key, default, codec, the store's access
inline const PreferenceKey<P::Appearance> appearance{u"appearance", [] { return P::Appearance::system; }, C::raw<P::Appearance, P::toRaw, P::appearanceFromRaw>, access<&P::appearance, &P::setAppearance>()};
// The quoted text is what existing settings are stored under. Changing it makes a stored value
// read as missing, so the default takes over; the constant's own name can change freely.
inline const PreferenceKey<FriendlyDate::Style> dateStyle{u"dateStyle", [] { return FriendlyDate::Style::ordinal; }, rawEnum<FriendlyDate::Style>, access<&P::dateStyle, &P::setDateStyle>()};
// The default is spelled `std::optional<int>(30)` because the lambda must return exactly T to
// convert to the `fallback` pointer; a bare 30 would return int. The number matches the one the
// codec gives for a positive value.
inline const PreferenceKey<std::optional<int>> relativeWithin{u"relativeWithin", [] { return std::optional<int>(30); }, relativeWithinCodec, access<&P::relativeWithin, &P::setRelativeWithin>()};
// The type here is a plain int, so unlike the row above there is no off: a stored 0 is read as 0
// days.
inline const PreferenceKey<int> staleDays{u"staleDays", [] { return 30; }, daysCodec, access<&P::staleDays, &P::setStaleDays>()};
inline const PreferenceKey<SnoozeLength> snoozeFor{u"snoozeFor", [] { return SnoozeLength::oneDay; }, rawEnum<SnoozeLength>, access<&P::snoozeFor, &P::setSnoozeFor>()};
// The list comes from `IgnoreRules` and is asked for on each `read`, even when a stored list is
// then used, because `value_or` takes an argument that is already evaluated.
inline const PreferenceKey<QStringList> globalIgnores{u"globalIgnores", [] { return IgnoreRules::defaultGlobal(); }, C::texts, access<&P::globalIgnores, &P::setGlobalIgnores>()};
// A missing key, or a value that is not usable as a boolean, reads as true here; a stored false is
// kept.
inline const PreferenceKey<bool> honourGitignore{u"honourGitignore", [] { return true; }, C::boolean, access<&P::honourGitignore, &P::setHonourGitignore>()};
inline const PreferenceKey<QSet<WellKnownFile>> wellKnownOff{u"wellKnownOff", [] { return QSet<WellKnownFile>(); }, C::wellKnownFiles, access<&P::wellKnownOff, &P::setWellKnownOff>()};
// The codec turns missing or unreadable data into an empty map by itself, so this default only
// repeats what it gives. Putting entries here would have no effect on `read`; the same holds for
// the other rows with a `rootPath` codec.
inline const PreferenceKey<P::RootPathStrings> previewCommands{u"previewCommands", [] { return P::RootPathStrings(); }, C::rootPathTexts, access<&P::previewCommands, &P::setPreviewCommands>()};
inline const PreferenceKey<QStringList> previewConfigsAsked{u"previewConfigsAsked", [] { return QStringList(); }, C::texts, access<&P::previewConfigsAsked, &P::setPreviewConfigsAsked>()};
inline const PreferenceKey<P::RootPathStrings> draftNoteFields{u"draftNoteFields", [] { return P::RootPathStrings(); }, C::rootPathTexts, access<&P::draftNoteFields, &P::setDraftNoteFields>()};
inline const PreferenceKey<P::RootPathStrings> newPostLayouts{u"newPostLayouts", [] { return P::RootPathStrings(); }, C::rootPathTexts, access<&P::newPostLayouts, &P::setNewPostLayouts>()};
inline const PreferenceKey<bool> postsForSites{u"postsForSites", [] { return true; }, C::boolean, access<&P::postsForSites, &P::setPostsForSites>()};
// The enumeration is nested in `Preferences`, so the row names its parse function,
// `previewOpeningFromRaw`; a raw value it does not know reads as the default, `background`.
inline const PreferenceKey<P::PreviewOpening> previewOpening{u"previewOpening", [] { return P::PreviewOpening::background; }, C::raw<P::PreviewOpening, P::toRaw, P::previewOpeningFromRaw>, access<&P::previewOpening, &P::setPreviewOpening>()};
inline const PreferenceKey<bool> suggestProjects{u"suggestProjects", [] { return true; }, C::boolean, access<&P::suggestProjects, &P::setSuggestProjects>()};
inline const PreferenceKey<bool> micrositesAreProjects{u"micrositesAreProjects", [] { return true; }, C::boolean, access<&P::micrositesAreProjects, &P::setMicrositesAreProjects>()};
// The key is `previewCommand`, in the singular, and not the constant's name. It is separate from
// `previewCommands` above, which holds a map by root path, so the two must not be merged or
// swapped.
inline const PreferenceKey<std::optional<QString>> sharedHugoPreview{u"previewCommand", [] { return std::optional<QString>(); }, sharedPreviewCodec, access<&P::sharedHugoPreview, &P::setSharedHugoPreview>()};
inline const PreferenceKey<QStringList> notSites{u"notSites", [] { return IndexSettings::defaultNotSites; }, C::texts, access<&P::notSites, &P::setNotSites>()};
inline const PreferenceKey<QSet<RootPath>> changelogProjects{u"changelogProjects", [] { return QSet<RootPath>(); }, C::rootPathSet, access<&P::changelogProjects, &P::setChangelogProjects>()};
inline const PreferenceKey<P::RootPathFlags> ownership{u"ownership", [] { return P::RootPathFlags(); }, C::rootPathFlags, access<&P::ownership, &P::setOwnership>()};
inline const PreferenceKey<bool> quietMode{u"quietMode", [] { return false; }, C::boolean, access<&P::quietMode, &P::setQuietMode>()};
// The text of this key is spelled in `StateKeys`, and `key` is only a view of it, so that name has
// to live as long as this constant. The other rows view string literals, which last for the whole
// run.
inline const PreferenceKey<bool> obsidianHintDone{StateKeys::obsidianHintDone.name, [] { return false; }, C::boolean, access<&P::obsidianHintDone, &P::setObsidianHintDone>()};
inline const PreferenceKey<bool> menuBarDot{u"menuBarDot", [] { return true; }, C::boolean, access<&P::menuBarDot, &P::setMenuBarDot>()};
inline const PreferenceKey<P::MenuBarIcon> menuBarIcon{u"menuBarIcon", [] { return P::MenuBarIcon::monochrome; }, C::raw<P::MenuBarIcon, P::toRaw, P::menuBarIconFromRaw>, access<&P::menuBarIcon, &P::setMenuBarIcon>()};
inline const PreferenceKey<ClearFinished> clearFinished{u"clearFinished", [] { return ClearFinished::fiveMinutes; }, clearFinishedCodec, access<&P::clearFinished, &P::setClearFinished>()};
// Stored in the same form and with the same default as `clearFinished`, but under its own key, so
// the two are set apart from each other.
inline const PreferenceKey<ClearFinished> squashCopies{u"clipboard.squashCopies", [] { return ClearFinished::fiveMinutes; }, clearFinishedCodec, access<&P::squashCopies, &P::setSquashCopies>()};
inline const PreferenceKey<ClipTransformSet> hiddenTransforms{u"clipboard.hiddenTransforms", [] { return ClipTransformSet(); }, C::clipTransforms, access<&P::hiddenTransforms, &P::setHiddenTransforms>()};
inline const PreferenceKey<bool> unindentByDefault{u"clipboard.unindentByDefault", [] { return true; }, C::boolean, access<&P::unindentByDefault, &P::setUnindentByDefault>()};
inline const PreferenceKey<bool> keepImages{u"clipboard.keepImages", [] { return true; }, C::boolean, access<&P::keepImages, &P::setKeepImages>()};
inline const PreferenceKey<P::RootPathStrings> imageFolders{u"imageFolders", [] { return P::RootPathStrings(); }, C::rootPathTexts, access<&P::imageFolders, &P::setImageFolders>()};
inline const PreferenceKey<bool> keepCopiesClosed{u"clipboard.keepCopiesClosed", [] { return false; }, C::boolean, access<&P::keepCopiesClosed, &P::setKeepCopiesClosed>()};
inline const PreferenceKey<bool> latestCopyInToday{u"clipboard.latestCopyInToday", [] { return true; }, C::boolean, access<&P::latestCopyInToday, &P::setLatestCopyInToday>()};
// Another row whose stored key differs from the constant: a search of the settings for
// `draftInToday` finds nothing.
inline const PreferenceKey<bool> draftInToday{u"today.draftInProgress", [] { return true; }, C::boolean, access<&P::draftInToday, &P::setDraftInToday>()};
// The mode is wrapped in `UnindentMode(...)` so the lambda returns that type exactly, as the
// `fallback` pointer requires.
inline const PreferenceKey<UnindentMode> unindentMode{u"clipboard.unindentMode", [] { return UnindentMode(UnindentMode::flush); }, unindentModeCodec, access<&P::unindentMode, &P::setUnindentMode>()};
inline const PreferenceKey<QStringList> linkParameters{u"clipboard.linkParameters", [] { return LinkCleaner::defaults(); }, C::texts, access<&P::linkParameters, &P::setLinkParameters>()};
inline const PreferenceKey<QString> newTasksFile{u"newTasksFile", [] { return QStringLiteral("TODO.md"); }, C::text, access<&P::newTasksFile, &P::setNewTasksFile>()};
// The default is shared with `IndexSettings`, so changing it there changes what is read here when
// no file name is stored.
inline const PreferenceKey<QString> referencesFile{u"referencesFile", [] { return IndexSettings::defaultReferenceFile; }, C::text, access<&P::referencesFile, &P::setReferencesFile>()};
// Setting none removes the key, and the default is none too, so clearing the folder reads back as
// cleared.
inline const PreferenceKey<std::optional<QString>> referencesFolder{u"clipboard.referencesFolder", [] { return std::optional<QString>(); }, C::optionalText, access<&P::referencesFolder, &P::setReferencesFolder>()};
// No stored editor and a stored one that is no longer known both end as none, the first through
// this default and the second through the codec. A default other than none would bring an editor
// back after the user cleared it, since clearing removes the key.
inline const PreferenceKey<std::optional<EditorSetting>> codeEditor{u"codeEditor", [] { return std::optional<EditorSetting>(); }, C::codeEditor, access<&P::codeEditor, &P::setCodeEditor>()};
inline const PreferenceKey<std::optional<Editor>> markdownEditor{u"markdownEditor", [] { return std::optional<Editor>(); }, C::editor, access<&P::markdownEditor, &P::setMarkdownEditor>()};
inline const PreferenceKey<bool> vaultMarkdownInObsidian{u"vaultMarkdownInObsidian", [] { return true; }, C::boolean, access<&P::vaultMarkdownInObsidian, &P::setVaultMarkdownInObsidian>()};
// Uses the codec that drops projects with an unknown editor, so the map read can be smaller than
// the one stored; `folderNames` below has plain strings and no such filter.
inline const PreferenceKey<P::EditorsByProject> projectEditors{u"projectEditors", [] { return P::EditorsByProject(); }, C::editors, access<&P::projectEditors, &P::setProjectEditors>()};
inline const PreferenceKey<P::StringsByString> folderNames{u"folderNames", [] { return P::StringsByString(); }, C::textMap, access<&P::folderNames, &P::setFolderNames>()};
// Pairs the general `toRaw` with a parse function of its own, `keepInFrontFromRaw`, which is why
// it does not use `rawEnum`.
inline const PreferenceKey<KeepInFront> keepInFront{u"keepInFront", [] { return KeepInFront::whenDocked; }, C::raw<KeepInFront, quorlen::toRaw, keepInFrontFromRaw>, access<&P::keepInFront, &P::setKeepInFront>()};
inline const PreferenceKey<bool> reopenWhereLeft{u"panel.reopenWhereLeft", [] { return false; }, C::boolean, access<&P::reopenWhereLeft, &P::setReopenWhereLeft>()};
inline const PreferenceKey<bool> dockToEdges{u"dockToEdges", [] { return true; }, C::boolean, access<&P::dockToEdges, &P::setDockToEdges>()};
inline const PreferenceKey<bool> showInDock{u"showInDock", [] { return true; }, C::boolean, access<&P::showInDock, &P::setShowInDock>()};

// Kept beside the settings: the look the menu-bar icon had before it was hidden.
inline const PreferenceKey<P::MenuBarIcon> menuBarIconShown{u"menuBarIconShown", [] { return P::MenuBarIcon::monochrome; }, C::raw<P::MenuBarIcon, P::toRaw, P::menuBarIconFromRaw>};
// Older forms, read when the current key is missing.
inline const PreferenceKey<bool> openPreviewInBrowser{u"openPreviewInBrowser", [] { return true; }, C::boolean};
// With no accessors given, `get` and `set` are null, so this key can be read from a
// `SettingsReader` but not reached through the store's access. `find` tells a missing key from a
// stored false, while `read` gives false for both, so a check for whether the older form exists
// needs `find`.
inline const PreferenceKey<bool> keepPanelInFront{u"keepPanelInFront", [] { return false; }, C::boolean};
// clang-format on

}  // namespace quorlen::PreferenceKeys
