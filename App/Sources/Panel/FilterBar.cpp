/*
 * Builds the filter bar's content anew from PanelState when one of the connected signals arrives.
 * groups() turns the current tab into choices that carry their own actions; a click runs the
 * action on the state, and the state's signal leads back to rebuild(). The buttons therefore never
 * update themselves. The content is either a search field alone, or a search button, the choices
 * and a close button. The choices are laid out twice, with and without the name of the one that is
 * on, and fitRows shows the one that fits.
 */
#include "Panel/Clickable.h"

#include "Panel/BarButton.h"
#include "Panel/ChromeLook.h"
#include "Panel/FilterBar.h"
#include "Panel/Metrics.h"
#include "Panel/PlatformWording.h"
#include "Panel/SearchField.h"
#include "Panel/Symbols.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace quorlen {

namespace {

using Tab = PanelState::Tab;
using Filter = PanelState::Filter;
using TodayShow = PanelState::TodayShow;
using PostsShow = PanelState::PostsShow;
using ClipShow = PanelState::ClipShow;

// The thin separator before each group.
class Rule final : public QWidget {
public:
    explicit Rule(QWidget* parent) : QWidget(parent) { setFixedSize(5, 14); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor color = chromeColor(*this, Palette::Name::faint);
        color.setAlphaF(float(color.alphaF() * 0.45));
        // One unit of line with 2 free on either side, which makes up the width of 5.
        painter.fillRect(QRectF(2, 0, 1, 14), color);
    }
};

// Only paints: FilterBar connects the click and sets the tooltip and spoken name, as they depend
// on the state.
class CloseButton final : public Clickable {
public:
    explicit CloseButton(QWidget* parent) : Clickable(parent) { setFixedSize(24, 24); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        Symbols::draw(painter, QStringLiteral("xmark.circle.fill"), QRectF(6, 6, 12, 12),
                      chromeColor(*this, Palette::Name::faint));
    }
};

// Points at string literals, which last as long as the program, so copies need no care. A choice
// that leaves out the scale is drawn at full size.
struct Named {
    const char* title;
    const char* symbol;
    double scale = 1;
};

// Without a default case the compiler can warn about a new value that has no title here; the empty
// pair only serves a value outside the enumeration.
Named todayChoice(TodayShow show)
{
    switch (show) {
        case TodayShow::all:
            return {"All", "square.grid.2x2"};
        case TodayShow::top:
            return {"Top", "flag"};
        case TodayShow::drafts:
            // BarButton draws this at 0.88 * 15 = 13.2 units, and with the heavier stroke it uses
            // for scales below 1.
            return {"Drafts", "circle", 0.88};
        case TodayShow::fresh:
            return {"New", "sparkle"};
        case TodayShow::stale:
            return {"Stale", "hourglass"};
        case TodayShow::snoozed:
            return {"Snoozed", "moon.zzz"};
        case TodayShow::projects:
            return {"Projects", "square.grid.2x2"};
    }
    return {"", ""};
}

Named postsChoice(PostsShow show)
{
    switch (show) {
        case PostsShow::both:
            return {"All", "square.grid.2x2"};
        case PostsShow::docs:
            return {"Docs", "doc"};
        case PostsShow::drafts:
            return {"Drafts", "circle", 0.88};
        case PostsShow::live:
            return {"Live", "circle.bottomhalf.filled", 0.88};
        case PostsShow::published:
            return {"Published", "circle.fill", 0.88};
    }
    return {"", ""};
}

Named clipChoice(ClipShow show)
{
    switch (show) {
        case ClipShow::all:
            return {"All", "square.grid.2x2"};
        case ClipShow::qa:
            return {"Q&A", "questionmark.bubble"};
        case ClipShow::links:
            return {"Links", "link"};
        case ClipShow::saved:
            return {"Saved", "bookmark"};
    }
    return {"", ""};
}

FilterChoice choice(const Named& named, bool on, std::function<void()> pick, bool enabled = true)
{
    // Filled by position, so the order here must follow the members of FilterChoice.
    return {QString::fromUtf8(named.title),
            QString::fromUtf8(named.symbol),
            on,
            enabled,
            named.scale,
            std::move(pick)};
}

// Two groups, so that a separator also stands between the kinds and the files. A chosen file or
// the snoozed list turns the first three choices off, whatever the filters hold.
FilterBar::Groups tasksGroups(PanelState& state)
{
    const bool plain = !state.fileChoice() && !state.snoozedChoice();
    const auto kinds = [&](Named named, QSet<Filter> filters) {
        // The sets must be equal, not just overlap: with tasks and ideas both in the filters, All
        // is on while Tasks and Ideas are off.
        const bool on = plain && state.filters() == filters;
        // The set is copied into the action, which runs long after this function has returned; the
        // state is only referred to.
        return choice(named, on, [&state, filters] { state.show(filters); });
    };
    std::vector<FilterChoice> first{
        kinds({"All", "square.grid.2x2"}, {Filter::tasks, Filter::ideas}),
        kinds({"Tasks", "checkmark.square"}, {Filter::tasks}),
        kinds({"Ideas", "lightbulb"}, {Filter::ideas}),
        choice({"Snoozed", "moon.zzz"}, state.snoozedChoice(), [&state] { state.showSnoozed(); }),
    };
    // A kind the scope has no file of keeps its place in the row but is disabled.
    const auto file = [&](Named named, ShowFile kind) {
        return choice(
            named, state.fileChoice() == kind, [&state, kind] { state.show(kind); },
            state.hasFile(kind));
    };
    std::vector<FilterChoice> files{
        file({"Plan", "list.bullet"}, ShowFile::plan),
        file({"Tests", "flask"}, ShowFile::tests),
        file({"Bugs", "ladybug"}, ShowFile::bugs),
    };
    return {std::move(first), std::move(files)};
}

}  // namespace

