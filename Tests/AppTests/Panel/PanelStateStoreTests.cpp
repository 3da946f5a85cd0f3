/*
 * Checks how PanelState reads its settings file and what it writes back. A test seeds a file,
 * calls make() to load a state from it, and then compares the state's getters and the raw stored
 * keys. Seeding must come before make(), and a second make() replaces the earlier state. The cases
 * cover defaults, values of the wrong kind, the older per-tab scope titles and a full reset.
 */
#include "Panel/PanelStateFixture.h"

#include <QJsonArray>

using namespace quorlen;
using quorlen::support::PanelStateTest;

namespace {

TEST_F(PanelStateTest, freshSettingsGiveTheDefaults)
{
    // The only key in the file is one the state does not keep, so everything else has to come from
    // the defaults.
    seed({{"panel.recent", QJsonArray{"x"}}});
    State& s = make();
    EXPECT_EQ(s.tab(), Tab::today);
    EXPECT_EQ(s.pick(), std::nullopt);
    EXPECT_EQ(s.filters(), (QSet<Filter>{Filter::tasks, Filter::ideas}));
    EXPECT_EQ(s.fileChoice(), std::nullopt);
    EXPECT_FALSE(s.snoozedChoice());
    EXPECT_EQ(s.postsShow(), State::PostsShow::both);
    EXPECT_EQ(s.clipShow(), State::ClipShow::all);
    EXPECT_EQ(s.todayShow(), TodayShow::all);
    EXPECT_FALSE(s.projectCardOpen());
    EXPECT_TRUE(s.barShown());
    EXPECT_FALSE(s.searching());
    EXPECT_TRUE(s.query().isEmpty());
    EXPECT_TRUE(s.docks());
    EXPECT_EQ(s.squareCorners(), DockedFrame::Corners::rounded());
    EXPECT_EQ(s.title(), "All today");
    EXPECT_FALSE(has("panel.recent"));
    // Loading alone doesn't write the defaults: the tab key stays absent until a tab is chosen.
    EXPECT_FALSE(has("panel.tab"));
}

TEST_F(PanelStateTest, aStoredTasksScopeOfTodayStartsOnToday)
{
    // "Today" stored as a scope of tasks selects the today tab, even though the stored tab says
    // tasks.
    seed({{"panel.scopes", QJsonObject{{"tasks", "Today"}}}, {"panel.tab", "tasks"}});
    State& s = make();
    EXPECT_EQ(s.tab(), Tab::today);
    EXPECT_EQ(s.pick(), std::nullopt);
}

TEST_F(PanelStateTest, aStoredSiteScopeBecomesALegacyPickResolvedByTitle)
{
    seed({{"panel.scopes", QJsonObject{{"posts", "Blog"}, {"tasks", "App"}}},
          {"panel.tab", "posts"}});
    State& s = make();
    EXPECT_EQ(s.tab(), Tab::posts);
    EXPECT_EQ(s.pick(), site);
    EXPECT_EQ(s.scope(Tab::posts), "Blog");
    // Until a tab can place the title, there is no pick.
    m_titles.clear();
    EXPECT_EQ(s.pick(), std::nullopt);
    EXPECT_EQ(s.scope(Tab::posts), "All sites");
}

TEST_F(PanelStateTest, emptyPickDataMeansNoPickAndNoLegacyScopes)
{
    // A pick key that is present but empty still counts as an answer, so the scope title "App" is
    // ignored although it could be resolved.
    seed({{"panel.pick", ""},
          {"panel.scopes", QJsonObject{{"tasks", "App"}}},
          {"panel.tab", "tasks"}});
    EXPECT_EQ(make().pick(), std::nullopt);
    // The JSON lacks its closing brace, and a pick that can't be parsed reads as none.
    seed({{"panel.pick", "{\"root\":\"r1\""}, {"panel.tab", "tasks"}});
    EXPECT_EQ(make().pick(), std::nullopt);
}

TEST_F(PanelStateTest, thePickIsStoredAsJson)
{
    seed({{"panel.pick", R"({"path":"app","root":"r1"})"}, {"panel.tab", "tasks"}});
    State& s = make();
    EXPECT_EQ(s.pick(), project);
    EXPECT_EQ(s.title(), "App");
    s.pick(site);
    EXPECT_EQ(stored("panel.pick").toString(), R"({"path":"blog","root":"r1"})");
    s.pick(std::nullopt);
    // Clearing stores an empty text instead of removing the key. With the key gone, the next start
    // would fall back to the old scope titles and could bring back a pick the user had cleared.
    EXPECT_TRUE(has("panel.pick"));
    EXPECT_EQ(stored("panel.pick").toString(), "");
}

TEST_F(PanelStateTest, filtersSkipUnknownNamesAndAreWrittenSorted)
{
    struct Case {
        QJsonValue stored;
        QSet<PanelState::Filter> loaded;
    };
    const QSet<Filter> both{Filter::tasks, Filter::ideas};
    // An unknown name is skipped, and if nothing usable remains, both filters apply. The last case
    // is a plain string instead of an array and also falls back.
    const Case cases[] = {
        {QJsonArray{"ideas", "notes"}, {Filter::ideas}},
        {QJsonArray{"notes"}, both},
        {QJsonArray{}, both},
        {QJsonArray{"tasks"}, {Filter::tasks}},
        {"ideas", both},
    };
    for (const Case& c : cases) {
        seed({{"panel.filters", c.stored}});
        EXPECT_EQ(make().filters(), c.loaded)
            << QJsonDocument(QJsonObject{{"v", c.stored}}).toJson().constData();
    }
    // The state comes from the last case and already has both filters, yet the call must still
    // write them. Sorting gives the file a stable order, which a QSet does not have.
    m_state->setFilters(both);
    EXPECT_EQ(stored("panel.filters").toStringList(), (QStringList{"ideas", "tasks"}));
}

TEST_F(PanelStateTest, aFileChoiceWinsOverTheSnoozedChoice)
{
    seed({{"panel.fileChoice", "bugs"}, {"panel.snoozedChoice", true}});
    State& s = make();
    EXPECT_EQ(s.fileChoice(), ShowFile::bugs);
    EXPECT_FALSE(s.snoozedChoice());

    // "notes" names no file choice, so it reads as none and the snoozed choice stands.
    seed({{"panel.fileChoice", "notes"}, {"panel.snoozedChoice", true}});
    // This replaces the state behind s, so s must not be used from here on.
    State& other = make();
    EXPECT_EQ(other.fileChoice(), std::nullopt);
    EXPECT_TRUE(other.snoozedChoice());

    other.show(ShowFile::plan);
    EXPECT_EQ(stored("panel.fileChoice").toString(), "plan");
    EXPECT_FALSE(stored("panel.snoozedChoice").toBool());
    // The two choices exclude each other in the file as well: choosing a file clears the snoozed
    // flag, and choosing snoozed removes the file key.
    other.showSnoozed();
    EXPECT_FALSE(has("panel.fileChoice"));
}

TEST_F(PanelStateTest, storedValuesOfTheWrongKindReadAsTheirDefaults)
{
    // The string "false" is not a boolean, "Tasks" has the wrong case and 2 is not a text, so
    // those keys fall back. "new" and true are valid, which shows that one bad key doesn't spoil
    // the others.
    seed({{"panel.barShown", "false"},
          {"panel.tab", "Tasks"},
          {"panel.postsShow", "everything"},
          {"panel.clipShow", 2},
          {"panel.todayShow", "new"},
          {"panel.projectCardOpen", true}});
    State& s = make();
    EXPECT_TRUE(s.barShown());
    EXPECT_EQ(s.tab(), Tab::today);
    EXPECT_EQ(s.postsShow(), State::PostsShow::both);
    EXPECT_EQ(s.clipShow(), State::ClipShow::all);
    EXPECT_EQ(s.todayShow(), TodayShow::fresh);
    EXPECT_TRUE(s.projectCardOpen());
}

TEST_F(PanelStateTest, theProjectsBoardIsNotRestoredWithAPick)
{
    seed({{"panel.todayShow", "projects"}, {"panel.pick", R"({"path":"app","root":"r1"})"}});
    State& s = make();
    EXPECT_EQ(s.todayShow(), TodayShow::all);
    // The replacement is also written back during loading, so the file no longer names the board.
    EXPECT_EQ(stored("panel.todayShow").toString(), "all");
}

TEST_F(PanelStateTest, settingTheShownTabWritesNothingAndKeepsTheSearch)
{
    State& s = make();
    s.startSearch();
    s.setTyped("x");
    // Today is already shown, so this must return before it writes the key, ends the search or
    // leaves the view.
    s.setTab(Tab::today);
    EXPECT_FALSE(has("panel.tab"));
    EXPECT_TRUE(s.searching());
    EXPECT_EQ(m_left, 0);

    s.setTab(Tab::posts);
    EXPECT_EQ(stored("panel.tab").toString(), "posts");
    EXPECT_FALSE(s.searching());
    EXPECT_TRUE(s.query().isEmpty());
    EXPECT_EQ(m_left, 1);
}

TEST_F(PanelStateTest, resetWritesEveryChoiceBack)
{
    seed({{"panel.tab", "clipboard"},
          {"panel.filters", QJsonArray{"ideas"}},
          {"panel.fileChoice", "tests"},
          {"panel.clipShow", "links"},
          {"panel.barShown", false},
          {"panel.pick", R"({"path":"app","root":"r1"})"}});
    State& s = make();
    s.reset();
    EXPECT_EQ(s.tab(), Tab::today);
    EXPECT_EQ(s.pick(), std::nullopt);
    EXPECT_EQ(stored("panel.tab").toString(), "today");
    EXPECT_EQ(stored("panel.filters").toStringList(), (QStringList{"ideas", "tasks"}));
    // No file choice is stored as a missing key, while no pick is stored as an empty text.
    EXPECT_FALSE(has("panel.fileChoice"));
    EXPECT_EQ(stored("panel.clipShow").toString(), "all");
    EXPECT_EQ(stored("panel.postsShow").toString(), "both");
    EXPECT_EQ(stored("panel.todayShow").toString(), "all");
    EXPECT_EQ(stored("panel.pick").toString(), "");
    EXPECT_TRUE(stored("panel.barShown").toBool());
    EXPECT_FALSE(stored("panel.projectCardOpen").toBool());
}

}  // namespace
