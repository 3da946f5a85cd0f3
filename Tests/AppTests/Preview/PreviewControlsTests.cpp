/*
 * Tests the widgets that show and steer a site's preview, from plain text helpers up to whole
 * widgets in an exposed window. No server runs: the controller works on fakes, and a test sets the
 * preview's state, errors and reports under the site's key, then has the widgets follow through
 * the changed signal. Starts, logs, opened files and writes are recorded by the fakes and
 * compared. The last test checks little and saves pictures, when an environment variable names a
 * folder for them.
 */
#include "../Panel/SteppedTimers.h"
#include "../Posts/PostsFixture.h"
#include "Support/Printers.h"

#include "Cards/ChoiceButton.h"
#include "Cards/LinkButton.h"
#include "Cards/PathLink.h"
#include "Panel/Metrics.h"
#include "Panel/MotionEnvironment.h"
#include "Panel/PanelState.h"
#include "Preview/BrokenBuild.h"
#include "Preview/CopyLink.h"
#include "Preview/HintPages.h"
#include "Preview/HugoErrorDetails.h"
#include "Preview/HugoErrorLine.h"
#include "Preview/HugoErrorTaskCard.h"
#include "Preview/NextStep.h"
#include "Preview/PlayButton.h"
#include "Preview/PlayFace.h"
#include "Preview/PreviewConfigAsk.h"
#include "Preview/PreviewDeck.h"
#include "Preview/PreviewNote.h"
#include "Preview/PreviewRow.h"
#include "Preview/PreviewStyled.h"
#include "Rows/CardField.h"
#include "Rows/EditCard.h"
#include "Rows/GrowingField.h"
#include "Rows/QuietButton.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

using State = PreviewServer::State;

// A site "blog" in the watched folder "r", shown in a panel window over the controller's fakes.
class PreviewControls : public support::PostsTest {
protected:
    void SetUp() override
    {
        // The base comes first: the library, controller and data folder used below are its own.
        PostsTest::SetUp();
        // The panel's settings live in a file of the test's own data folder, so no real settings
        // are read or changed.
        state = std::make_unique<PanelState>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath(u"panel.json"_s))),
            timers);
        // Stands in for opening the settings page: it only notes which site was asked for.
        state->showSiteSettings = [this](const RootPath& site) { settingsOf << site.path; };
        // The flag is read through the callback, so a test can still turn reduced motion on after
        // this set-up.
        MotionEnvironment::set(&host, timers, [this] { return reduce; });
        host.resize(380, 600);
        new QVBoxLayout(&host);
        site.ref = RootPath{u"r"_s, u"blog"_s};
        site.name = u"blog"_s;
        site.system = SiteSystem::hugo;
        site.configFile = u"hugo.toml"_s;
        library.setSites({site});
        // The fake preview files its states, broken builds, reports and logs under this key.
        key = controller->previewKey(site);
    }

    template <class Widget>
    Widget* place(Widget* widget)
    {
        // The layout makes the window the widget's parent, so the window deletes it. The wait for
        // exposure matters because clicks and visibility checks need a window that is really
        // shown.
        host.layout()->addWidget(widget);
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
        return widget;
    }

    // The problem's text holds backquotes so that tests can see them removed, and the full error
    // has 40 lines so that it outgrows its box.
    static HugoReport report(std::optional<HugoServer::Failure> failure)
    {
        HugoReport made;
        made.title = u"Preview didn't start"_s;
        made.date = QDateTime(QDate(2024, 5, 6), QTime(12, 0));
        made.outcome = u"exit 1"_s;
        made.problems = {{u"content/posts/a.md:3:1"_s, u"bad `front` matter"_s, std::nullopt}};
        made.full = u"ERROR bad front matter\n"_s.repeated(40);
        made.fullLabel = u"Full error"_s;
        made.failure = failure;
        return made;
    }

    // Finds a button by the name a screen reader would speak. Hidden buttons are passed over and
    // null is returned when none fits, so it also serves to check that a button is absent.
    template <class Button = Clickable>
    static Button* named(QWidget& within, const QString& name)
    {
        for (Button* each : within.findChildren<Button*>())
            if (each->spokenName() == name && each->isVisible()) return each;
        return nullptr;
    }

    support::SteppedTimers timers;
    bool reduce = false;
    std::unique_ptr<PanelState> state;
    // Declared after the timers and the panel state, so it is destroyed before them, together with
    // the placed widgets that use them.
    QWidget host;
    HugoSite site;
    QString key;
    QStringList settingsOf;
};

