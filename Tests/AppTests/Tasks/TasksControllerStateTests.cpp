/*
 * Checks the state the controller keeps beyond a single list: folds, phases, the focus card,
 * offers, tasks taken out, the selection and the wrappers shared between draws. Stored values are
 * written to defaults before make(), because a controller picks them up when it is made, and a
 * second controller over the same defaults shows what was really saved. The plain tests near the
 * end cover comparing search requests and writing finished tasks to JSON and back.
 */
#include "ControllerFixture.h"
#include "TaskFixture.h"

using namespace quorlen;
using namespace quorlen::support;

namespace {

using StateTest = ControllerTest;

TEST_F(StateTest, StartsEmptyWithNothingStored)
{
    // Nothing is put into defaults first, so the stored choices show their fallback for a missing
    // key.
    TasksController& tasks = make();
    EXPECT_TRUE(tasks.choices().openPlanFolds().isEmpty());
    EXPECT_TRUE(tasks.choices().phaseStates().isEmpty());
    EXPECT_EQ(tasks.focusQueue().prompts(), FocusPrompts());
    EXPECT_EQ(tasks.focusQueue().kept(), KeptFocus());
    EXPECT_FALSE(tasks.focusQueue().cardOpen());
    EXPECT_TRUE(tasks.focusQueue().offers().isEmpty());
    EXPECT_FALSE(tasks.focusQueue().leadOffer());
    EXPECT_TRUE(tasks.choices().takenOut().isEmpty());
    EXPECT_EQ(tasks.clock(), clock.now());
    EXPECT_EQ(tasks.focusQueue().peek(), TasksFocus::Peek{});
}

// One row of the table below: what two settings hold, and whether the card should be open as a
// result. The two are QVariants so that a wrong type can be stored as well as a right one.
struct CardCase {
    const char* name;
    QVariant cardOpen;   // invalid: not stored
    QVariant cardsOpen;  // invalid: not stored
    bool open;
};

class CardOpen : public ControllerTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(CardOpen, ReadsTheBooleanOrTheOlderList)
{
    const CardCase& c = GetParam();
    // An invalid QVariant stands for a key that is absent, so it must not be written at all.
    if (c.cardOpen.isValid()) defaults->setValue("focusCardOpen", c.cardOpen);
    if (c.cardsOpen.isValid()) defaults->setValue("focusCardsOpen", c.cardsOpen);
    EXPECT_EQ(make().focusQueue().cardOpen(), c.open) << c.name;
}

// A real Boolean in focusCardOpen decides, whatever the list holds. Without one, and the string
// "true" is not one, the card is open if focusCardsOpen has an entry: {"a"} opens it and {} does
// not.
INSTANTIATE_TEST_SUITE_P(
    Stored, CardOpen,
    ::testing::Values(CardCase{"older list", {}, QStringList{"a"}, true},
                      CardCase{"a string is no Boolean", QString("true"), QStringList{"a"}, true},
                      CardCase{"empty older list", QString("true"), QStringList{}, false},
                      CardCase{"false wins", false, QStringList{"a"}, false},
                      CardCase{"true", true, {}, true}));

TEST_F(StateTest, AValueThatDoesNotReadWholeFallsBackAlone)
{
    // A broken value must not pull down the others: this one is not JSON at all, yet the leading
    // offer below is still read.
    defaults->setValue("focusPrompts", "{not json");
    defaults->setValue(
        "focusOffers",
        R"({"r/a":{"fromRow":true,"key":{"file":{"path":"a","root":"r"},"text":"t"}},)"
        R"("r/b":{"key":{"file":{"path":"b","root":"r"},"text":"u"}}})");
    defaults->setValue("focusOfferLeading", "r/a");
    // One bad value voids the whole map: "no" is not a Boolean, so the good entry for "One" is
    // lost with it. The number 3 does the same to the list of folds in the next statement.
    defaults->setValue("planPhaseStates",
                       QVariantMap{{"r/PLAN.md", QVariantMap{{"One", true}, {"Two", "no"}}}});
    defaults->setValue("openPlanFolds", QVariantList{"r/PLAN.md", 3});
    // The same task twice is not an error: the entries are read into a set, which keeps one.
    defaults->setValue(
        "postTasksTakenOut",
        R"([{"file":{"path":"a","root":"r"},"text":"t"},{"file":{"path":"a","root":"r"},"text":"t"}])");
    const TasksController& tasks = make();
    EXPECT_EQ(tasks.focusQueue().prompts(), FocusPrompts());
    EXPECT_TRUE(tasks.focusQueue().offers().isEmpty());  // one entry lacks "fromRow"
    // Read on its own, so it stays although the offers it points into were dropped.
    EXPECT_EQ(tasks.focusQueue().leadOffer(), QString("r/a"));
    EXPECT_TRUE(tasks.choices().phaseStates().isEmpty());
    EXPECT_TRUE(tasks.choices().openPlanFolds().isEmpty());
    EXPECT_EQ(tasks.choices().takenOut().size(), 1);
}

TEST_F(StateTest, RemembersChoicesAcrossControllers)
{
    TasksController& tasks = make();
    // Toggled z first and a second, yet stored in sorted order, so the saved value does not depend
    // on the order of clicks.
    tasks.choices().togglePlanFold(RootPath{"r", "z/PLAN.md"});
    tasks.choices().togglePlanFold(RootPath{"r", "a/PLAN.md"});
    EXPECT_EQ(defaults->value("openPlanFolds").toStringList(),
              (QStringList{"r/a/PLAN.md", "r/z/PLAN.md"}));
    tasks.focusQueue().toggleCard();
    tasks.focusQueue().putAway("today");
    tasks.focusQueue().saveKept();

    TaskList::Section plan = section("Plan", "PLAN.md", {});
    plan.extras().phases =
        std::vector<Plan::Phase>{Plan::Phase{.name = "One"}, Plan::Phase{.name = "Two"}};
    // currentPhase sets the default, with phase 0 open and the other folded, while openPhases says
    // what the section shows now. togglePhase() flips what is shown and stores the result under
    // the phase's name only where it differs from the default.
    plan.extras().currentPhase = 0;
    plan.extras().openPhases = {0};
    tasks.choices().togglePhase(1, plan);  // folded by default: opened
    tasks.choices().togglePhase(0, plan);  // open by default: folded

    // Made while the first controller still lives, so it can know these choices only from what has
    // already been stored.
    TasksController again(*library, *preferences, *defaults, clock, {}, nullptr, Calendar());
    EXPECT_EQ(again.choices().openPlanFolds(), (QSet<QString>{"r/a/PLAN.md", "r/z/PLAN.md"}));
    EXPECT_TRUE(again.focusQueue().cardOpen());
    // Asks about the same day on which putAway() was called, so the prompt has to stay away.
    EXPECT_FALSE(
        again.focusQueue().prompts().asks("today", FocusPrompts::day(clock.now(), Calendar())));
    EXPECT_EQ(again.choices().phaseStates().value("r/PLAN.md"),
              (QHash<QString, bool>{{"One", false}, {"Two", true}}));

    // The section is not rebuilt between toggles, so the test sets by hand what it would show by
    // now.
    plan.extras().openPhases = {1};
    tasks.choices().togglePhase(1, plan);  // back to its default: the entry goes
    // Phase 0 now shows as folded. Toggling opens it, which is its default, so its entry goes too
    // and the map ends up empty.
    plan.extras().openPhases = {};
    tasks.choices().togglePhase(0, plan);
    EXPECT_TRUE(tasks.choices().phaseStates().isEmpty());
}

TEST_F(StateTest, AnnouncesOnlyRealChanges)
{
    TasksController& tasks = make();
    int list = 0, selection = 0;
    QObject::connect(&tasks, &TasksController::listInputsChanged, [&] { ++list; });
    QObject::connect(&tasks, &TasksController::selectionChanged, [&] { ++selection; });
    tasks.choices().setFoldOpen(true);
    // Setting the value it already has sends no signal, so the first call and toggleMore() make
    // the 2 below.
    tasks.choices().setFoldOpen(true);
    tasks.choices().toggleMore("g");
    EXPECT_EQ(list, 2);

    TaskList shown;
    shown.groups = {group("web", {section("S", "TODO.md", {task("TODO.md", 1, "a")})})};
    const IndexedItem row = shown.groups[0].sections[0].rows[0].get();
    tasks.selecting().select(row, shown.groups[0], shown);
    // How many signals one select() sends is left open; what matters is that selecting the same
    // row again adds none.
    const int once = selection;
    tasks.selecting().select(row, shown.groups[0], shown);
    EXPECT_EQ(selection, once);
    EXPECT_TRUE(tasks.selecting().clearSelection());
    // The result tells whether there was a selection to clear, so the second call gives false.
    EXPECT_FALSE(tasks.selecting().clearSelection());
}

TEST_F(StateTest, SharesOneWrapperPerListWithTheP0GroupFirst)
{
    TasksController& tasks = make();
    TaskList list;
    list.groups = {group("web", {})};
    const auto built = std::make_shared<const TaskList>(list);
    const auto first = tasks.shownState().wrapped(built);
    EXPECT_EQ(tasks.shownState().wrapped(built), first);
    EXPECT_EQ(tasks.shownState().wrapped(std::make_shared<const TaskList>(list)),
              first);  // an equal rebuild
    ASSERT_TRUE(first->group("r/web"));
    // The list has no P0 group of its own. The wrapper adds one, so this lookup finds it all the
    // same.
    EXPECT_TRUE(first->group(TaskList::p0GroupID()));

    TaskList other = list;
    other.groups.push_back(TaskList::p0Group());
    other.groups.back().held = 5;  // the same id, another group
    const auto second = tasks.shownState().wrapped(std::make_shared<const TaskList>(other));
    EXPECT_NE(second, first);
    // The wrapper's own P0 group stands first and wins over the list's group of the same id, so
    // held is 0 and not 5.
    EXPECT_EQ(second->group(TaskList::p0GroupID())->held, 0);
}

// Two pages drawn in turns each find their list's wrapper again while their rows hold it, and
// an equal rebuild of either takes that one.
TEST_F(StateTest, WrappersOfListsDrawnInTurnsAreFoundAgain)
{
    TasksController& tasks = make();
    TaskList today;
    today.groups = {group("web", {})};
    TaskList all = today;
    all.groups.push_back(group("app", {}));
    const auto todayList = std::make_shared<const TaskList>(today);
    const auto allList = std::make_shared<const TaskList>(all);
    const auto todayRows = tasks.shownState().wrapped(todayList);
    const auto allRows = tasks.shownState().wrapped(allList);
    ASSERT_NE(todayRows, allRows);
    // Keeping only the latest wrapper would fail here, since each call asks for the list that was
    // not drawn last.
    for (int turn = 0; turn < 2; ++turn) {
        EXPECT_EQ(tasks.shownState().wrapped(todayList), todayRows);
        EXPECT_EQ(tasks.shownState().wrapped(allList), allRows);
    }
    EXPECT_EQ(tasks.shownState().wrapped(std::make_shared<const TaskList>(today)), todayRows);
    EXPECT_EQ(tasks.shownState().wrapped(std::make_shared<const TaskList>(all)), allRows);
}

}  // namespace

