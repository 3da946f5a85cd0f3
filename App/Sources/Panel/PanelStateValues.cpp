// The stored names of the panel's choices and the fixed tables of tabs and scopes.
#include "Panel/PanelState.h"

#include <array>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace quorlen {

namespace {

// The position of the matching name becomes the enumerator's number, so each table must list its
// names in the order the enum numbers them. The comparison is exact, letter case included. With
// tabNames, "posts" matches at i = 2 and gives static_cast<Tab>(2); "Posts" or empty text matches
// nothing and gives nullopt.
template <class E, size_t N>
std::optional<E> fromNames(const std::array<QString, N>& names, QStringView raw)
{
    for (size_t i = 0; i < N; ++i)
        if (names[i] == raw) return static_cast<E>(i);
    return std::nullopt;
}

// Shared by both directions: toRaw indexes the table by the enumerator's number and fromNames
// searches it. Reordering entries changes what text stored earlier means, and renaming one makes
// that text read as nullopt.
const std::array<QString, 4> tabNames{u"today"_s, u"tasks"_s, u"posts"_s, u"clipboard"_s};
const std::array<QString, 2> filterNames{u"tasks"_s, u"ideas"_s};
const std::array<QString, 5> postsShowNames{u"both"_s, u"docs"_s, u"drafts"_s, u"live"_s,
                                            u"published"_s};
const std::array<QString, 4> clipShowNames{u"all"_s, u"qa"_s, u"links"_s, u"saved"_s};
// Seven names here against the six values todayChoices() offers, so a value can be stored and read
// back without being one of those choices.
const std::array<QString, 7> todayShowNames{u"all"_s,   u"top"_s,     u"drafts"_s,  u"new"_s,
                                            u"stale"_s, u"snoozed"_s, u"projects"_s};

}  // namespace

QString PanelState::toRaw(Tab value)
{
    // at() checks the index, so an enumerator without a name throws std::out_of_range instead of
    // reading past the table.
    return tabNames.at(static_cast<size_t>(value));
}

QString PanelState::toRaw(Filter value)
{
    return filterNames.at(static_cast<size_t>(value));
}

QString PanelState::toRaw(PostsShow value)
{
    return postsShowNames.at(static_cast<size_t>(value));
}

QString PanelState::toRaw(ClipShow value)
{
    return clipShowNames.at(static_cast<size_t>(value));
}

QString PanelState::toRaw(TodayShow value)
{
    return todayShowNames.at(static_cast<size_t>(value));
}

std::optional<PanelState::Tab> PanelState::tabFromRaw(QStringView raw)
{
    return fromNames<Tab>(tabNames, raw);
}

std::optional<PanelState::Filter> PanelState::filterFromRaw(QStringView raw)
{
    return fromNames<Filter>(filterNames, raw);
}

std::optional<PanelState::PostsShow> PanelState::postsShowFromRaw(QStringView raw)
{
    return fromNames<PostsShow>(postsShowNames, raw);
}

std::optional<PanelState::ClipShow> PanelState::clipShowFromRaw(QStringView raw)
{
    return fromNames<ClipShow>(clipShowNames, raw);
}

std::optional<PanelState::TodayShow> PanelState::todayShowFromRaw(QStringView raw)
{
    return fromNames<TodayShow>(todayShowNames, raw);
}

std::span<const PanelState::Tab> PanelState::allTabs()
{
    // Static storage keeps the array alive after the return, which the returned span depends on.
    // handleKey walks this list to match the digit keys.
    static constexpr std::array tabs{Tab::today, Tab::tasks, Tab::posts, Tab::clipboard};
    return tabs;
}

PanelState::TabKind PanelState::kind(Tab tab)
{
    switch (tab) {
        case Tab::today:
        case Tab::tasks:
            return TabKind::tasks;
        case Tab::posts:
            return TabKind::posts;
        case Tab::clipboard:
            return TabKind::clipboard;
    }
    // Reached only by a number that is none of the enumerators, since every case above returns.
    return TabKind::tasks;
}

std::optional<PanelState::Tab> PanelState::allsTab(const QString& title)
{
    // Titles are matched whole and case-sensitively; an ordinary scope title falls through to
    // nullopt.
    if (title == u"Today"_s) return Tab::today;
    if (title == u"All tasks"_s) return Tab::tasks;
    if (title == u"All sites"_s) return Tab::posts;
    if (title == u"All copies"_s) return Tab::clipboard;
    return std::nullopt;
}

std::span<const PanelState::TodayShow> PanelState::todayChoices()
{
    static constexpr std::array choices{TodayShow::all,   TodayShow::top,   TodayShow::drafts,
                                        TodayShow::fresh, TodayShow::stale, TodayShow::snoozed};
    return choices;
}

QString PanelState::nothing(Tab tab, const QString& scope)
{
    switch (tab) {
        case Tab::clipboard:
            return u"No copies from "_s + scope + u"."_s;
        case Tab::posts:
            return u"No posts in "_s + scope + u"."_s;
        case Tab::today:
        case Tab::tasks:
            break;
    }
    // Today and Tasks break out of the switch to share this sentence: scope "Garden" gives
    // "Nothing in Garden.", where the Posts tab gives "No posts in Garden."
    return u"Nothing in "_s + scope + u"."_s;
}

Animation PanelState::detailAnimation()
{
    return {.duration = 150ms, .curve = Motion::easeOut()};
}

}  // namespace quorlen