TEST(PlayFaces, EachLookHasItsLabelSymbolColourAndPeriod)
{
    using Look = PlayFace::Look;
    struct Case {
        std::optional<State> state;
        bool broken, hovering;
        PlayFace face;
    };
    // Hovering turns the stopped button from dim to sage. A broken build adds the dot and the
    // longer label only while the server runs: the failed case also has it set, yet gets neither.
    // A period of 1.0 or 3.0 makes the button fade, and an empty one leaves it still.
    const std::vector<Case> cases{
        {std::nullopt,
         false,
         false,
         {u"Start Preview"_s, u"play.fill"_s, 12, Palette::Name::dim, std::nullopt, false}},
        {std::nullopt,
         false,
         true,
         {u"Start Preview"_s, u"play.fill"_s, 12, Palette::Name::sage, std::nullopt, false}},
        {State::starting,
         false,
         false,
         {u"Cancel Preview"_s, u"stop.fill"_s, 10, Palette::Name::sage, 1.0, false}},
        {State::running,
         false,
         false,
         {u"Stop Preview"_s, u"stop.fill"_s, 10, Palette::Name::sage, 3.0, false}},
        {State::running,
         true,
         false,
         {u"Stop Preview. The last change didn't build"_s, u"stop.fill"_s, 10, Palette::Name::sage,
          3.0, true}},
        {State::missing,
         false,
         false,
         {u"Preview couldn't start. Try again"_s, u"play.fill"_s, 12, Palette::Name::terracotta,
          std::nullopt, false}},
        {State::failed,
         true,
         false,
         {u"Preview couldn't start. Try again"_s, u"play.fill"_s, 12, Palette::Name::terracotta,
          std::nullopt, false}},
    };
    // Goes the same two steps as the button: the state gives a look, and the look with the two
    // flags gives the face.
    for (const Case& c : cases)
        EXPECT_EQ(PlayFace::of(PlayFace::look(c.state), c.broken, c.hovering), c.face)
            << c.face.label.toStdString();
    EXPECT_EQ(PlayFace::look(std::nullopt), Look::stopped);
}

TEST(PreviewTexts, NextStepsSentencesPagesAndTooltips)
{
    // An empty failure kind leads to the install help, a faulty command to the settings where it
    // can be changed, and a faulty site to the posts help.
    EXPECT_EQ(NextStep::of(std::nullopt).title, u"Install Help"_s);
    EXPECT_EQ(NextStep::of(HugoServer::Failure::command).title, u"Preview Settings…"_s);
    EXPECT_EQ(NextStep::of(HugoServer::Failure::site).title, u"Posts Help"_s);
    EXPECT_TRUE(NextStep::installHelp().toString().endsWith(u"/help/posts/#installing-hugo"_s));
    EXPECT_TRUE(NextStep::postsHelp().toString().endsWith(u"/help/posts/#preview"_s));

    EXPECT_EQ(
        BrokenBuild::sentence({u"ERROR \"/site/content/a.md:3:1\": unexpected `}`"_s}, u"/site"_s),
        u"The last change didn't build: content/a.md, line 3. Still serving the build "
        u"before it."_s);
    // Without a place, the problem's text takes its part.
    EXPECT_EQ(
        BrokenBuild::sentence({u"ERROR something broke"_s}, u"/site"_s),
        u"The last change didn't build: Something broke. Still serving the build before it."_s);
    // With no error lines at all, the sentence leaves out the part after the colon.
    EXPECT_EQ(BrokenBuild::sentence({}, u"/site"_s),
              u"The last change didn't build. Still serving the build before it."_s);

    // The backquotes mark a piece of code: they disappear and the text between them gets a font of
    // its own.
    const QString styled = PreviewStyled::html(u"run `hugo mod get` now"_s);
    EXPECT_TRUE(styled.contains(u"font-family"_s)) << styled.toStdString();
    EXPECT_TRUE(styled.contains(u"hugo mod get"_s));
    EXPECT_FALSE(styled.contains(u'`'));

    // Five pages is the limit. Five are shown whole, six become five and "and 1 more", and once
    // unfolded all six are shown with no link.
    EXPECT_EQ(HintPages::shown(5, false), (HintPages::Shown{5, QString()}));
    EXPECT_EQ(HintPages::shown(6, false), (HintPages::Shown{5, u"and 1 more"_s}));
    EXPECT_EQ(HintPages::shown(6, true), (HintPages::Shown{6, QString()}));
    EXPECT_EQ(HintPages::tooltip({u"content/posts/a.md"_s, 12}),
              u"Open content/posts/a.md at line 12"_s);

    // The locale is fixed so that the times don't depend on the machine.
    const QLocale english(u"en_US"_s);
    const QDateTime at(QDate(2024, 5, 6), QTime(9, 30));
    // The space before "AM" differs between versions of the locale data. The expected text
    // therefore takes it from the locale itself: in "9:30 AM" the digits and colon fill places 0
    // to 3, so place 4 is that space.
    EXPECT_EQ(
        PreviewRow::tooltip(QUrl(u"http://127.0.0.1:1313/"_s), u"hugo server"_s, at, true, english),
        u"Open http://127.0.0.1:1313/\n\nhugo server\nOwn command · started at 9:30\u202fAM"_s
            .replace(u"\u202f"_s, english.toString(QTime(9, 30), QLocale::ShortFormat).mid(4, 1)));
    EXPECT_EQ(PreviewRow::tooltip(std::nullopt, u"hugo server"_s, at, false, english),
              u"hugo server\nStarted at "_s + english.toString(QTime(9, 30), QLocale::ShortFormat));
    // Without a start time only the command is left.
    EXPECT_EQ(PreviewRow::tooltip(std::nullopt, u"hugo server"_s, std::nullopt, false, english),
              u"hugo server"_s);
    // The flag says whether the file is there already: if not, the note announces that it will be
    // made.
    EXPECT_EQ(HugoErrorTaskCard::note(u"TODO.md"_s, false), u"Makes TODO.md, with this task."_s);
    EXPECT_EQ(HugoErrorTaskCard::note(u"PLAN.md"_s, true), u"Goes at the top of PLAN.md."_s);
}