namespace {

TEST(SearchRequest, SharesABuildOnlyWhenEveryFieldIsEqual)
{
    SearchRequest a;
    a.finished = {TaskList::key(task("a.md", 0, "a")), TaskList::key(task("b.md", 0, "b"))};
    a.opened = {"x", "y"};
    SearchRequest b;
    // The same entries in another order, here and in finished, still make an equal request.
    b.opened = {"y", "x"};
    b.finished = {TaskList::key(task("b.md", 0, "b")), TaskList::key(task("a.md", 0, "a"))};
    EXPECT_EQ(a, b);
    // The refresh number alone sets two requests apart, so a build is not shared across refreshes.
    b.refresh = 1;
    EXPECT_FALSE(a == b);
}

TEST(TasksFinished, ReadsBackWhatItWrites)
{
    const TasksFinished plain{TaskList::key(task("a.md", 0, "a")), true, std::nullopt};
    const auto text = plain.toJson().write();
    ASSERT_TRUE(text);
    // An empty ended is left out of the text, and reading takes the missing key as empty again.
    EXPECT_FALSE(text->contains("ended"));
    EXPECT_EQ(TasksFinished::fromJson(*JsonValue::parse(*text)), plain);

    TasksFinished ended = plain;
    ended.ended = TaskListEndedBlock{TaskList::p0Key(), "g", RootPath{"r", "a.md"}, 3, {"t"}};
    EXPECT_EQ(TasksFinished::fromJson(ended.toJson()), ended);
    // A missing fromRow has no such fallback: the whole record is refused, which is what voids the
    // stored offers in the test of broken values above.
    EXPECT_FALSE(TasksFinished::fromJson(
        *JsonValue::parse(R"({"key":{"file":{"path":"a","root":"r"},"text":"t"}})")));
}

using PruneTest = ControllerTest;

TEST_F(PruneTest, DropsOffersAndForgetsTasksTakenOut)
{
    const TaskListKey a = TaskList::key(task("a.md", 0, "a"));
    const TaskListKey b = TaskList::key(task("b.md", 0, "b"));
    // Stored in the form the controller reads: JSON text with one finished task under each
    // folder/path key.
    JsonValue::Object offers{{"r/a", TasksFinished{a, true, std::nullopt}.toJson()},
                             {"r/b", TasksFinished{b, false, std::nullopt}.toJson()}};
    defaults->setValue("focusOffers", QString::fromUtf8(*JsonValue(offers).write()));
    defaults->setValue("focusOfferLeading", "r/a");
    defaults->setValue(
        "postTasksTakenOut",
        QString::fromUtf8(*JsonValue(JsonValue::Array{a.toJson(), b.toJson()}).write()));
    TasksController& tasks = make();
    ASSERT_EQ(tasks.focusQueue().offers().size(), 2);
    // The condition is asked with each offer's task key. Dropping "r/a" also clears the lead that
    // named it, both in memory and in defaults, so a later controller does not read a lead without
    // its offer.
    tasks.focusQueue().dropOffers([&](const TaskListKey& key) { return key == a; });
    EXPECT_EQ(tasks.focusQueue().offers().keys(), QStringList{"r/b"});
    EXPECT_FALSE(tasks.focusQueue().leadOffer());
    EXPECT_FALSE(defaults->contains("focusOfferLeading"));

    // Works by file: the task of a.md is forgotten and the one of b.md stays.
    tasks.choices().forgetTakenOut(RootPath{"r", "a.md"});
    EXPECT_EQ(tasks.choices().takenOut(), QSet<TaskListKey>{b});
    // A fresh controller over the same defaults shows that both removals were saved.
    TasksController again(*library, *preferences, *defaults, clock, {}, nullptr, Calendar());
    EXPECT_EQ(again.choices().takenOut(), QSet<TaskListKey>{b});
    EXPECT_EQ(again.focusQueue().offers().size(), 1);
}

TEST_F(PruneTest, NamesASnoozeDayInTheUsersLocale)
{
    // Made without arguments, a QLocale is a copy of the current default. That default holds for
    // the whole process, so it is put back before the check and later tests do not see the change.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Months count from 1, so month 1 with day 5 is January 5, a Monday in that year.
    const QString text = make().snoozes().snoozeDayText(SnoozeDay{2026, 1, 5});
    QLocale::setDefault(before);
    EXPECT_EQ(text, "Mon, Jan 5");
}

}  // namespace
