// The stored fields: reading the user's choices at start, and the setters with what each
// change writes and does.
#include "Panel/PanelState.h"

#include "Model/SettingsReader.h"
#include "Model/StateKeys.h"
#include "Text/JsonValue.h"

#include <QMenu>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

const QString tabKey = StateKeys::tab.text();
const QString pickKey = StateKeys::pick.text();
const QString scopesKey = StateKeys::scopes.text();
const QString recentKey = StateKeys::recent.text();
const QString filtersKey = StateKeys::filters.text();
const QString fileChoiceKey = StateKeys::fileChoice.text();
const QString snoozedChoiceKey = StateKeys::snoozedChoice.text();
const QString postsShowKey = StateKeys::postsShow.text();
const QString clipShowKey = StateKeys::clipShow.text();
const QString projectCardOpenKey = StateKeys::projectCardOpen.text();
const QString todayShowKey = StateKeys::todayShow.text();
const QString barShownKey = StateKeys::barShown.text();

// Empty data, broken JSON and JSON that is no path all read as no pick.
std::optional<RootPath> decodePick(const QByteArray& data)
{
    if (data.isEmpty()) return std::nullopt;
    const auto json = JsonValue::parse(data);
    if (!json) return std::nullopt;
    const auto path = RootPath::fromJson(*json);
    if (!path) return std::nullopt;
    return *path;
}

// Gives empty bytes for no pick or a failed write, which decodePick() reads back as no pick.
QByteArray encodePick(const std::optional<RootPath>& pick)
{
    if (!pick) return {};
    const auto written = pick->toJson().write();
    return written ? *written : QByteArray();
}

}  // namespace

// The two menu callbacks get their defaults here and not in the header, where QMenu is only
// declared and std::unique_ptr could not delete it.
PanelState::PanelState(std::unique_ptr<QSettings> settings, TimerSource& timers, QObject* parent)
    : QObject(parent), m_settings(std::move(settings)), m_timers(timers)
{
    scopeMenu = [](const QString&) { return std::unique_ptr<QMenu>(); };
    appMenu = [] { return std::make_unique<QMenu>(); };
    read();
}

PanelState::~PanelState() = default;

// Fills the fields directly, so nothing is announced, save for the last step, which goes through
// setTodayShow() to store the correction too. A missing or unknown value leaves the default.
void PanelState::read()
{
    const SettingsReader reader(*m_settings);
    Tab tab = Tab::today;
    if (const auto raw = reader.string(tabKey))
        if (const auto stored = tabFromRaw(*raw)) tab = *stored;

    // The presence of the key decides, not its content: setPicked() writes it even for no pick,
    // and from then on the per-tab titles are not consulted.
    if (reader.contains(pickKey)) {
        if (const auto data = reader.data(pickKey)) m_picked = decodePick(*data);
    } else {
        // Earlier versions kept a scope title per tab instead of one picked folder.
        const auto scopes = reader.stringMap(scopesKey).value_or(QHash<QString, QString>());
        const auto title = scopes.constFind(toRaw(tab));
        if (title != scopes.constEnd()) {
            if (const auto all = allsTab(*title)) {
                // A Tasks tab whose saved scope was "Today" opens as the Today tab; with "All
                // tasks" it stays where it is. On other tabs an "all" title just means no pick.
                if (tab == Tab::tasks) tab = *all;
            } else {
                // The callbacks are not given yet during construction, so the title is kept until
                // pick() can ask placeOf() for its folder.
                m_legacyPick = LegacyPick{.kind = kind(tab), .name = *title};
            }
        }
    }
    m_tab = tab;
    m_settings->remove(recentKey);

    if (const auto raw = reader.strings(filtersKey)) {
        QSet<Filter> filters;
        for (const QString& name : *raw)
            if (const auto filter = filterFromRaw(name)) filters.insert(*filter);
        // Unknown names are skipped above; if none is left, both filters stay on.
        if (!filters.isEmpty()) m_filters = filters;
    }
    if (const auto raw = reader.string(fileChoiceKey)) m_fileChoice = fromRaw<ShowFile>(*raw);
    // A file choice and the snoozed list exclude each other; the file choice wins.
    if (!m_fileChoice) m_snoozedChoice = reader.boolean(snoozedChoiceKey).value_or(false);
    if (const auto raw = reader.string(postsShowKey))
        m_postsShow = postsShowFromRaw(*raw).value_or(PostsShow::both);
    if (const auto raw = reader.string(clipShowKey))
        m_clipShow = clipShowFromRaw(*raw).value_or(ClipShow::all);
    m_projectCardOpen = reader.boolean(projectCardOpenKey).value_or(false);
    if (const auto raw = reader.string(todayShowKey))
        m_todayShow = todayShowFromRaw(*raw).value_or(TodayShow::all);
    m_barShown = reader.boolean(barShownKey).value_or(true);

    // The projects board and a picked project are never shown together.
    if (m_todayShow == TodayShow::projects && m_picked) setTodayShow(TodayShow::all);
}

// Assigns before it emits, so a listener reads the new value from the state. Directly connected
// listeners run inside this call, hence before the setter goes on to write the setting.
template <class T>
bool PanelState::store(T& field, const T& value, void (PanelState::*changed)())
{
    if (field == value) return false;
    field = value;
    emit(this->*changed)();
    return true;
}

void PanelState::animated(const std::function<void()>& change)
{
    // Put back afterwards rather than cleared, so a nested call leaves the outer animation in
    // place.
    const std::optional<Animation> outer = m_animation;
    m_animation = detailAnimation();
    change();
    m_animation = outer;
}