TEST_F(PreviewControls, TheDeckStartsStopsAndRestartsAndItsMenuFollowsTheState)
{
    // The third argument says whether this deck may ask the configuration question; with false, a
    // press starts directly.
    auto* deck = place(new PreviewDeck(site, *controller, false, u"posts/a/"_s, state.get()));
    PlayButton* button = deck->button();
    EXPECT_EQ(button->accessibleName(), u"Start Preview"_s);
    // The empty title stands for the separator line of the menu.
    EXPECT_EQ(
        PreviewDeck::menuTitles(false, false),
        (QStringList{u"Start Preview"_s, QString(), u"Show Server Details"_s, u"Show Log"_s}));
    EXPECT_EQ(PreviewDeck::menuTitles(true, true),
              (QStringList{u"Stop Preview"_s, u"Open Site"_s, QString(), u"Show Server Details"_s,
                           u"Show Log"_s}));

    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(preview.starts.size(), 1u);
    // The fake has recorded the start, but the button takes on its new look only with this signal.
    emit preview.changed();
    EXPECT_EQ(button->look(), PlayFace::Look::running);
    EXPECT_EQ(button->accessibleName(), u"Stop Preview"_s);
    EXPECT_TRUE(button->fade().isFading());
    EXPECT_EQ(button->fade().period(), 3.0);
    auto menu = deck->menu();
    QStringList titles;
    for (QAction* action : menu->actions()) titles << action->text();
    EXPECT_EQ(titles, (QStringList{u"Stop Preview"_s, u"Open Site"_s, QString(),
                                   u"Show Server Details"_s, u"Show Log"_s}));
    // The separator counts as an action too, so "Open Site" is at 1 and "Show Log" at 4.
    menu->actions()[1]->trigger();
    // The address opened is the served one followed by the path the deck was given.
    EXPECT_EQ(opened.value(0), u"front http://127.0.0.1:1313/posts/a/"_s);
    menu->actions()[4]->trigger();
    EXPECT_EQ(preview.shownLogs, QStringList{u"blog"_s});

    // An equal state leaves the fade where it runs; a rebuild error adds the dot.
    const int starts = button->fade().starts();
    emit preview.changed();
    EXPECT_EQ(button->fade().starts(), starts);
    // The errors go straight into the fake's map, so the signal has to be sent by hand.
    preview.broken[key] = {u"ERROR content/a.md:1:1: bad"_s};
    emit preview.changed();
    EXPECT_TRUE(button->face().dot);
    EXPECT_EQ(button->accessibleName(), u"Stop Preview. The last change didn't build"_s);

    // While the server runs, the same press stops it, and the stop leaves its line in the log.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(preview.state(key));
    EXPECT_EQ(preview.logs.value(key), QStringList{u"Stopped by Stop"_s});

    // A failed start: the press clears it and starts again.
    preview.set(key, State::failed);
    EXPECT_EQ(button->accessibleName(), u"Preview couldn't start. Try again"_s);
    EXPECT_FALSE(button->fade().isFading());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(preview.starts.size(), 2u);
    // One line is from the earlier stop, the second from clearing the failed run before the new
    // start.
    EXPECT_EQ(preview.logs.value(key).size(), 2);
}