// An empty result means there is nothing to choose, as on the board, and rebuild() then shows the
// search field alone. The actions keep a reference to the state, so it must outlive the groups and
// the buttons made from them.
FilterBar::Groups FilterBar::groups(PanelState& state)
{
    switch (state.tab()) {
        case Tab::today: {
            if (state.onBoard()) return {};
            std::vector<FilterChoice> group;
            // The list comes from PanelState, so a value added there also needs its title and
            // symbol in todayChoice.
            for (TodayShow show : PanelState::todayChoices())
                group.push_back(choice(todayChoice(show), state.todayShow() == show,
                                       [&state, show] { state.show(show); }));
            return {std::move(group)};
        }
        case Tab::tasks:
            return tasksGroups(state);
        case Tab::posts: {
            std::vector<FilterChoice> group;
            for (PostsShow show : {PostsShow::both, PostsShow::docs, PostsShow::drafts,
                                   PostsShow::live, PostsShow::published})
                group.push_back(
                    choice(postsChoice(show), state.postsShow() == show, [&state, show] {
                        // Without this, a click on the choice that is already on would still call
                        // leaveView().
                        if (state.postsShow() == show) return;
                        state.setPostsShow(show);
                        state.leaveView();
                    }));
            return {std::move(group)};
        }
        case Tab::clipboard: {
            std::vector<FilterChoice> group;
            for (ClipShow show : {ClipShow::all, ClipShow::qa, ClipShow::links, ClipShow::saved})
                group.push_back(choice(clipChoice(show), state.clipShow() == show, [&state, show] {
                    if (state.clipShow() == show) return;
                    state.setClipShow(show);
                    state.leaveView();
                }));
            return {std::move(group)};
        }
    }
    return {};
}

// The board is asked about first because its prompt replaces that of the tab. rebuild() also
// compares this text to decide whether an open field can stay.
QString FilterBar::prompt(const PanelState& state)
{
    if (state.onBoard()) return QStringLiteral("Search projects and folders");
    switch (state.tab()) {
        case Tab::today:
            return QStringLiteral("Search today");
        case Tab::tasks:
            return QStringLiteral("Search tasks, tags, files");
        case Tab::posts:
            return QStringLiteral("Search posts");
        case Tab::clipboard:
            return QStringLiteral("Search copies");
    }
    return {};
}

FilterBar::FilterBar(PanelState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setAccessibleName(QStringLiteral("Filter bar"));
    auto* frame = new QHBoxLayout(this);
    frame->setContentsMargins(Metrics::scaled(2), Metrics::scaled(2), Metrics::scaled(2),
                              Metrics::scaled(2));
    frame->setSpacing(0);
    // The list holds member pointers of a single type, so a signal with other arguments has to be
    // connected separately.
    for (auto signal : {&PanelState::tabChanged, &PanelState::filtersChanged,
                        &PanelState::fileChoiceChanged, &PanelState::snoozedChoiceChanged,
                        &PanelState::postsShowChanged, &PanelState::clipShowChanged,
                        &PanelState::todayShowChanged, &PanelState::searchingChanged,
                        &PanelState::pickedChanged, &PanelState::legacyPickChanged})
        connect(&m_state, signal, this, &FilterBar::rebuild);
    rebuild();
}

