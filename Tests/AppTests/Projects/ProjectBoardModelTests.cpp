/*
 * Checks what the projects board shows, mostly through functions that turn plain values into rows,
 * texts, bar heights and colours. A snapshot of four projects feeds the row tests: rows() filters
 * and orders the projects, and content() then splits the rows into active and quiet and chooses
 * the note. The other tests cover plans, activity bars, progress, suggestion texts and the health
 * dot. Only the progress bar's spring needs a live widget, and its time is advanced by hand.
 */
#include "../Panel/SteppedTimers.h"

#include "Panel/MotionEnvironment.h"
#include "Panel/Palette.h"
#include "Projects/ActivityBars.h"
#include "Projects/HealthDot.h"
#include "Projects/ProgressBar.h"
#include "Projects/ProjectBoardModel.h"
#include "Projects/ProjectSuggestionCard.h"
#include "Projects/QuietFold.h"

#include "Snapshot/IndexSnapshot.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// Ages are counted back from this moment, so 40 days ago is 29 January 2025.
const QDateTime now(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);

ProjectInfo project(const QString& path, const QString& name)
{
    ProjectInfo info;
    info.ref = RootPath{"a", path};
    info.project = Project(name, path, {Project::Signal::git});
    return info;
}

// Without a number of days the last activity stays unset, which differs from activity long ago.
ProjectHealth health(const QString& path, std::vector<int> weeks, std::optional<qint64> daysAgo)
{
    ProjectHealth made;
    made.project = RootPath{"a", path};
    made.weeks = std::move(weeks);
    if (daysAgo) made.lastActivity = now.addDays(-*daysAgo);
    return made;
}

// Four projects of folder "a" ("Work" by name): web and tool equally busy, tool later; docs
// quiet; api without health.
IndexSnapshot snapshot()
{
    IndexSnapshot made;
    RootInfo root;
    root.id = "a";
    root.url = QUrl::fromLocalFile("/home/u/work");
    root.givenName = "Work";
    made.setRoots({root});
    made.setProjects({project("web", "Web"), project("tool", "Tool"), project("docs", "Docs"),
                      project("api", "Api")});
    // The last four weeks add up to 4 for web and 4 for tool, so only the last activity, 3 days
    // against 1 day ago, can decide their order. The single change in docs lies in the oldest
    // week. Api gets no entry, which gives the case of a project without health.
    made.setHealth({{RootPath{"a", "web"}, health("web", {0, 0, 0, 0, 1, 1, 1, 1}, 3)},
                    {RootPath{"a", "tool"}, health("tool", {0, 0, 0, 0, 2, 2, 0, 0}, 1)},
                    {RootPath{"a", "docs"}, health("docs", {1, 0, 0, 0, 0, 0, 0, 0}, 40)}});
    return made;
}

QStringList names(const std::vector<ProjectBoardRow>& rows)
{
    QStringList made;
    for (const ProjectBoardRow& row : rows) made << row.name;
    return made;
}

}  // namespace

