// The tour project: what it writes, when it is done, what counts as an edit, and its removal.
#include "WelcomeFixture.h"

#include "Cards/ChoiceRow.h"
#include "Markdown/MarkdownDocument.h"
#include "Parsers/TaggedLinesParser.h"
#include "Snapshot/IndexSnapshot.h"
#include "Welcome/TourDoneCard.h"
#include "Welcome/TourOfferView.h"
#include "Welcome/WelcomeLabel.h"

#include <QAbstractButton>
#include <QTest>

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace quorlen::welcome {
namespace {

// The root id has to be the one the tour was added under, or the item is not taken for one of the
// tour's.
IndexedItem indexed(const QString& root, Item item)
{
    IndexedItem made;
    made.root = root;
    made.item = std::move(item);
    return made;
}

class TourTest : public WelcomeFixture {
protected:
    // The base goes first because it makes the tour, and start then hands the library to that
    // tour. The watched folder has the id "w", which the tests pass to add.
    void SetUp() override
    {
        WelcomeFixture::SetUp();
        work = folder("work");
        start({root("w", work)});
    }

    // The place of a tour added at the top of the root, with "" as its folder. A tour added
    // deeper, as in notes/2025, needs its own path.
    QString tourFile() const { return work + "/Quorlen Tour/Tour.md"; }

    // A file that cannot be opened reads as empty, so a comparison with the tour's text fails
    // instead of stopping the test.
    QByteArray read(const QString& path) const
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return file.readAll();
    }

    // Replaces the whole file. The bytes are on disk when this returns, as the QFile closes at the
    // end of the scope. A failed open ends this helper but not the test that called it.
    void write(const QString& path, const QByteArray& bytes) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The tour file's items as the index reads them, each line edited first when asked.
    IndexSnapshot snapshotOf(const QString& text) const
    {
        // Root "w" and the path "Quorlen Tour/Tour.md" together match what file() gives after
        // add("w", ""). Empty text makes a snapshot without items.
        std::vector<IndexedItem> items;
        for (Item& item : TaggedLinesParser::parse(MarkdownDocument(text), "Quorlen Tour/Tour.md"))
            items.push_back(indexed("w", std::move(item)));
        IndexSnapshot snapshot;
        snapshot.setItems(std::move(items));
        return snapshot;
    }

    QString work;
};

TEST_F(TourTest, AddWritesTwentyLinesOrTwentyFiveWithTheSiteLines)
{
    struct Case {
        bool sites;
        int lines;
        QString last;
    };
    for (const Case& c : {Case{false, 20, "Tags in code, like `#todo`, are never items."},
                          Case{true, 25, "- [ ] Press + on it to start a draft post"}}) {
        const QString text = Tour::text(c.sites);
        EXPECT_TRUE(text.endsWith('\n'));
        EXPECT_FALSE(text.contains('\r'));
        // The final newline is cut off before splitting, or an empty last entry would make 21
        // lines out of 20 and spoil the check of the last line.
        const QStringList lines = text.chopped(1).split('\n');
        EXPECT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines.last(), c.last);
    }
    // An add that succeeds answers with nullopt; one that fails answers with the sentence to show.
    EXPECT_EQ(support::await(tour->add("w", "", false)), std::nullopt);
    EXPECT_EQ(read(tourFile()), Tour::text(false).toUtf8());
    EXPECT_EQ(engine->calls.filter("perform").value(0), "perform Add Tour");
    EXPECT_EQ(tour->folder(), (RootPath{"w", "Quorlen Tour"}));
    EXPECT_EQ(tour->file(), (RootPath{"w", "Quorlen Tour/Tour.md"}));
    // Only the tour's own folder is recognised, neither the file inside it nor the root above it.
    EXPECT_TRUE(tour->isTour(RootPath{"w", "Quorlen Tour"}));
    EXPECT_FALSE(tour->isTour(RootPath{"w", "Quorlen Tour/Tour.md"}));
    EXPECT_FALSE(tour->isTour(RootPath{"w", ""}));
    // The promotion is waited for separately, as it need not have reached the engine when add
    // answers.
    support::settle([this] { return engine->calls.contains("setPromoted w/Quorlen Tour 1"); });
    // The state is kept for the next launch.
    auto again = makeTour();
    // The second tour opens the same settings file and is given no library, so what it knows can
    // come only from the stored state.
    EXPECT_EQ(again->folder(), tour->folder());
    EXPECT_EQ(again->written(), Tour::text(false));
    EXPECT_FALSE(again->kept());
}