TEST_F(PreviewControls, AFirstFailureOpensTheDetailsOnceAcrossDecksAndReducedMotionHoldsStill)
{
    reduce = true;
    // The mark is set before the decks exist, so the first of them finds it while being built.
    preview.opensDetails.insert(key);
    auto* first = place(new PreviewDeck(site, *controller, true, {}, state.get()));
    auto* second = place(new PreviewDeck(site, *controller, true, {}, state.get()));
    ASSERT_TRUE(state->serverDetailsAsk());
    // The id tells one request from the next. If the second deck or a later change asked again,
    // the id would differ.
    const int asked = state->serverDetailsAsk()->id;
    EXPECT_EQ(state->tab(), PanelState::Tab::posts);
    preview.set(key, State::starting);
    emit preview.changed();
    EXPECT_EQ(state->serverDetailsAsk()->id, asked);
    // Starting would normally fade with a period of 1.0; with reduced motion the button holds
    // still and only its label tells the state.
    EXPECT_FALSE(first->button()->fade().isFading());
    EXPECT_FALSE(second->button()->fade().isFading());
    EXPECT_EQ(first->button()->accessibleName(), u"Cancel Preview"_s);

    // Outside the panel the mark is left for a deck that can show the details.
    preview.opensDetails.insert(key);
    // A deck without a panel state has nowhere to show the details, so it must not use up the
    // mark.
    place(new PreviewDeck(site, *controller, true, {}, nullptr));
    EXPECT_TRUE(preview.opensDetails.contains(key));
}

TEST_F(PreviewControls, TheConfigQuestionAsksOnceAndItsAnswersStart)
{
    // The question depends on these files: hugo.preview.toml lies beside the site's main
    // configuration.
    write(u"r"_s, u"blog/hugo.toml"_s, "title = 'x'\n");
    write(u"r"_s, u"blog/hugo.preview.toml"_s, "buildDrafts = true\n");
    auto* note = place(new PreviewNote(site, *controller, true));
    EXPECT_FALSE(note->isVisible());

    // Only a deck that may ask, over a site with no state, asks.
    PreviewDeck quiet(site, *controller, false, {}, state.get());
    quiet.press();
    EXPECT_FALSE(controller->previewAsking());
    EXPECT_EQ(preview.starts.size(), 1u);
    // Clears the state left by the quiet deck's start, since a site that has one isn't asked
    // about.
    preview.set(key, std::nullopt);

    auto* deck = place(new PreviewDeck(site, *controller, true, {}, state.get()));
    deck->press();
    ASSERT_TRUE(controller->previewAsking());
    EXPECT_TRUE(PreviewNote::shows(site, *controller));
    EXPECT_TRUE(note->isVisible());
    // The label is searched for by how its text begins, and the whole sentence is compared
    // afterwards.
    QLabel* question = nullptr;
    for (QLabel* label : note->findChildren<QLabel*>())
        if (label->text().startsWith(u"Preview with"_s)) question = label;
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text(), u"Preview with hugo.preview.toml?"_s);

    // An answer for another site is ignored.
    HugoSite other = site;
    other.ref = RootPath{u"r"_s, u"other"_s};
    controller->answerPreviewConfig(true, other);
    EXPECT_TRUE(controller->previewAsking());

    QTest::mouseClick(named(*note, u"Use It"_s), Qt::LeftButton);
    EXPECT_FALSE(controller->previewAsking());
    ASSERT_EQ(preview.starts.size(), 2u);
    // Using the file means passing both configurations, so the main one still applies along with
    // the preview one.
    EXPECT_TRUE(preview.starts.back().command.contains(u"--config"_s));
    EXPECT_TRUE(preview.starts.back().command.contains(u"hugo.toml"_s));
    EXPECT_TRUE(preview.starts.back().command.contains(u"hugo.preview.toml"_s));
    EXPECT_FALSE(note->isVisible());

    // Never again for that folder.
    preview.set(key, std::nullopt);
    deck->press();
    EXPECT_FALSE(controller->previewAsking());
}

