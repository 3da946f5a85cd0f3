/*
 * Checks the values behind the focus part of the Today page: which view leads, what it says, which
 * icon, box and click it gets, and which choices it offers. No page is built; the tests call
 * static functions on hand-made facts and compare the results. Where a rule has many cases, the
 * test keeps a table and a loop runs each row. Choices carry callbacks, so two of the tests run
 * the choices' actions directly and record what gets called.
 */
#include "Today/FileFocusText.h"
#include "Today/FocusKind.h"
#include "Today/FocusLeadModel.h"
#include "Today/FocusOfferChoices.h"
#include "Today/FocusQueueText.h"
#include "Today/TagChoices.h"
#include "Today/UrgentTexts.h"

#include "../Tasks/TaskFixture.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

using Shown = FocusLeadModel::Shown;

QStringList titles(const std::vector<Choice>& choices)
{
    QStringList made;
    for (const Choice& choice : choices) made << choice.title;
    return made;
}

TEST(FocusLeadModelTest, AnOfferWinsThenTheCardThenThePrompt)
{
    struct Case {
        bool offer, focus, asks;
        Shown shown;
    };
    // The order of precedence is offer, focus, prompt. With false, true, true the card is shown
    // although a prompt is wanted too, and only false, false, true reaches the prompt.
    const Case cases[] = {
        {true, true, false, Shown::offer},     {true, false, false, Shown::offer},
        {true, false, true, Shown::offer},     {false, true, false, Shown::card},
        {false, true, true, Shown::card},      {false, false, true, Shown::prompt},
        {false, false, false, Shown::nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offer << c.focus << c.asks);
        EXPECT_EQ(FocusLeadModel::shown(c.offer, c.focus, c.asks), c.shown);
        EXPECT_EQ(FocusLeadModel::shows(c.offer, c.focus, c.asks), c.shown != Shown::nothing);
    }
}

TEST(FocusLeadModelTest, TheCardShowsThePeekedEntryElseTheFocus)
{
    TaskList list;
    for (int i = 0; i < 3; ++i) list.queue.push_back(task("TODO.md", i, QString("q%1").arg(i)));
    // The focus is the same task as the first queue entry, so the peek of 7 below, which finds no
    // entry, falls back to the focus and gives q0 again.
    list.focus = list.queue[0];
    EXPECT_EQ(FocusLeadModel::shownItem(list, 0)->item.text, "q0");
    EXPECT_EQ(FocusLeadModel::shownItem(list, 2)->item.text, "q2");
    EXPECT_EQ(FocusLeadModel::shownItem(list, 7)->item.text, "q0");  // past the queue
    EXPECT_FALSE(FocusLeadModel::shownItem(TaskList(), 0));
}

// Builds facts with two open tasks and lets the caller change them. The parameter is a plain
// function pointer, so only lambdas without captures convert to it. It is called unconditionally:
// pass an empty lambda for no change.
FileFocusFacts facts(void (*adjust)(FileFocusFacts&))
{
    FileFocusFacts made(QStringLiteral("Title"), QStringLiteral("web"), 2, std::nullopt,
                        std::nullopt);
    adjust(made);
    return made;
}

TEST(FocusKindTest, EachKindPicksItsBodyBoxClickAndHelp)
{
    using Body = FocusKind::Body;
    using Box = FocusKind::Box;
    using Click = FocusKind::Click;
    // The kind follows from which field is set: heading for a section, tests for failed tests,
    // files for a project, p0s for the #p0 block. Facts with none of these are a file, and no
    // facts at all mean a single task.
    const auto none = std::optional<FileFocusFacts>();
    const auto file = std::optional(facts([](FileFocusFacts&) {}));
    const auto section =
        std::optional(facts([](FileFocusFacts& f) { f.heading = SectionFocus::Heading{}; }));
    const auto tests = std::optional(facts([](FileFocusFacts& f) { f.tests = QStringList{"a"}; }));
    const auto project = std::optional(facts([](FileFocusFacts& f) { f.files = 3; }));
    const auto p0s = std::optional(facts([](FileFocusFacts& f) { f.p0s = true; }));
    struct Case {
        const char* name;
        std::optional<FileFocusFacts> facts;
        FocusKind::Around around;
        Body body;
        Box box;
        Click click;
        QString help;
    };
    const QString detail = "Open the focus's detail";
    // Pairs of rows that differ in one flag of Around show its effect. The fourth turns postPage
    // into toggleCard for a post already open, the fifth turns projectPage into nothing, and the
    // third turns a single task's detail into toggleCard.
    const Case cases[] = {
        {"post",
         file,
         {true, true, true, false, true},
         Body::slim,
         Box::publish,
         Click::postPage,
         "Open the post's detail"},
        {"post already open",
         file,
         {true, true, true, true, true},
         Body::slim,
         Box::publish,
         Click::toggleCard,
         "Open the post's detail"},
        {"failed tests",
         tests,
         {false, false, true, false, true},
         Body::fileRow,
         Box::none,
         Click::toggleCard,
         detail},
        {"project",
         project,
         {false, false, true, false, true},
         Body::slim,
         Box::stack,
         Click::projectPage,
         "Open the project's page"},
        {"project without a project",
         project,
         {false, false, true, false, false},
         Body::slim,
         Box::stack,
         Click::nothing,
         "Open the project's page"},
        {"#p0 block",
         p0s,
         {false, false, true, false, false},
         Body::slim,
         Box::spacer,
         Click::detail,
         detail},
        {"section",
         section,
         {false, false, true, false, true},
         Body::slim,
         Box::stack,
         Click::detail,
         detail},
        {"file",
         file,
         {false, false, true, false, true},
         Body::slim,
         Box::stack,
         Click::detail,
         detail},
        {"single task",
         none,
         {false, false, true, false, true},
         Body::slim,
         Box::marker,
         Click::detail,
         detail},
        {"single task, no panel state",
         none,
         {false, false, false, false, true},
         Body::slim,
         Box::marker,
         Click::toggleCard,
         detail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FocusKind::body(c.facts), c.body);
        // Of the surroundings, box() gets post and posts, and help() gets post alone. So a project
        // focus without a project keeps the help "Open the project's page" although its click is
        // Click::nothing.
        EXPECT_EQ(FocusKind::box(c.facts, c.around.post, c.around.posts), c.box);
        EXPECT_EQ(FocusKind::click(c.facts, c.around), c.click);
        EXPECT_EQ(FocusKind::help(c.facts, c.around.post), c.help);
    }
}