TEST(ProjectBoardModel, RowsFollowTheScopesFilteredBySearchAndOrderedByActivity)
{
    const IndexSnapshot made = snapshot();
    const auto scopes = TaskList::scopes(made);
    const auto rows = [&](const QString& query) {
        // Stands in for the check for news and says yes for one project, so the test can see the
        // answer land on the right row.
        return ProjectBoardModel::rows(
            made, scopes, SearchQuery(query),
            [](const RootPath& ref, const ProjectHealth*) { return ref.path == "tool"; });
    };
    const auto all = rows("");
    EXPECT_EQ(names(all), (QStringList{"Tool", "Web", "Docs", "Api"}))
        << "equal recent activity: the later last activity first";
    // The folder text starts with the folder's given name, while the id below starts with the
    // root's id. Renaming the folder therefore leaves the id alone.
    EXPECT_EQ(all[0].folder, "Work/tool");
    EXPECT_TRUE(all[0].news);
    EXPECT_FALSE(all[1].news);
    EXPECT_EQ(all[0].id(), "a/tool");
    EXPECT_FALSE(all[3].health);
    EXPECT_EQ(names(rows("web")), QStringList{"Web"});
    // "work/do" is found in "Work/docs" regardless of case, although the name Docs does not
    // contain it.
    EXPECT_EQ(names(rows("work/do")), QStringList{"Docs"}) << "the folder text matches too";

    struct Case {
        const char* name;
        ProjectBoardModel::Input input;
        std::vector<ProjectBoardRow> rows;
        QStringList active;
        QStringList quiet;
        std::optional<QString> note;
        bool suggestions;
    };
    const QSet<RootPath> quiet{RootPath{"a", "docs"}};
    // With no rows the note depends on the state: still reading before the first snapshot, silent
    // while catching up, and otherwise worded by whether there is a search. Suggestions show only
    // with a snapshot, an empty search and the last input set. A search also turns off the split,
    // so Docs returns to its place among the active rows.
    const std::vector<Case> cases{
        {"no snapshot", {false, true, "", true, true}, {}, {}, {}, "Reading your folders…", false},
        {"catching up", {true, true, "", false, true}, {}, {}, {}, std::nullopt, true},
        {"read", {true, false, "", false, true}, {}, {}, {}, "No projects yet.", true},
        {"no match", {true, false, "zzz", false, true}, {}, {}, {}, "No projects match.", false},
        {"quiet mode",
         {true, false, "", true, true},
         all,
         {"Tool", "Web", "Api"},
         {"Docs"},
         std::nullopt,
         true},
        {"quiet mode, searching",
         {true, false, "o", true, true},
         all,
         {"Tool", "Web", "Docs", "Api"},
         {},
         std::nullopt,
         false},
        {"quiet mode off",
         {true, false, "", false, false},
         all,
         {"Tool", "Web", "Docs", "Api"},
         {},
         std::nullopt,
         false},
    };
    for (const Case& c : cases) {
        // The rows are handed in ready-made; the query in the input affects the split, the note
        // and the suggestions, not which rows remain.
        const auto content = ProjectBoardModel::content(c.input, c.rows, quiet);
        EXPECT_EQ(names(content.active), c.active) << c.name;
        EXPECT_EQ(names(content.quiet), c.quiet) << c.name;
        EXPECT_EQ(content.note, c.note) << c.name;
        EXPECT_EQ(content.suggestions, c.suggestions) << c.name;
    }
    EXPECT_EQ(QuietFold::title(1), "Quiet (1)");
    EXPECT_EQ(QuietFold::spoken(1), "1 quiet project");
    EXPECT_EQ(QuietFold::spoken(2), "2 quiet projects");
}

TEST(ProjectBoardModel, APlanOnlyCountsWithItems)
{
    IndexSnapshot made = snapshot();
    Plan plan;
    plan.phases = {{"Build", 1, 1, 2}};
    // The second plan file exists but has no phases, so the project at the root counts as having
    // no plan.
    made.setPlans({{RootPath{"a", "web/PLAN.md"}, plan}, {RootPath{"a", "PLAN.md"}, Plan{}}});
    EXPECT_EQ(ProjectBoardModel::plan(made, RootPath{"a", "web"}), plan);
    EXPECT_FALSE(ProjectBoardModel::plan(made, RootPath{"a", ""}));
    // An unknown root has no name to put first, so the text begins with the slash.
    EXPECT_EQ(ProjectBoardModel::folder(made, RootPath{"gone", "x"}), "/x");
}

TEST(ActivityBars, BarsGrowWithTheSquareRootOfTheirCounts)
{
    using Fill = ActivityBars::Fill;
    using Bar = ActivityBars::Bar;
    // No data, zero, one and the largest count in one span. By square root, 1 against 4 is a half
    // and not a quarter, so its bar reaches 9 where the largest reaches 14. Zero and no data are
    // both 2 high and differ only in their fill.
    const ActivitySpan weeks(ActivitySpan::Unit::week, {std::nullopt, 0, 1, 4});
    EXPECT_EQ(
        ActivityBars::bars(weeks, false),
        (std::vector<Bar>{{2, Fill::blank}, {2, Fill::faint}, {9, Fill::moss}, {14, Fill::moss}}));
    // With true as the second argument, a bar without data is filled like a zero.
    EXPECT_EQ(ActivityBars::bars(weeks, true)[0], (Bar{2, Fill::faint}));
    const ActivitySpan days(ActivitySpan::Unit::day, {std::nullopt, 0, 1, 4});
    EXPECT_EQ(ActivityBars::bars(days, false)[3], (Bar{14, Fill::leaf}));
    // A single count is its own largest, so even 1 fills the full height.
    EXPECT_EQ(ActivityBars::bars(ActivitySpan(ActivitySpan::Unit::week, {1}), false),
              (std::vector<Bar>{{14, Fill::moss}}));
    // The label goes by the unit and not by the number of values; this span has only four.
    EXPECT_EQ(ActivityBars::label(weeks), "Activity, last 8 weeks");
    EXPECT_EQ(ActivityBars::value(weeks), "none, 0, 1, 4");
    // Four bars 3 wide with three gaps of 2 between them make 18; no gap follows the last bar.
    EXPECT_EQ(ActivityBars::barsWidth(weeks), 4 * 3 + 3 * 2);

    // The drawn width is held between 0 and the full width, but the spoken text is not: 1.5 fills
    // 100 of 100 and is still read as 150 percent. A half is rounded up, so 12.5 becomes 13.
    EXPECT_EQ(ProgressBar::filled(1.5, 100), 100);
    EXPECT_EQ(ProgressBar::spoken(1.5), "150 percent");
    EXPECT_EQ(ProgressBar::spoken(0.125), "13 percent");
    EXPECT_EQ(ProgressBar::filled(-1, 100), 0);
}