TEST_F(TourTest, ASecondAddRefusesAndKeepsTheFirstToursState)
{
    EXPECT_EQ(support::await(tour->add("w", "notes/2025", true)), std::nullopt);
    EXPECT_EQ(read(work + "/notes/2025/Quorlen Tour/Tour.md"), Tour::text(true).toUtf8());
    // Kept is set, and the second add asks for the text without site lines, so that a refused add
    // which still wrote its state would show in written() or in kept().
    tour->setKept(true);
    const auto problem = support::await(tour->add("w", "notes/2025", false));
    ASSERT_TRUE(problem);
    EXPECT_FALSE(problem->isEmpty());
    EXPECT_EQ(tour->folder(), (RootPath{"w", "notes/2025/Quorlen Tour"}));
    EXPECT_EQ(tour->written(), Tour::text(true));
    EXPECT_TRUE(tour->kept());

    // This tour was never given a library, and its add answers with a problem instead of failing
    // hard.
    Tour orphan(nullptr, {});
    EXPECT_EQ(support::await(orphan.add("w", "", false)), "The index isn't open.");
}

TEST_F(TourTest, DoneOnceEveryCountedTaskIsDoneOrSnoozed)
{
    ASSERT_EQ(support::await(tour->add("w", "", true)), std::nullopt);
    const QDateTime now(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);
    const Calendar calendar;
    // The text is taken by value because QString::replace changes the string it is called on; the
    // original stays unticked for the other cases.
    auto tick = [](QString text) { return text.replace("- [ ]", "- [x]"); };
    struct Case {
        const char* name;
        QString text;
        bool done;
    };
    const QString sites = Tour::text(true);
    QString sitesOpen = tick(sites);
    // Everything was ticked a line earlier, so opening this single site line again shows that the
    // site tasks count too.
    sitesOpen.replace("- [x] Press + on it", "- [ ] Press + on it");
    // An empty snapshot has no open task and is still not done: the tour's items must have been
    // read first. Taking "#idea" away after ticking changes nothing in the result.
    const Case cases[] = {
        {"nothing read yet", QString(), false},
        {"as written", sites, false},
        {"the site lines still open", sitesOpen, false},
        {"all eight ticked", tick(sites), true},
        {"an idea and the headings are never counted", tick(sites).replace("#idea", ""), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tour->isDone(snapshotOf(c.text), now, calendar), c.done) << c.name;
    }
}

TEST_F(TourTest, ASnoozeWithoutADateSettlesTheTourAndAPastOneDoesNot)
{
    ASSERT_EQ(support::await(tour->add("w", "", false)), std::nullopt);
    const QDateTime now(QDate(2025, 3, 10), QTime(9, 0), Qt::UTC);
    QString text = Tour::text(false).replace("- [ ]", "- [x]");
    // Must match the ticked text to the letter. If it did not, replace would change nothing and
    // the text would stay fully ticked, which the case with the past date would show by failing.
    const QString line = "- [x] Click this one, then Snooze; search still finds it";
    EXPECT_TRUE(tour->isDone(snapshotOf(text), now, {}));
    EXPECT_TRUE(tour->isDone(snapshotOf(QString(text).replace(line, "- [ ] x #snooze")), now, {}));
    // Now is 10 March 2025. A snooze until 1 March has run out, so the task is open again, while
    // one until 1 April still lies ahead and settles it.
    EXPECT_FALSE(tour->isDone(snapshotOf(QString(text).replace(line, "- [ ] x #snooze/2025-03-01")),
                              now, {}));
    EXPECT_TRUE(tour->isDone(snapshotOf(QString(text).replace(line, "- [ ] x #snooze/2025-04-01")),
                             now, {}));
    // Another file's items never count.
    IndexSnapshot elsewhere;
    // The item is done and in the right root, but its path is another file's, which leaves the
    // tour with no items of its own.
    elsewhere.setItems({indexed("w", Item{.path = "TODO.md", .status = ItemStatus::done})});
    EXPECT_FALSE(tour->isDone(elsewhere, now, {}));
}