// Lays out one strip inside m_content, which must already be the new content. With namesOn the
// choice that is on shows its title; otherwise there are only symbols.
QWidget* FilterBar::row(const Groups& groups, bool namesOn)
{
    auto* strip = new QWidget(m_content);
    auto* line = new QHBoxLayout(strip);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Metrics::buttonGap());
    for (const auto& group : groups) {
        line->addWidget(new Rule(strip));
        // The action is copied rather than moved, since the same groups are laid out a second time
        // for the other strip.
        for (const FilterChoice& c : group)
            line->addWidget(new BarButton(
                {c.symbol, c.title, namesOn && c.on, c.on, c.enabled, c.scale}, c.pick, strip));
    }
    // Fixed at once, so that fitRows can read the true width before a layout pass has run.
    strip->setFixedSize(strip->sizeHint());
    return strip;
}

void FilterBar::rebuild()
{
    const Groups choices = groups(m_state);
    // Two cases lead to the field: a search under way, and a bar with no choices, where the field
    // is told that it stands alone.
    const bool fieldOnly = m_state.searching() || choices.empty();
    // An open field stays while the search goes on, so typing keeps its caret.
    if (fieldOnly && m_field && m_field->alone() == choices.empty() &&
        m_field->prompt() == prompt(m_state))
        return;
    // The old content may be running the click that led here, so it goes once that returns.
    if (m_content) {
        // deleteLater leaves the old content alive until control is back in the event loop, so it
        // is taken out of the layout and hidden now; otherwise both would share the bar for a
        // moment.
        layout()->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    // These point into the content that is going away. Clearing them also tells fitRows that there
    // are no strips when only the field is built.
    m_field = nullptr;
    m_search = m_named = m_symbols = m_close = nullptr;
    m_content = new QWidget(this);
    layout()->addWidget(m_content);
    auto* line = new QHBoxLayout(m_content);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(Metrics::buttonGap());
    if (fieldOnly) {
        m_field = new SearchField(m_state, prompt(m_state), choices.empty(), m_content);
        line->addWidget(m_field);
    } else {
        auto* search = new BarButton(
            {QStringLiteral("magnifyingglass"), QStringLiteral("Search")},
            [this] { m_state.startSearch(); }, m_content);
        // Replaces the tooltip BarButton took from its title; the spoken name stays "Search".
        search->setToolTip(
            PlatformWording::hint(QStringLiteral("Search"), Qt::Key_F, Qt::ControlModifier));
        m_search = search;
        line->addWidget(search);
        // Both strips are built up front, so a resize only switches between them and creates
        // nothing.
        m_named = row(choices, true);
        m_symbols = row(choices, false);
        line->addWidget(m_named);
        line->addWidget(m_symbols);
        line->addStretch(1);
        auto* close = new CloseButton(m_content);
        const bool narrowed = m_state.isNarrowed();
        close->setToolTip(narrowed ? QStringLiteral("Show All") : SearchField::hideBarHelp());
        close->setAccessibleName(narrowed ? QStringLiteral("Show All")
                                          : QStringLiteral("Hide the filter bar"));
        connect(close, &QAbstractButton::clicked, this, &FilterBar::close);
        m_close = close;
        line->addWidget(close);
        // A rebuild need not change the bar's size, so no resize event can be relied on to choose
        // between the new strips.
        fitRows();
    }
    // A child created under a parent that is already visible stays hidden until it is shown.
    m_content->show();
}

// One click does one thing: the bar is hidden only when showAll() returns false.
void FilterBar::close()
{
    if (!m_state.showAll()) m_state.hideBar();
}

void FilterBar::fitRows()
{
    // Resizes also arrive while the bar holds only the field, and during that time there are no
    // strips to fit.
    if (!m_named || !m_symbols) return;
    // Horizontal fit only: the space between the search and the close buttons.
    const int room = width() - 4 - m_search->sizeHint().width() - m_close->width() - 3 * 2;
    // In a bar 300 wide with search and close buttons of 24 each, the room is 300 - 4 - 24 - 24 -
    // 6 = 242: a named strip of 242 still fits, one of 243 gives way to the symbols.
    const bool names = m_named->width() <= room;
    m_named->setVisible(names);
    m_symbols->setVisible(!names);
}

void FilterBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitRows();
}

void FilterBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Only the background is drawn here; Qt paints the child widgets after their parent, so they
    // lie on top.
    shape.addRoundedRect(QRectF(rect()), Metrics::scaledF(9), Metrics::scaledF(9));
    painter.fillPath(shape, chromeColor(*this, Palette::Name::overlay));
}

}  // namespace quorlen