TEST_F(PreviewControls, NotNowStartsWithTheSharedCommand)
{
    write(u"r"_s, u"blog/hugo.toml"_s, "title = 'x'\n");
    write(u"r"_s, u"blog/hugo.preview.toml"_s, "buildDrafts = true\n");
    auto* note = place(new PreviewNote(site, *controller, false));
    // Taken before the question, so the command started after "Not Now" can be compared with the
    // one in use without it.
    const QString shared = controller->previewCommand(site);
    controller->startPreview(site, true, {});
    QTest::mouseClick(named(*note, u"Not Now"_s), Qt::LeftButton);
    ASSERT_EQ(preview.starts.size(), 1u);
    EXPECT_EQ(preview.starts.back().command, shared);
    // "Not Now" counts as an answer too: the next start that may ask doesn't.
    preview.set(key, std::nullopt);
    controller->startPreview(site, true, {});
    EXPECT_FALSE(controller->previewAsking());
}

TEST_F(PreviewControls, TheRowShowsEachStateAndItsLinks)
{
    auto* row = place(new PreviewRow(site, *controller, *state));
    EXPECT_EQ(row->texts(), QStringList{u"Not running"_s});
    EXPECT_TRUE(named(*row, u"Show Log"_s));

    preview.set(key, State::starting);
    EXPECT_EQ(row->texts(), QStringList{u"Starting…"_s});

    preview.set(key, State::running);
    PathLink* host = nullptr;
    for (PathLink* link : row->findChildren<PathLink*>()) host = link;
    ASSERT_NE(host, nullptr);
    // The link shows just the host and port, while its tooltip has the full address.
    EXPECT_EQ(host->text(), u"127.0.0.1:1313"_s);
    EXPECT_TRUE(host->toolTip().startsWith(u"Open http://127.0.0.1:1313"_s));
    preview.broken[key] = {u"ERROR \""_s + library.base + u"/r/blog/content/a.md:2:1\": bad"_s};
    emit preview.changed();
    ASSERT_NE(row->findChild<BrokenBuild*>(), nullptr);
    EXPECT_TRUE(
        row->findChild<BrokenBuild*>()->accessibleName().contains(u"content/a.md, line 2"_s));

    // The report is stored before the state is set, so it is there when the row turns to the
    // failure and builds its details.
    preview.broken.clear();
    preview.reports[key] = report(HugoServer::Failure::command);
    preview.set(key, State::failed);
    auto* details = row->findChild<HugoErrorDetails*>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->nextStep()->text(), u"Preview Settings…"_s);
    // The next step for a faulty command goes through the panel state's callback, which notes the
    // site here.
    QTest::mouseClick(details->nextStep(), Qt::LeftButton);
    EXPECT_EQ(settingsOf, QStringList{u"blog"_s});

    // The full error unfolds and scrolls within its box.
    QTest::mouseClick(details->fold(), Qt::LeftButton);
    // The box has a height limit and the 40 lines go beyond it, so they scroll instead of
    // stretching the panel.
    EXPECT_TRUE(details->fullShown());
    EXPECT_LE(details->fullBox()->maximumHeight(), Metrics::scaled(150, 13));

    // "Copy" says so for 1.4 s; "Add as Task" opens the card with the line without backquotes.
    auto* copy = row->findChild<CopyLink*>();
    ASSERT_NE(copy, nullptr);
    QTest::mouseClick(copy->link(), Qt::LeftButton);
    EXPECT_EQ(copy->link()->text(), u"Copied"_s);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(u"bad front matter"_s));
    // 1399 ms is the last moment at which "Copied" still stands; one more makes the 1.4 s.
    timers.advance(std::chrono::milliseconds(1399));
    EXPECT_TRUE(copy->copied());
    timers.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(copy->link()->text(), u"Copy"_s);
    QTest::mouseClick(named(*row, u"Add as Task"_s), Qt::LeftButton);
    // The task is not there right after the click, so the test lets the event loop run until it
    // is.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->errorTask().has_value(); }));
    EXPECT_EQ(controller->errorTask()->line, preview.reports[key].plainLine());
    EXPECT_FALSE(controller->errorTask()->line.contains(u'`'));
}