// The new tab is announced first, then what belonged to the old one is closed. For the tab already
// shown nothing below the first line runs, so setScope() has to clear the focus detail and server
// return itself.
void PanelState::setTab(Tab value)
{
    if (!store(m_tab, value, &PanelState::tabChanged)) return;
    setFocusDetail(std::nullopt);
    setServerReturn(std::nullopt);
    m_settings->setValue(tabKey, toRaw(value));
    endSearch();
    leaveView();
}

void PanelState::setFilters(const QSet<Filter>& value)
{
    store(m_filters, value, &PanelState::filtersChanged);
    QStringList raw;
    for (Filter filter : value) raw.append(toRaw(filter));
    // A QSet has no fixed order; sorting makes the same filters give the same stored list.
    std::ranges::sort(raw);
    m_settings->setValue(filtersKey, raw);
}

// No choice is stored as a missing key. The snoozed choice is left alone here: keeping the two
// apart is up to callers such as show() and showSnoozed().
void PanelState::setFileChoice(std::optional<ShowFile> value)
{
    store(m_fileChoice, value, &PanelState::fileChoiceChanged);
    if (value)
        m_settings->setValue(fileChoiceKey, quorlen::toRaw(*value));
    else
        m_settings->remove(fileChoiceKey);
}

void PanelState::setSnoozedChoice(bool value)
{
    store(m_snoozedChoice, value, &PanelState::snoozedChoiceChanged);
    m_settings->setValue(snoozedChoiceKey, value);
}

void PanelState::setPostsShow(PostsShow value)
{
    store(m_postsShow, value, &PanelState::postsShowChanged);
    m_settings->setValue(postsShowKey, toRaw(value));
}

void PanelState::setClipShow(ClipShow value)
{
    store(m_clipShow, value, &PanelState::clipShowChanged);
    m_settings->setValue(clipShowKey, toRaw(value));
}

void PanelState::setTodayShow(TodayShow value)
{
    store(m_todayShow, value, &PanelState::todayShowChanged);
    m_settings->setValue(todayShowKey, toRaw(value));
}

void PanelState::setProjectCardOpen(bool value)
{
    store(m_projectCardOpen, value, &PanelState::projectCardOpenChanged);
    m_settings->setValue(projectCardOpenKey, value);
}

void PanelState::setPicked(const std::optional<RootPath>& value)
{
    store(m_picked, value, &PanelState::pickedChanged);
    m_settings->setValue(pickKey, QString::fromUtf8(encodePick(value)));
}

// Kept in memory only: a title without a folder is not written to the settings.
void PanelState::setLegacyPick(const std::optional<LegacyPick>& value)
{
    store(m_legacyPick, value, &PanelState::legacyPickChanged);
}

void PanelState::setPostsDetail(const std::optional<QString>& value)
{
    store(m_postsDetail, value, &PanelState::postsDetailChanged);
}

// Brings no animation of its own; openFocusDetail() and closeFocusDetail() wrap it in animated().
void PanelState::setFocusDetail(const std::optional<QString>& value)
{
    store(m_focusDetail, value, &PanelState::focusDetailChanged);
}

void PanelState::setServerDetailsAsk(const std::optional<ServerDetailsAsk>& value)
{
    store(m_serverDetailsAsk, value, &PanelState::serverDetailsAskChanged);
}

void PanelState::setServerReturn(const std::optional<ServerReturn>& value)
{
    store(m_serverReturn, value, &PanelState::serverReturnChanged);
}

// Written only on a change: an equal value is what read() would give anyway, stored or by default.
void PanelState::setBarShown(bool value)
{
    if (store(m_barShown, value, &PanelState::barShownChanged))
        m_settings->setValue(barShownKey, value);
}

void PanelState::setPickerOpen(bool value)
{
    store(m_pickerOpen, value, &PanelState::pickerOpenChanged);
}

void PanelState::setSearching(bool value)
{
    store(m_searching, value, &PanelState::searchingChanged);
}

void PanelState::setQuery(const QString& value)
{
    if (!store(m_query, value, &PanelState::queryChanged)) return;
    // A query set directly (as ending a search does) also sets the field at once.
    if (m_query != m_typed) {
        // Gives up the wait for older typing before the field takes the query. When the query
        // follows from typing, the two already match and this is skipped.
        m_typingWait.reset();
        setTyped(m_query);
    }
}

void PanelState::setTyped(const QString& value)
{
    // Copied first, because store() overwrites the field and typedChangedFrom() needs the earlier
    // text.
    const QString old = m_typed;
    if (store(m_typed, value, &PanelState::typedChanged)) typedChangedFrom(old);
}

void PanelState::setSearchFocused(bool value)
{
    store(m_searchFocused, value, &PanelState::searchFocusedChanged);
}

// Like the window flags below, this is not written to the settings.
void PanelState::setDockedLeft(bool value)
{
    store(m_dockedLeft, value, &PanelState::dockedLeftChanged);
}

void PanelState::setFloating(bool value)
{
    store(m_floating, value, &PanelState::floatingChanged);
}

void PanelState::setDocks(bool value)
{
    store(m_docks, value, &PanelState::docksChanged);
}

void PanelState::setSquareCorners(DockedFrame::Corners value)
{
    store(m_squareCorners, value, &PanelState::squareCornersChanged);
}

// The sets hold the folded folders, so a folder that is not in its set is open.
void PanelState::setInfoOpen(const RootPath& folder, bool site, bool open)
{
    QSet<RootPath>& folded = site ? m_foldedSiteInfo : m_foldedInfo;
    // Worked out before the insert below, or folding would always look unchanged. Opening a folder
    // that was never folded finds nothing to remove, so no signal is sent.
    const bool changed = open ? folded.remove(folder) : !folded.contains(folder);
    if (!open) folded.insert(folder);
    if (changed) emit(site ? foldedSiteInfoChanged() : foldedInfoChanged());
}

}  // namespace quorlen