TEST(ProjectSuggestionCard, NamesTheFolderAndSaysWhy)
{
    IndexSnapshot made = snapshot();
    RootInfo plain;
    plain.id = "b";
    plain.url = QUrl::fromLocalFile("/home/u/books");
    // setRoots replaces the whole list, so the first root has to be passed again next to the new
    // one.
    made.setRoots({made.roots()[0], plain});
    // The name falls back in steps: the given name, then the last part of the folder's path, then
    // the bare root id. Below a root, the path within it is used.
    EXPECT_EQ(ProjectSuggestionCard::name(RootPath{"a", ""}, made), "Work") << "the given name";
    EXPECT_EQ(ProjectSuggestionCard::name(RootPath{"b", ""}, made), "books");
    EXPECT_EQ(ProjectSuggestionCard::name(RootPath{"c", ""}, made), "c");
    EXPECT_EQ(ProjectSuggestionCard::name(RootPath{"a", "web/site"}, made), "web/site");
    // The two nested reasons differ in whether the outer project is known: "web" is shown by its
    // name Web, and "gone" has no project, so its path is used as it stands.
    const ProjectSuggestion suggestion{
        RootPath{"a", "web/site"},
        {ProjectSuggestion::PlanFile{}, ProjectSuggestion::ChapterFiles{4},
         ProjectSuggestion::ProjectNote{"web/site/notes/about.md"},
         ProjectSuggestion::Nested{"web"}, ProjectSuggestion::Nested{"gone"}}};
    EXPECT_EQ(ProjectSuggestionCard::why(suggestion, made),
              "It has a PLAN.md. It has 4 numbered chapters. about.md says project: in its "
              "front-matter. A Hugo site inside Web. A Hugo site inside gone.");
    EXPECT_EQ(ProjectSuggestionCard::text(suggestion, made), "**web/site** looks like a project");
}

TEST(ProgressBar, AChangeMovesUnderItsSpringOrAtOnceWithReducedMotion)
{
    using namespace std::chrono_literals;
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduced motion" : "motion");
        // Declared before the host, so the timers are still there when the host and its bar are
        // destroyed.
        support::SteppedTimers timers;
        QWidget host;
        MotionEnvironment::set(&host, timers, [reduce] { return reduce; });
        auto* bar = new ProgressBar(0.25, &host);
        EXPECT_EQ(bar->shownFraction(), 0.25);
        bar->setFraction(0.75);
        // The accessible name gives the new value at once, while the drawn fraction is still on
        // its way.
        EXPECT_EQ(bar->accessibleName(), "75 percent");
        // Short enough to catch the spring between 0.25 and 0.75; with reduced motion the bar must
        // already have arrived.
        timers.advance(64ms);
        if (reduce) {
            EXPECT_EQ(bar->shownFraction(), 0.75);
        } else {
            EXPECT_GT(bar->shownFraction(), 0.25);
            EXPECT_LT(bar->shownFraction(), 0.75);
        }
        timers.advance(1s);
        EXPECT_EQ(bar->shownFraction(), 0.75);
    }
}

TEST(HealthDot, AttentionIsAmberAndMissingFilesAloneStayHealthy)
{
    const Look look;
    ProjectHealth health;
    EXPECT_FALSE(HealthDot::colour(nullptr, look));
    // A missing file is only a suggestion and does not change the colour. Once a stale recency
    // signal joins it, the dot turns amber, although the first signal is still there.
    health.signalList = {HealthSignal::MissingSetup{{"README"}}};
    EXPECT_EQ(HealthDot::colour(&health, look), Palette::moss(look));
    health.signalList.push_back(HealthSignal::Recency{now, true});
    EXPECT_EQ(HealthDot::colour(&health, look), Palette::amber(look));
    const QPixmap drawn = HealthDot::dot(Palette::moss(look)).pixmap(12, 12);
    EXPECT_EQ(drawn.size(), QSize(12, 12));
}