TEST_F(PreviewControls, ReportPagesOpenInTheBuildFolderAndNeverOutsideIt)
{
    // The build folder lies below the site's own, and pages are resolved against it:
    // content/posts/a.md becomes blog/site/content/posts/a.md.
    site.buildRoot = RootPath{u"r"_s, u"blog/site"_s};
    controller->openReportPage(site, {u"content/posts/a.md"_s, 12});
    // From blog/site two steps up lead out of the build folder, and the next path is absolute.
    // Both must be dropped without opening a file, so just the first call is recorded.
    controller->openReportPage(site, {u"../../secret.md"_s, 1});
    controller->openReportPage(site, {u"/etc/passwd"_s, 1});
    EXPECT_EQ(openedFiles, QStringList{u"blog/site/content/posts/a.md"_s});
}

TEST_F(PreviewControls, HintPagesCutAtFiveAndCopyLinksKeepTheirOwnState)
{
    // Six pages, one more than are shown at first.
    std::vector<HugoReport::Page> pages;
    for (int i = 1; i <= 6; ++i) pages.push_back({u"content/p%1.md"_s.arg(i), i});
    QStringList openedPages;
    auto* list = place(
        new HintPages(pages, [&](const HugoReport::Page& page) { openedPages << page.path; }));
    EXPECT_EQ(list->findChildren<Clickable*>().size(), 6);  // five pages and the "more" link
    QTest::mouseClick(named(*list, u"Open content/p2.md at line 2"_s), Qt::LeftButton);
    EXPECT_EQ(openedPages, QStringList{u"content/p2.md"_s});
    QTest::mouseClick(named(*list, u"and 1 more"_s), Qt::LeftButton);
    // The list changes only after the click has been handled, so its new state is awaited.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->showsAll(); }));
    EXPECT_TRUE(named(*list, u"Open content/p6.md at line 6"_s));
    EXPECT_FALSE(named(*list, u"and 1 more"_s));

    auto* one = place(new CopyLink(u"one"_s, u"Copy the command"_s));
    auto* two = place(new CopyLink(u"two"_s, u"Copy the command"_s));
    // Both links have the same label; only the pressed one may change, and the clipboard must hold
    // its text.
    QTest::mouseClick(one->link(), Qt::LeftButton);
    EXPECT_TRUE(one->copied());
    EXPECT_FALSE(two->copied());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"one"_s);
}

TEST_F(PreviewControls, AddAsTaskInThePopoverActsOnlyOnceThePopoverIsGone)
{
    // The spoken name is the report's plain line and doesn't depend on the failure kind, so the
    // comparison can use a report without one.
    auto* line =
        place(new HugoErrorLine(report(HugoServer::Failure::site), site, *controller, state.get()));
    EXPECT_EQ(line->accessibleName(), report(std::nullopt).plainLine() + u". Details"_s);
    QTest::mouseClick(line, Qt::LeftButton);
    ASSERT_TRUE(line->isOpen());
    HugoErrorDetails* details = line->details();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->nextStep()->text(), u"Posts Help"_s);
    // "Show Log" and the copy leave it open.
    QTest::mouseClick(named(*line->popover(), u"Show Log"_s), Qt::LeftButton);
    QTest::mouseClick(details->findChild<CopyLink*>()->link(), Qt::LeftButton);
    EXPECT_TRUE(line->isOpen());
    EXPECT_EQ(preview.shownLogs, QStringList{u"blog"_s});
    // Closed another way, nothing is added.
    line->close();
    EXPECT_FALSE(line->isOpen());
    // Runs what is still queued, so an add wrongly left behind by the closing would show now.
    QCoreApplication::processEvents();
    EXPECT_FALSE(controller->errorTask());

    // Opens the popover anew. "Add as Task" closes it at once, and the task follows through the
    // event loop, so its card isn't opened while the popover still stands.
    QTest::mouseClick(line, Qt::LeftButton);
    QTest::mouseClick(named(*line->popover(), u"Add as Task"_s), Qt::LeftButton);
    EXPECT_FALSE(line->isOpen());
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->errorTask().has_value(); }));
    EXPECT_EQ(controller->errorTask()->site, site.ref);
}

