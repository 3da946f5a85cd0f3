/*
 * Checks the line shown when an action on a task is refused: which candidates, choices and detail
 * it builds from a RefusalText, and what a click on each leads to. The tests make a text with
 * refusal(), hand it to a RefusalLine over a FakeItemActions, and click its buttons with simulated
 * mouse events. The outcome is read from the calls the fake recorded, from its retry callback, or
 * from the panel state's settings callback. Retry has to be set before the line is built, because
 * a line built without it leaves the candidates out.
 */
#include "TaskRows/RefusalLine.h"

#include "Cards/ChoiceRow.h"
#include "Model/JsonSettingsFormat.h"
#include "Panel/PanelState.h"
#include "Panel/SteppedTimers.h"
#include "TaskRows/FakeItemActions.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace quorlen {
namespace {

using support::FakeItemActions;

QStringList choiceTitles(const RefusalLine& line)
{
    // A line without a choice row gives an empty list, so a refusal that offers nothing can be
    // compared like the others.
    QStringList titles;
    if (line.choices())
        for (const QAbstractButton* button : line.choices()->buttons()) titles << button->text();
    return titles;
}

// The defaults stand for a refusal that offers nothing, so a call names just the parts its case is
// about.
RefusalText refusal(const QString& message, std::optional<QString> detail = {},
                    std::optional<RootPath> open = {}, bool settings = false,
                    std::vector<Candidate> candidates = {})
{
    return RefusalText{message, std::move(detail), std::move(open), settings,
                       std::move(candidates)};
}

void click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

TEST(RefusalLine, candidatesRetryTheirLineOnce)
{
    FakeItemActions actions;
    std::vector<qsizetype> retried;
    actions.retry = [&](qsizetype line) { retried.push_back(line); };
    const RefusalText text =
        refusal(QStringLiteral("Several lines match this task."), std::nullopt,
                RootPath{QStringLiteral("root"), QStringLiteral("todo.md")}, false,
                {Candidate{10, QStringLiteral("Inbox")}, Candidate{39, std::nullopt}});
    RefusalLine line(text, actions, nullptr);
    line.resize(400, line.sizeHint().height());
    line.show();

    ASSERT_EQ(line.candidates().size(), 2u);
    EXPECT_EQ(line.candidates()[0]->text(), QStringLiteral("Line 11 · Inbox"));
    EXPECT_EQ(line.candidates()[1]->text(), QStringLiteral("Line 40"));
    EXPECT_EQ(line.candidates()[0]->toolTip(), QStringLiteral("Use line 11"));
    EXPECT_EQ(line.candidates()[1]->toolTip(), QStringLiteral("Use line 40"));
    // Candidates come with "Cancel" and nothing to open.
    EXPECT_EQ(choiceTitles(line), QStringList{QStringLiteral("Cancel")});

    // Three clicks give one retry. The first one uses up actions.retry and leaves it empty, so
    // neither the same candidate nor the other can start a second write. The callback gets the
    // zero-based 10, not the 11 on the button.
    click(line.candidates()[0]);
    click(line.candidates()[0]);
    click(line.candidates()[1]);
    EXPECT_EQ(retried, std::vector<qsizetype>{10});
    EXPECT_FALSE(actions.retry);

    // Cancel still works after the retry is spent. It is the sole entry in calls, since the retry
    // went through its own callback.
    click(line.choices()->buttons()[0]);
    EXPECT_EQ(actions.calls, QStringList{QStringLiteral("cancel picker")});
}

TEST(RefusalLine, offersTheOneWayForwardTheRefusalAllows)
{
    struct Case {
        const char* name;
        RefusalText text;
        bool retry;
        QStringList choices;
        QString help;
    };
    const RootPath file{QStringLiteral("root"), QStringLiteral("notes/todo.md")};
    const std::vector<Case> cases{
        {"openFile",
         refusal(QStringLiteral("The file changed."), {}, file),
         false,
         {QStringLiteral("Open todo.md")},
         {}},
        // A retry already taken leaves the candidates out and falls through to the file.
        {"candidatesWithoutRetry",
         refusal(QStringLiteral("Several lines match."), {}, file, false, {Candidate{3, {}}}),
         false,
         {QStringLiteral("Open todo.md")},
         {}},
        {"settings",
         refusal(QStringLiteral("The folder is unavailable."), {}, {}, true),
         false,
         {QStringLiteral("Open Settings…")},
         QStringLiteral("Open Settings › Folders")},
        {"textOnly",
         refusal(QStringLiteral("Couldn't save."), QStringLiteral("Disk full")),
         false,
         {},
         {}},
    };
    for (const Case& one : cases) {
        // A new fake has no retry set, which is why even the row with a Candidate shows none.
        FakeItemActions actions;
        RefusalLine line(one.text, actions, nullptr);
        EXPECT_TRUE(line.candidates().empty()) << one.name;
        EXPECT_EQ(choiceTitles(line), one.choices) << one.name;
        // The guard also keeps the textOnly row, which has no buttons, from indexing into its
        // choices.
        if (!one.help.isEmpty()) {
            EXPECT_EQ(line.choices()->buttons()[0]->toolTip(), one.help) << one.name;
        }
        EXPECT_EQ(line.detail() != nullptr, one.text.detail.has_value()) << one.name;
    }
}

TEST(RefusalLine, itsChoicesOpenTheFileOrTheFoldersSettings)
{
    FakeItemActions actions;
    const RootPath file{QStringLiteral("root"), QStringLiteral("notes/todo.md")};
    RefusalLine open(refusal(QStringLiteral("The file changed."), {}, file), actions, nullptr);
    open.show();
    click(open.choices()->buttons()[0]);
    // The action gets the whole path below the root, although the button shows just the file name.
    EXPECT_EQ(actions.calls, QStringList{QStringLiteral("open notes/todo.md line none")});

    // Declared before the state, as are the timers, so both outlive it: locals are destroyed in
    // reverse order.
    QTemporaryDir data;
    support::SteppedTimers timers;
    PanelState state(
        std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath("panel.json"))), timers);
    std::vector<SettingsTab> shown;
    state.showSettingsTab = [&](SettingsTab tab) { shown.push_back(tab); };
    const RefusalText settings =
        refusal(QStringLiteral("The folder is unavailable."), {}, {}, true);
    RefusalLine withPanel(settings, actions, &state);
    withPanel.show();
    click(withPanel.choices()->buttons()[0]);
    EXPECT_EQ(shown, std::vector<SettingsTab>{SettingsTab::folders});

    // Without a panel around it the choice does nothing.
    RefusalLine alone(settings, actions, nullptr);
    alone.show();
    click(alone.choices()->buttons()[0]);
    // The one entry is from the click on withPanel; the line built with a null panel added none.
    EXPECT_EQ(shown.size(), 1u);
}

TEST(RefusalLine, aLongMessageWrapsInsteadOfBeingCut)
{
    FakeItemActions actions;
    const QString message = QStringLiteral(
        "This line changed on disk since the list was drawn, "
        "so nothing was written; look at the file and try "
        "again once it has been read.");
    RefusalLine line(refusal(message), actions, nullptr);
    line.setFixedWidth(220);
    line.show();
    // The label's height is measured below, so the window has to be laid out and on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&line));
    EXPECT_EQ(line.message()->text(), message);
    EXPECT_TRUE(line.message()->wordWrap());
    // Word wrap alone could be on while the label stays one line high and cuts the text. A height
    // above two text lines shows that the label grew with it.
    EXPECT_GT(line.message()->height(), 2 * line.message()->fontMetrics().height());
}

}  // namespace
}  // namespace quorlen