TEST(FocusQueueTextTest, PositionAndArrows)
{
    struct Case {
        qsizetype peek, count, queued;
        std::optional<FocusQueueText> text;
    };
    // Peek counts from 0 and the text from 1, out of queued rather than count. In these rows the
    // first flag holds when count is above 1, the second when peek is above 0, the third when peek
    // + 1 is below count: peek 2 of 3 gives true, true, false. One queued task gives no text at
    // all.
    const Case cases[] = {
        {0, 3, 3, FocusQueueText{"1 of 3", "1 of 3 in the focus queue", true, false, true}},
        {1, 3, 3, FocusQueueText{"2 of 3", "2 of 3 in the focus queue", true, true, true}},
        {2, 3, 3, FocusQueueText{"3 of 3", "3 of 3 in the focus queue", true, true, false}},
        {0, 1, 3, FocusQueueText{"1 of 3", "First of 3 in the focus queue", false, false, false}},
        {0, 1, 1, std::nullopt},
        {0, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.peek << "/" << c.count << "/" << c.queued);
        EXPECT_EQ(FocusQueueText::make(c.peek, c.count, c.queued), c.text);
    }
}

TEST(FileFocusTextTest, CountReadsTasksAndFiles)
{
    struct Case {
        qint64 open;
        std::optional<qint64> files;
        QString text;
    };
    // Zero open tasks win over the file count, so "in 0 files" is not written. Otherwise "task"
    // and "file" each take their plural from their own number, and an unset file count drops the
    // "in" part.
    const Case cases[] = {
        {0, std::nullopt, "no open tasks"}, {0, 0, "no open tasks"},
        {1, 1, "1 open task in 1 file"},    {3, 2, "3 open tasks in 2 files"},
        {1, std::nullopt, "1 open task"},
    };
    for (const Case& c : cases) {
        FileFocusFacts made("T", "", c.open, std::nullopt, std::nullopt);
        made.files = c.files;
        EXPECT_EQ(FileFocusText::count(made), c.text);
    }
}

TEST(FileFocusTextTest, DetailIconAndLabel)
{
    FileFocusFacts tests("Parser tests", "tool", 2, QString("fix it"), 4);
    tests.tests = QStringList{"parses", "rejects"};
    tests.source = QString("");
    EXPECT_EQ(FileFocusText::detail(tests), "parses, rejects · tool");
    EXPECT_EQ(FileFocusText::icon(tests), "flask");
    EXPECT_EQ(FileFocusText::accessibleLabel(tests),
              "Focus: Parser tests, 2 open tasks. Next: fix it");

    FileFocusFacts project("Web", "", 3, QString("next"), std::nullopt);
    project.files = 2;
    project.source = QString("repo");
    // The detail line gives the counts and the source. The accessible label below stops after the
    // counts: the next task is left out for a project, though it is set here and the failed tests'
    // label reads theirs.
    EXPECT_EQ(FileFocusText::detail(project), "3 open tasks in 2 files · repo");
    EXPECT_EQ(FileFocusText::icon(project), "folder");
    EXPECT_EQ(FileFocusText::accessibleLabel(project), "Focus: Web, 3 open tasks in 2 files");
    // The same facts now become a section and then a plain file. The field that marked the kind
    // before is reset each time, so each icon is checked with at most one marker set.
    project.files.reset();
    project.heading = SectionFocus::Heading{};
    EXPECT_EQ(FileFocusText::icon(project), "list.bullet");
    project.heading.reset();
    EXPECT_EQ(FileFocusText::icon(project), "doc.text");
}

