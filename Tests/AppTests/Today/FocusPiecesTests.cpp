/*
 * Checks the pieces drawn around a focus on the Today page: its menu entries, its box, the count
 * and second line, and the line and head for snoozed and stale tasks. The helpers build one item
 * of notes/PLAN.md and hang facts on it, and the facts that are set decide the kind of focus.
 * Texts, entries and targets come from static functions. The widget tests build the widget, click
 * it and count the calls of its callback.
 */
#include "Cards/ChoiceButton.h"
#include "Panel/Typeface.h"
#include "Today/FocusMenu.h"
#include "Today/FocusPlacement.h"
#include "Today/ProjectCountLine.h"
#include "Today/SlimFocus.h"
#include "Today/SnoozedLine.h"
#include "Today/StackBox.h"
#include "Today/StaleBlockHead.h"

#include "../Tasks/TaskFixture.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

using Kind = FocusMenu::Entry::Kind;

// A focus of the given kind on line 4 (line 5 counted from 1) of notes/PLAN.md.
IndexedItem focus(std::optional<FileFocusFacts> facts, bool project = true)
{
    IndexedItem item = support::task(u"notes/PLAN.md"_s, 4, u"ship it #p1"_s);
    if (project) item.project = RootPath{u"r"_s, u"notes"_s};
    item.fileFocus = std::move(facts);
    return item;
}

FileFocusFacts facts(std::function<void(FileFocusFacts&)> adjust = {})
{
    FileFocusFacts made(u"PLAN.md"_s, u"notes"_s, 3, std::nullopt, std::nullopt);
    // Calling an empty std::function throws, so the default argument needs this test.
    if (adjust) adjust(made);
    return made;
}

std::vector<Kind> kinds(const IndexedItem& item)
{
    std::vector<Kind> made;
    for (const auto& entry : FocusMenu::entries(item)) made.push_back(entry.kind);
    return made;
}

TEST(FocusMenuTest, EntriesFollowTheKindOfFocus)
{
    const SectionFocus::Heading heading{4, 2, u"Now"_s, true, 9};
    struct Case {
        const char* name;
        IndexedItem item;
        std::vector<Kind> kinds;
        std::optional<qsizetype> openLine;
    };
    const std::vector<Case> cases{
        {"a single task", focus(std::nullopt), {Kind::itemMenu}, std::nullopt},
        {"the #p0 block",
         focus(facts([](FileFocusFacts& f) { f.p0s = true; })),
         {Kind::copyP0, Kind::divider, Kind::removeFocus},
         std::nullopt},
        {"a file",
         focus(facts()),
         {Kind::open, Kind::divider, Kind::copy, Kind::divider, Kind::removeFocus},
         std::nullopt},
        {"a section opens at its heading",
         focus(facts([&](FileFocusFacts& f) { f.heading = heading; })),
         {Kind::open, Kind::divider, Kind::copy, Kind::divider, Kind::removeFocus},
         5},
        {"failed tests open at their line",
         focus(facts([](FileFocusFacts& f) { f.tests = QStringList{u"parses"_s}; })),
         {Kind::open, Kind::divider, Kind::copy, Kind::divider, Kind::removeFocus},
         5},
        {"a project",
         focus(facts([](FileFocusFacts& f) { f.files = 2; })),
         {Kind::goToProject, Kind::divider, Kind::copy, Kind::divider, Kind::removeFocus},
         std::nullopt},
        {"a project focus without a project",
         focus(facts([](FileFocusFacts& f) { f.files = 2; }), false),
         {Kind::copy, Kind::divider, Kind::removeFocus},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kinds(c.item), c.kinds);
        for (const auto& entry : FocusMenu::entries(c.item)) {
            // The line is compared for open entries only; in rows without such an entry openLine
            // plays no part.
            if (entry.kind == Kind::open) {
                EXPECT_EQ(entry.line, c.openLine);
            }
        }
    }
}

TEST(StackBoxTest, HelpAndLabelByCount)
{
    const struct {
        qsizetype count;
        const char* help;
        const char* label;
    } cases[] = {
        {0, "End the focus", "End the focus"},
        {1, "Tick its open task", "Tick all 1 open tasks"},
        {4, "Tick all 4", "Tick all 4 open tasks"},
    };
    // The press must reach the callback for a count of 0 too, where the box offers to end the
    // focus instead of ticking tasks.
    for (const auto& c : cases) {
        int pressed = 0;
        StackBox box(c.count, [&] { ++pressed; });
        EXPECT_EQ(box.toolTip(), QString::fromUtf8(c.help));
        EXPECT_EQ(box.accessibleName(), QString::fromUtf8(c.label));
        // The hit area reaches beyond the squares.
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(1, 1));
        EXPECT_EQ(pressed, 1);
    }
}

TEST(ProjectCountLineTest, CountText)
{
    EXPECT_EQ(ProjectCountLine::text(3, 1), u"3 open in 1 file"_s);
    EXPECT_EQ(ProjectCountLine::text(7, 4), u"7 open in 4 files"_s);
    // A file count of 0 drops the "in" part instead of writing it out.
    EXPECT_EQ(ProjectCountLine::text(2, 0), u"2 open"_s);
}

