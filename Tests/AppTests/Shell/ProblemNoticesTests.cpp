/*
 * Follows an index that cannot be opened from the engine factory to the card a user clicks. The
 * factory fails a chosen number of times, ProblemNotices turns the library's problem into an entry
 * in AppNotices, and NoticeCards shows the entries with their buttons. A settings file that cannot
 * be read takes the same route into AppNotices. Index problems arrive through the event loop, so
 * those tests drain and wait before they look.
 */
#include "Shell/ProblemNotices.h"

#include "../Model/FakeEngine.h"

#include "Cards/ChoiceRow.h"
#include "Model/Library.h"
#include "Model/SettingsFile.h"
#include "Shell/AppNotices.h"
#include "Shell/NoticeCards.h"

#include "Support/FixedClock.h"

#include <QAbstractButton>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using namespace Qt::StringLiterals;

namespace {

const QDateTime kStart(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);

IndexSettings settings()
{
    return IndexSettings({}, true, 30, {}, {}, "REFERENCE.md", true, {}, {}, {}, {});
}

// A card without a choice row gives an empty list, so check the size before indexing where that
// can happen. The order is the row's own: for a damaged index, 0 dismisses and 1 repairs.
std::vector<QAbstractButton*> buttonsOf(QWidget* card)
{
    const auto row = card->findChild<ChoiceRow*>();
    return row ? row->buttons() : std::vector<QAbstractButton*>();
}

class ProblemNoticesTest : public ::testing::Test {
protected:
    // A library whose first `failing` stores cannot be opened, with its notices shown.
    void make(int failing)
    {
        library = std::make_unique<Library>(
            LibraryPaths{data.path(), false}, clock,
            [this, failing](const QString&, const IndexSettings&) -> Library::EngineResult {
                // The count goes up before the comparison and is not reset by `make`, so it runs
                // on across libraries. With `failing` at 1, call 1 fails and call 2 gets an
                // engine.
                if (++made <= failing) return std::unexpected(error);
                return std::make_unique<FakeEngine>(clock);
            },
            Library::System{});
        problems = std::make_unique<ProblemNotices>(*library, notices, [] { return settings(); });
        cards = std::make_unique<NoticeCards>(notices);
        cards->resize(360, 400);
    }

    QTemporaryDir data;
    FixedClock clock{kStart};
    // Read by the factory at each call, so a test can change the words for the next failure.
    QString error = "SQLite error 26: file is not a database";
    int made = 0;
    AppNotices notices;
    // On teardown the members go in reverse order: the cards, then the problems, then the library,
    // each before the objects it was given.
    std::unique_ptr<Library> library;
    std::unique_ptr<ProblemNotices> problems;
    std::unique_ptr<NoticeCards> cards;
};

}  // namespace

// The index's problem reaches the user with what to do; for a damaged index that is one click.
TEST_F(ProblemNoticesTest, ADamagedIndexIsShownWithItsWayOut)
{
    make(1);
    EXPECT_TRUE(cards->isHidden());
    library->start(settings());
    settle([&] {
        drain();
        return !notices.shown().empty();
    });
    await(problems->looked());
    const auto shown = notices.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Couldn't open the index: SQLite error 26: file is not a database");
    EXPECT_TRUE(
        shown[0].advice.startsWith("Quorlen's index is damaged. Keep it aside and read "
                                   "your folders again"));
    EXPECT_TRUE(shown[0].urgent);

    cards->show();
    ASSERT_EQ(cards->cards().size(), 1u);
    EXPECT_FALSE(cards->isHidden());
    // A card's text is the notice and its advice joined by one line feed.
    EXPECT_EQ(cards->texts(), QStringList{shown[0].text + "\n" + shown[0].advice});
    const auto buttons = buttonsOf(cards->cards()[0]);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->text(), "Dismiss");
    EXPECT_EQ(buttons[1]->text(), "Keep Aside and Read Again");

    QTest::mouseClick(buttons[1], Qt::LeftButton);
    // The click must lead to a second factory call. As 2 is above the one failure allowed, that
    // call succeeds, which clears the problem and takes the notice away.
    settle([&] {
        drain();
        return made == 2 && !library->problem() && notices.shown().empty();
    });
    EXPECT_TRUE(cards->isHidden());
}

// Said once: a dismissed notice stays away while the words stay the same.
TEST_F(ProblemNoticesTest, ADismissedNoticeComesBackOnlyWithOtherWords)
{
    // Three failures leave room for both libraries of this test: the second one counts on from the
    // first and must fail too.
    make(3);
    library->start(settings());
    settle([&] {
        drain();
        return !notices.shown().empty();
    });
    cards->show();
    QTest::mouseClick(buttonsOf(cards->cards()[0])[0], Qt::LeftButton);
    drain();
    EXPECT_TRUE(notices.shown().empty());
    EXPECT_TRUE(cards->isHidden());

    // The same sentence again changes nothing; another one is shown.
    emit library->problemChanged();
    // Without this wait the empty list below would prove nothing, as the signal might not have
    // been dealt with yet.
    await(problems->looked());
    drain();
    EXPECT_TRUE(notices.shown().empty());
    error = "SQLite error 11: database disk image is malformed";
    // `notices` is not rebuilt: the new library reports into the same object in which the first
    // notice was dismissed.
    library.reset();
    problems.reset();
    cards.reset();
    make(3);
    library->start(settings());
    settle([&] {
        drain();
        return !notices.shown().empty();
    });
    EXPECT_TRUE(notices.shown()[0].text.contains("malformed"));
}

TEST_F(ProblemNoticesTest, TheSettingsFileIsSaidOnce)
{
    // The library is never started here, so the settings file is the only source of notices.
    make(0);
    QTemporaryDir config;
    const QString path = config.filePath("settings.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // An array left open is not valid JSON, so `prepare` has a notice to give.
    file.write("[1, 2");
    file.close();
    const SettingsFile found = SettingsFile::prepare(path, kStart);
    problems->settingsFound(found);
    problems->settingsFound(found);
    const auto shown = notices.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].key, "settings");
    EXPECT_EQ(shown[0].text, found.notice()->text);
    EXPECT_EQ(shown[0].advice, found.notice()->advice);
    EXPECT_TRUE(shown[0].urgent);
    notices.dismiss("settings");
    // The same finding a third time, now after the dismissal, must not bring the notice back.
    problems->settingsFound(found);
    EXPECT_TRUE(notices.shown().empty());
}