TEST_F(PreviewControls, TheErrorTaskCardOffersTheProjectsTaskFilesAndWritesOnce)
{
    // The site belongs to a project, so the task files are looked for in proj and not in the
    // site's own folder.
    site.nestedIn = RootPath{u"r"_s, u"proj"_s};
    library.setSites({site});
    // None there: the new-tasks file is made.
    EXPECT_EQ(controller->errorTaskFiles(site),
              (std::vector<RootPath>{{u"r"_s, u"proj/TODO.md"_s}}));
    write(u"r"_s, u"proj/BUGS.md"_s, "# Bugs\n");
    write(u"r"_s, u"proj/PLAN.md"_s, "# Plan\n");
    write(u"r"_s, u"proj/TODO.md"_s, "# Todo\n");
    preferences->setNewTasksFile(u"PLAN.md"_s);
    EXPECT_EQ(controller->errorTaskFiles(site),
              (std::vector<RootPath>{{u"r"_s, u"proj/PLAN.md"_s},
                                     {u"r"_s, u"proj/TODO.md"_s},
                                     {u"r"_s, u"proj/BUGS.md"_s}}));
    EXPECT_EQ(PostsController::projectName(site), u"proj"_s);

    auto* note = place(new PreviewNote(site, *controller, true));
    controller->setErrorTask(site, u"bad front matter"_s);
    // The note adds the card once the event loop runs, not within the call that sets the task.
    ASSERT_TRUE(QTest::qWaitFor([&] { return note->findChild<HugoErrorTaskCard*>() != nullptr; }));
    auto* card = note->findChild<HugoErrorTaskCard*>();
    EXPECT_EQ(card->note(), u"Goes at the top of PLAN.md."_s);
    ASSERT_TRUE(card->card()->destinationChip());
    EXPECT_EQ(card->field()->field().text(), u"bad front matter"_s);

    // Blank text cannot be added.
    card->field()->field().setText(u"   "_s);
    EXPECT_FALSE(card->canAdd());
    card->field()->field().setText(u"fix the front matter"_s);
    card->pick(RootPath{u"r"_s, u"proj/BUGS.md"_s});
    EXPECT_EQ(card->note(), u"Goes at the top of BUGS.md."_s);

    // A refused add keeps the card with the refusal.
    library.refuseWrites = WriteRefusal::exists(RootPath{u"r"_s, u"proj/BUGS.md"_s});
    // The key goes to the field itself, and Return there submits the card as its button would.
    card->field()->field().setFocus();
    QTest::keyClick(&card->field()->field(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return card->card()->refusalLabel() != nullptr; }));
    // The fake records the refused attempt as well, so the count starts at one for the steps
    // below.
    EXPECT_EQ(library.writes.size(), 1u);
    EXPECT_TRUE(controller->errorTask());

    // A second submit while the first waits for its write writes nothing; the written one
    // closes the card.
    library.refuseWrites.reset();
    // Held writes stay unfinished until the test completes them, which keeps the card in the
    // middle of its submit for the second Return.
    library.holdWrites = true;
    QTest::keyClick(&card->field()->field(), Qt::Key_Return);
    QTest::keyClick(&card->field()->field(), Qt::Key_Return);
    // One refused and one held write: the second Return added none.
    EXPECT_EQ(library.writes.size(), 2u);
    ASSERT_EQ(library.held.size(), 1u);
    // Completes the held write by hand with a result. The card closes only now, as the write
    // succeeded.
    library.held.front()->addResult(qint64(2));
    library.held.front()->finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->errorTask().has_value(); }));
    EXPECT_EQ(library.writes.size(), 2u);
    EXPECT_EQ(library.writes.back().first, u"Add Task"_s);
}

}  // namespace
}  // namespace quorlen