TEST(SlimFocusTest, SecondLineAndWhereOpeningLands)
{
    const SectionFocus::Heading heading{4, 2, u"Now"_s, true, 9};
    const IndexedItem single = focus(std::nullopt);
    EXPECT_EQ(SlimFocus::text(single, QString()), single.item.displayText());

    const IndexedItem section = focus(facts([&](FileFocusFacts& f) {
        f.heading = heading;
        f.next = u"write docs"_s;
    }));
    // The text passed in wins over the next task. The next task is used only when that text is
    // empty, and with neither the second line stays empty.
    EXPECT_EQ(SlimFocus::text(section, u"Why we ship."_s), u"Why we ship."_s);
    EXPECT_EQ(SlimFocus::text(section, QString()), u"Next: write docs"_s);
    EXPECT_EQ(
        SlimFocus::text(focus(facts([&](FileFocusFacts& f) { f.heading = heading; })), QString()),
        QString());

    using Target = SlimFocus::Target;
    const RootPath own{u"r"_s, u"notes/PLAN.md"_s};
    const RootPath elsewhere{u"r"_s, u"notes/TODO.md"_s};
    struct Case {
        const char* name;
        IndexedItem item;
        Target target;
    };
    const std::vector<Case> cases{
        {"a task at its line with its anchor", single, {own, 5, single.item.anchor}},
        {"a section at its heading", section, {own, 5, std::nullopt}},
        {"a project at its next task",
         focus(facts([&](FileFocusFacts& f) {
             f.files = 2;
             f.nextFile = elsewhere;
             f.nextLine = 12;
         })),
         {elsewhere, 12, std::nullopt}},
        {"a project whose next file has no line opens its own file",
         focus(facts([&](FileFocusFacts& f) {
             f.files = 2;
             f.nextFile = elsewhere;
         })),
         {own, std::nullopt, std::nullopt}},
        {"a file at its next line",
         focus(facts([](FileFocusFacts& f) { f.nextLine = 8; })),
         {own, 8, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SlimFocus::target(c.item), c.target);
    }
}

TEST(SnoozedLineTest, LabelAndHelp)
{
    const TaskList::Snoozed one{u"TODO.md"_s, RootPath{u"r"_s, u"app/TODO.md"_s}, true, 1};
    EXPECT_EQ(SnoozedLine::label(one), u"TODO.md is snoozed · 1 task"_s);
    TaskList::Snoozed two = one;
    two.count = 2;
    int opened = 0;
    SnoozedLine line(two, [&] { ++opened; });
    EXPECT_EQ(line.text(), u"TODO.md is snoozed · 2 tasks"_s);
    EXPECT_EQ(line.toolTip(), u"Open TODO.md"_s);
    // The widget is never shown, so it gets its size by hand. The click at x 280 of 300 then
    // checks that the line answers near its right end too.
    line.resize(300, 22);
    QTest::mouseClick(&line, Qt::LeftButton, {}, QPoint(280, 10));
    EXPECT_EQ(opened, 1);
}

TEST(StaleBlockHeadTest, ATitleLinkOnlyWithOpenAndActionsHelpedByTheirTitles)
{
    int snoozed = 0;
    std::vector<Choice> actions;
    actions.push_back(Choice{u"Squash"_s, [] {}, true, u"Clear them from Today"_s, {}});
    actions.push_back(Choice{u"Snooze All"_s, [&] { ++snoozed; }, true, {}, {}});
    // The last argument is the callback for opening the title. It is empty here, so the head must
    // draw a label and no link. The head is given amber, while its buttons are expected in sage.
    StaleBlockHead plain(u"Gone stale"_s, u"30 days"_s, std::move(actions), u"hourglass"_s,
                         Palette::Name::amber, {});
    EXPECT_EQ(plain.titleLink(), nullptr);
    ASSERT_NE(plain.titleLabel(), nullptr);
    EXPECT_EQ(plain.titleLabel()->toolTip(), QString());
    ASSERT_EQ(plain.actionButtons().size(), 2u);
    EXPECT_EQ(plain.actionButtons()[0]->toolTip(), u"Clear them from Today"_s);
    EXPECT_EQ(plain.actionButtons()[1]->toolTip(), u"Snooze All"_s);
    // The actions are drawn in the accent colour at 12/13 medium, not as dim text.
    for (QAbstractButton* button : plain.actionButtons()) {
        // The head hands out plain QAbstractButton pointers, and the colour is read through
        // ChoiceButton, so a button of another type has to stop the test here.
        auto* choice = qobject_cast<ChoiceButton*>(button);
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->colour(), Palette::Name::sage) << choice->text().toStdString();
        EXPECT_EQ(choice->font().weight(), QFont::Medium);
        EXPECT_EQ(choice->font().pointSizeF(), Typeface::sized(12).pointSizeF());
    }

    int opened = 0;
    StaleBlockHead linked(u"Snoozed"_s, std::nullopt, {}, std::nullopt, Palette::Name::dim,
                          [&] { ++opened; });
    ASSERT_NE(linked.titleLink(), nullptr);
    EXPECT_EQ(linked.titleLink()->toolTip(), u"Show every snoozed task in Tasks"_s);
    // Showing the head lays it out, which gives the link its place before the click at its centre.
    linked.show();
    QTest::mouseClick(linked.titleLink(), Qt::LeftButton);
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace quorlen