TEST_F(TourTest, EditsAreTextChangesAndNewFilesNotTicksTagsOrSpacing)
{
    ASSERT_EQ(support::await(tour->add("w", "", false)), std::nullopt);
    const QString text = Tour::text(false);
    struct Case {
        const char* name;
        QString file;
        bool edited;
    };
    // The capital X is deliberate: both ways of ticking a box have to pass as a tick and not as a
    // changed word.
    QString tagged = QString(text).replace("- [ ]", "- [X]");
    tagged.replace("then give it p1", "then give it p1 #p1")
        .replace("then Focus", "then Focus #focus");
    // The first four files differ from the written text only in what Tour::lines takes away. The
    // last two change what remains after that, one by a new line and one by a different word.
    const Case cases[] = {
        {"as written", text, false},
        {"ticked, prioritised and focused", tagged, false},
        {"spaced out", QString(text).replace("\n\n", "\n\n\n").replace(" this ", "   this "),
         false},
        {"struck through",
         QString(text).replace("- [ ] Tick this box in the panel",
                               "- [ ] ~~Tick this box in the panel~~"),
         false},
        {"a checkbox line of one's own", text + "- [ ] my own task\n", true},
        {"a changed word", QString(text).replace("Tick this box", "Tick that box"), true},
    };
    for (const Case& c : cases) {
        // isEdited is asked straight after the write, with no new snapshot in between.
        write(tourFile(), c.file.toUtf8());
        EXPECT_EQ(tour->isEdited(), c.edited) << c.name;
    }
    // The file goes back to its first text, so from here on only the extra files can decide the
    // answer.
    write(tourFile(), text.toUtf8());
    // Desktop file managers leave these two behind by themselves, so they do not count as the
    // user's work.
    for (const char* leftBehind : {".DS_Store", ".directory"}) {
        write(work + "/Quorlen Tour/" + leftBehind, "x");
        EXPECT_FALSE(tour->isEdited()) << leftBehind;
    }
    // Tour.md itself is unchanged here; a single other file in the folder makes the tour edited.
    write(work + "/Quorlen Tour/Notes.md", "mine\n");
    EXPECT_TRUE(tour->isEdited());
}

TEST_F(TourTest, RemovingAnUneditedTourAsksNothingAndAnEditedOneWarns)
{
    // On Linux the home trash lies under XDG_DATA_HOME. Pointing it at a temporary folder keeps
    // the tour out of the real trash and lets the test look for it there.
    QTemporaryDir xdg;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", xdg.path().toUtf8());
    ASSERT_EQ(support::await(tour->add("w", "", false)), std::nullopt);

    // Edited, and the user cancels: nothing moves.
    write(work + "/Quorlen Tour/Notes.md", "mine\n");
    confirmAnswer = false;
    // The fixture answers the question within the call, so the count and the file can be checked
    // at once.
    tour->remove(false);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions[0],
              "Something in it was edited or added since the tour was written. Its folder, "
              "Quorlen Tour, moves to the Trash. Ctrl+Z brings it back.");
    EXPECT_TRUE(QFile::exists(tourFile()));

    // Without the extra file the tour counts as unedited again. confirmAnswer is still false, so
    // had a question been asked, the removal would not have gone ahead.
    QFile::remove(work + "/Quorlen Tour/Notes.md");
    QSignalSpy kept(tour.get(), &Tour::keptChanged);
    tour->remove(false);
    EXPECT_EQ(questions.size(), 1);
    // The move ends some time after remove returns; a tour that was moved is then marked as kept.
    support::settle([&] { return tour->kept(); });
    EXPECT_TRUE(tour->kept());
    EXPECT_FALSE(QFile::exists(tourFile()));
    EXPECT_TRUE(QFile::exists(xdg.filePath("Trash/files/Quorlen Tour/Tour.md")));
    EXPECT_EQ(beeps, 0);
    // The tour is still recognised, and no longer has tasks to be done.
    EXPECT_TRUE(tour->isTour(RootPath{"w", "Quorlen Tour"}));
    qputenv("XDG_DATA_HOME", saved);
}

TEST_F(TourTest, AFailedMoveToTheTrashIsLoggedBeepedAndKeptForTheCard)
{
    ASSERT_EQ(support::await(tour->add("w", "", false)), std::nullopt);
    // The folder went some other way; the library cannot move it.
    ASSERT_TRUE(QDir(work + "/Quorlen Tour").removeRecursively());
    // Should a question come, yes lets the removal go on to the move, which is the part meant to
    // fail.
    confirmAnswer = true;
    tour->remove(true);
    support::settle([&] { return tour->removeProblem().has_value(); });
    // Checked before the optional is read below; the log line is built from the same sentence.
    ASSERT_TRUE(tour->removeProblem());
    EXPECT_EQ(logged.value(0), "Remove Tour: " + *tour->removeProblem());
    EXPECT_EQ(beeps, 1);
    // Kept stays false after a failure, so the done card can still be offered and say what went
    // wrong.
    EXPECT_FALSE(tour->kept());
}