TEST(FocusOfferChoicesTest, TitlesInOrderWithTheFailedTestsLast)
{
    const FailedTests one{RootPath{"r", "tests/a_test.py"}, {"parses"}};
    const FailedTests three{RootPath{"r", "tests/a_test.py"}, {"a", "b", "c"}};
    const IndexedItem candidate = task("TODO.md", 0, "next up");
    struct Case {
        std::optional<IndexedItem> candidate;
        std::optional<FailedTests> failed;
        QStringList titles;
    };
    const Case cases[] = {
        {std::nullopt, one, {"Not Now", "Focus the Failed Test"}},
        {std::nullopt, three, {"Not Now", "Focus the 3 Failed Tests"}},
        {candidate, std::nullopt, {"Not Now", "Make It the Focus"}},
        {candidate, three, {"Not Now", "Make It the Focus", "Focus the 3 Failed Tests"}},
    };
    for (const Case& c : cases) {
        const auto made = FocusOfferChoices::make(TaskList::Offer{c.candidate, c.failed, "g"}, {});
        EXPECT_EQ(titles(made), c.titles);
        for (const Choice& choice : made) EXPECT_FALSE(choice.help);
    }
}

TEST(FocusOfferChoicesTest, TheFailedTestsChoiceReadsTheOfferWhenChosen)
{
    const FailedTests tests{RootPath{"r", "tests/a_test.py"}, {"a", "b"}};
    const TaskList::Offer offer{std::nullopt, tests, "g"};
    // The failed tests' choice asks for the offer through a callback when it is chosen, so
    // changing this variable after make() changes what the action does.
    std::optional<TaskList::Offer> current = offer;
    QStringList calls;
    const auto made = FocusOfferChoices::make(
        offer, {[&] { calls << "decline"; }, [&] { calls << "take"; }, [&] { return current; },
                [&] { calls << "answer"; },
                [&](const FailedTests& t) { calls << "tests " + t.tests.join(","); }});
    // The failed tests' choice is the last one, hence back(). It has to answer the offer before it
    // hands over the tests, and the recorded order checks that.
    made.back().action();
    EXPECT_EQ(calls, (QStringList{"answer", "tests a,b"}));

    // The offer has gone (or carries no tests any more): nothing happens.
    calls.clear();
    current = std::nullopt;
    made.back().action();
    // This offer exists but has only a candidate. The action must stay just as silent as with no
    // offer: not even "answer" may be recorded.
    current = TaskList::Offer{task("TODO.md", 0, "x"), std::nullopt, "g"};
    made.back().action();
    EXPECT_TRUE(calls.isEmpty());
    made.front().action();
    EXPECT_EQ(calls, QStringList{"decline"});
}

TEST(TagChoicesTest, NotNowThenTheCandidatesBackToTheFirst)
{
    struct Case {
        std::vector<RootPath> candidates;
        QStringList titles;
    };
    // After Not Now the candidates run backwards, so Alpha, Beta is offered as Beta, Alpha and the
    // first candidate ends up last. Titles show the last part of the path: x/Gamma gives Gamma.
    const Case cases[] = {
        {{{"r", "one/Alpha"}, {"r", "two/Beta"}}, {"Not Now", "Beta", "Alpha"}},
        {{{"r", "Alpha"}, {"r", "Beta"}, {"r", "x/Gamma"}}, {"Not Now", "Gamma", "Beta", "Alpha"}},
    };
    for (const Case& c : cases) {
        QList<RootPath> linked;
        bool dismissed = false;
        const auto made = TagChoices::make(
            "web", c.candidates, TagChoices::names(c.candidates, nullptr),
            [&](const RootPath& p) { linked << p; }, [&] { dismissed = true; });
        EXPECT_EQ(titles(made), c.titles);
        EXPECT_EQ(made.front().help, "Leave #web unlinked for now");
        EXPECT_EQ(made.back().help, "Link #web to this project");
        made.back().action();
        // The last choice must link the first candidate. This would catch titles that were
        // reversed without their paths, and comparing the whole list also proves that there was
        // just one link.
        EXPECT_EQ(linked, QList<RootPath>{c.candidates.front()});
        made.front().action();
        EXPECT_TRUE(dismissed);
    }
    EXPECT_EQ(TagChoices::question("web", 2), "**#web** matches 2 projects. Which does it mean?");
}

TEST(UrgentTextsTest, MenuFollowsTheKeptBlockAndTitlesCountTheTests)
{
    KeptFocus kept;
    EXPECT_EQ(UrgentTexts::p0MenuTitle(kept), "Focus");
    kept.p0s = true;
    EXPECT_EQ(UrgentTexts::p0MenuTitle(kept), "Remove Focus");
    EXPECT_EQ(UrgentTexts::failedTestsTitle(1), "Focus the failed test");
    EXPECT_EQ(UrgentTexts::failedTestsTitle(3), "Focus the 3 failed tests");
}

}  // namespace