namespace quorlen {
namespace {

// The play button in each look, the deck's menu, the preview line in its states, the details
// popover, the configuration question and the error-task card, in both appearances.
TEST_F(PreviewControls, Screenshots)
{
    // Without a folder to save to there is nothing to do, so ordinary runs skip this test.
    const QString folder = qEnvironmentVariable("QUORLEN_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "QUORLEN_SHOTS is not set";
    write(u"r"_s, u"blog/hugo.toml"_s, "title = 'x'\n");
    write(u"r"_s, u"blog/hugo.preview.toml"_s, "buildDrafts = true\n");
    // One round for each appearance; the window and its widgets are built anew, but the fakes are
    // shared between the rounds.
    for (const bool dark : {false, true}) {
        QWidget shots;
        QPalette colours = shots.palette();
        colours.setColor(QPalette::Window,
                         dark ? QColor(0x26, 0x24, 0x22) : QColor(0xF6, 0xF3, 0xEE));
        colours.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
        shots.setPalette(colours);
        shots.setAutoFillBackground(true);
        // Reduced motion is always on here, so no button is caught in the middle of a fade.
        MotionEnvironment::set(&shots, timers, [] { return true; });
        auto* column = new QVBoxLayout(&shots);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(10);
        auto* buttons = new QHBoxLayout;
        for (const auto& [look, broken] :
             std::vector<std::pair<PlayFace::Look, bool>>{{PlayFace::Look::stopped, false},
                                                          {PlayFace::Look::starting, false},
                                                          {PlayFace::Look::running, false},
                                                          {PlayFace::Look::running, true},
                                                          {PlayFace::Look::failed, false}}) {
            auto* button = new PlayButton(&shots);
            button->setLook(look, broken);
            buttons->addWidget(button);
        }
        buttons->addStretch(1);
        column->addLayout(buttons);

        // Copies of the site under other paths get keys of their own, so one picture can show a
        // stopped, a running and a failed row together.
        HugoSite running = site;
        running.ref = RootPath{u"r"_s, u"running"_s};
        running.name = u"running"_s;
        const QString runningKey = controller->previewKey(running);
        // The maps are filled before the rows are built, so the rows find their state from the
        // beginning and no signal is needed.
        preview.states[runningKey] = State::running;
        preview.broken[runningKey] = {
            u"ERROR \""_s + library.base +
            u"/r/running/content/a.md:2:1\": unknown shortcode `gallery`"_s};
        HugoSite failed = site;
        failed.ref = RootPath{u"r"_s, u"failed"_s};
        failed.name = u"failed"_s;
        const QString failedKey = controller->previewKey(failed);
        preview.states[failedKey] = State::failed;
        preview.reports[failedKey] = report(HugoServer::Failure::site);
        column->addWidget(new PreviewRow(site, *controller, *state, &shots));
        column->addWidget(new PreviewRow(running, *controller, *state, &shots));
        column->addWidget(new PreviewRow(failed, *controller, *state, &shots));
        auto* note = new PreviewNote(site, *controller, false, &shots);
        column->addWidget(note);
        column->addStretch(1);
        shots.resize(360, 900);
        shots.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shots));
        // The start opens the configuration question and the next call the error-task card, so the
        // note shows both in the picture.
        controller->startPreview(site, true, {});
        controller->setErrorTask(site, u"Unknown shortcode gallery"_s);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return note->findChild<HugoErrorTaskCard*>() != nullptr; }));
        // Lets the new card be laid out before the picture is taken.
        QCoreApplication::processEvents();
        shots.grab().save(
            folder + (dark ? u"/preview-controls-dark.png"_s : u"/preview-controls-light.png"_s));

        // The details are put into a plain window with the same palette instead of a real popover,
        // so they can be grabbed without one being open.
        QWidget popover;
        popover.setPalette(colours);
        popover.setAutoFillBackground(true);
        auto* layout = new QVBoxLayout(&popover);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* details =
            new HugoErrorDetails(report(HugoServer::Failure::command), {}, false, &popover);
        layout->addWidget(details);
        popover.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover));
        popover.adjustSize();
        popover.grab().save(
            folder + (dark ? u"/preview-popover-dark.png"_s : u"/preview-popover-light.png"_s));

        PreviewDeck deck(running, *controller, true, {}, state.get());
        // The menu is sized and grabbed without being opened, so the test never waits on it.
        auto menu = deck.menu();
        menu->setPalette(colours);
        menu->adjustSize();
        menu->grab().save(folder +
                          (dark ? u"/preview-menu-dark.png"_s : u"/preview-menu-light.png"_s));
        // Clears the task and the fakes' maps, so the second round begins without what the first
        // one set.
        controller->setErrorTask(std::nullopt);
        preview.states.clear();
        preview.reports.clear();
        preview.broken.clear();
    }
}

}  // namespace
}  // namespace quorlen