TEST_F(TourTest, TheDoneCardIsOfferedOnlyForADoneUnkeptTourAndKeepsOrRemovesIt)
{
    ASSERT_EQ(support::await(tour->add("w", "", false)), std::nullopt);
    const IndexSnapshot done = snapshotOf(Tour::text(false).replace("- [ ]", "- [x]"));
    const IndexSnapshot open = snapshotOf(Tour::text(false));
    struct Case {
        const char* name;
        const IndexSnapshot* snapshot;
        bool searchEmpty, scope, offered;
    };
    // The first case meets every condition and each later one breaks a single one: the snapshot,
    // the empty search or the scope. A null snapshot counts as not done.
    for (const Case& c :
         {Case{"done", &done, true, true, true}, Case{"not done", &open, true, true, false},
          Case{"no snapshot", nullptr, true, true, false},
          Case{"searching", &done, false, true, false},
          Case{"another scope", &done, true, false, false}})
        EXPECT_EQ(TourDoneCard::offered(*tour, c.snapshot, c.searchEmpty, c.scope), c.offered)
            << c.name;

    QList<QUrl> opened;
    TourDoneCard card(*tour, [&](const QUrl& url) { opened << url; });
    card.resize(420, 200);
    card.show();
    ChoiceRow* choices = card.findChild<ChoiceRow*>();
    ASSERT_EQ(choices->buttons().size(), 2u);
    EXPECT_EQ(choices->buttons()[0]->text(), "Keep Tour");
    // The folder went another way: the removal fails and the card says why.
    ASSERT_TRUE(QDir(work + "/Quorlen Tour").removeRecursively());
    // The choices are ordered with keeping first, so index 1 is the removal.
    QTest::mouseClick(choices->buttons()[1], Qt::LeftButton);
    support::settle([&] { return tour->removeProblem().has_value(); });
    auto* problem = card.findChild<WelcomeLabel*>("removeProblem");
    // Asks whether the label itself is shown within the card, whatever the state of the window
    // around it.
    EXPECT_TRUE(problem->isVisibleTo(&card));
    EXPECT_EQ(problem->fullText(), *tour->removeProblem());
    // Keeping still works after a removal that failed.
    QTest::mouseClick(choices->buttons()[0], Qt::LeftButton);
    EXPECT_TRUE(tour->kept());
    // The snapshot is as done as before, so it is the kept mark that withdraws the offer.
    EXPECT_FALSE(TourDoneCard::offered(*tour, &done, true, true));
}

TEST(TourWording, TheSiteWordsSayHugoOnlyWhenEverySiteIsHugo)
{
    struct Case {
        bool sites, hugo;
        QString explanation, heading;
    };
    const QString start = "**Add a tour?** A small project with a few tasks to try things on";
    const QString end = ". Once they're done, it offers to remove itself.";
    // The first case passes hugo as true without sites and gets no site words at all: the flag
    // matters only when there are sites.
    for (const Case& c :
         {Case{false, true, start + end, QString()},
          Case{true, true, start + ", and your Hugo site" + end, "### Your Hugo site #todo"},
          Case{true, false, start + ", and your site" + end, "### Your site #todo"}}) {
        EXPECT_EQ(TourOfferView::explanation(c.sites, c.hugo), c.explanation);
        const QStringList lines = Tour::text(c.sites, c.hugo).split('\n');
        // Without sites the text splits into 21 entries, the 20 lines and the empty rest after the
        // last newline, so index 21 lies past the end and value gives an empty string. With sites
        // the same index is the 22nd line, the site heading.
        EXPECT_EQ(lines.value(21), c.heading);
    }
    EXPECT_EQ(TourOfferView::menuLabel(QUrl::fromLocalFile("/home/u/projects")),
              "projects/Quorlen Tour/");
    // Without a folder the name before the slash is simply empty.
    EXPECT_EQ(TourOfferView::menuLabel(std::nullopt), "/Quorlen Tour/");
}

TEST(TourLines, NormalisingDropsTicksTagsStrikesAndSpacing)
{
    EXPECT_EQ(Tour::lines("# T\n\n- [x] a  b #p1\n~~c #todo~~\n#focus\n  \n"),
              (QStringList{"# T", "- [ ] a b", "c"}));
    // A # inside a word does not start a tag, so "a#b" stays whole, while the capital X is cleared
    // like a small one.
    EXPECT_EQ(Tour::lines("- [X] a#b"), QStringList{"- [ ] a#b"});
}

}  // namespace
}  // namespace quorlen::welcome
