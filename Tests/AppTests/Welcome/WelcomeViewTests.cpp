// The welcome window's steps through their real widgets and real mouse and key events.
#include "WelcomeFixture.h"

#include "../Clipboard/FakeHotKeyGrabs.h"
#include "../Panel/SteppedTimers.h"
#include "Cards/ChoiceRow.h"
#include "Clipboard/HotKeys.h"
#include "Clipboard/ShortcutRecorder.h"
#include "Welcome/AddWay.h"
#include "Welcome/CountStep.h"
#include "Welcome/KeyStep.h"
#include "Welcome/ScanTips.h"
#include "Welcome/StepDots.h"
#include "Welcome/WelcomeLabel.h"
#include "Welcome/WelcomeView.h"

#include <QDragEnterEvent>
#include <QMimeData>
#include <QPushButton>
#include <QStackedLayout>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace quorlen::welcome {
namespace {

class WelcomeViewTest : public WelcomeFixture {
protected:
    void TearDown() override
    {
        // The view holds references to the flow, the library and the tour, so it has to go before
        // the base stops the library.
        view.reset();
        WelcomeFixture::TearDown();
    }

    // Needs start first, as it dereferences the library. The view opens on the step the flow
    // stands on, so a test can set the step beforehand, and a second call replaces the earlier
    // view.
    WelcomeView& show(bool reduceMotion = false)
    {
        view = std::make_unique<WelcomeView>(
            WelcomeView::Parts{.flow = *flow,
                               .library = *library,
                               .preferences = *preferences,
                               .tour = *tour,
                               .timers = timers,
                               .showSettings = [this](SettingsTab tab) { shown.push_back(tab); },
                               .finish = [this] { ++finished; },
                               .close = [this] { ++closed; },
                               .reduceMotion = reduceMotion});
        view->show();
        return *view;
    }

    // Counts what would be seen with the window open and leaves out the hidden widgets. The order
    // is that of the widget tree, which the checks on front() and on button lists rely on.
    template <class T>
    QList<T*> visible(const QString& name = {}) const
    {
        QList<T*> out;
        for (T* found : view->findChildren<T*>(name))
            if (found->isVisibleTo(view.get())) out << found;
        return out;
    }

    // The button once shown: a step's rebuilt parts are shown when the event loop comes round.
    QPushButton* button(const QString& title) const
    {
        // Stays null when no such button turns up within three seconds; click reports that as a
        // failure instead of crashing.
        QPushButton* shown = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                for (QPushButton* found : visible<QPushButton>())
                    if (found->text() == title) shown = found;
                return shown != nullptr;
            },
            3000);
        return shown;
    }

    // Does not wait, so a test first makes sure, mostly through titled, that the step is there.
    QStringList buttons() const
    {
        QStringList titles;
        for (QPushButton* found : visible<QPushButton>()) titles << found->text();
        return titles;
    }

    // A label that is absent or hidden reads as empty text, which also lets a test wait for one to
    // appear.
    QString text(const QString& name) const
    {
        const auto labels = visible<WelcomeLabel>(name);
        return labels.isEmpty() ? QString() : labels.front()->fullText();
    }

    // A null widget ends this helper with a failure; the test itself carries on after it.
    void click(QWidget* widget) const
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    // Waits until the step's title reads `title`.
    bool titled(const QString& title) const
    {
        return QTest::qWaitFor([&] { return text("title") == title; }, 3000);
    }

    // Time moves only when a test calls advance, so fades and tips can be checked at exact
    // moments.
    support::SteppedTimers timers;
    std::unique_ptr<WelcomeView> view;
    std::vector<SettingsTab> shown;
    int finished = 0;
    int closed = 0;
};

TEST_F(WelcomeViewTest, TheTilesShowUntilAFolderIsChosenAndComeBackWhenTheLastGoes)
{
    start();
    show();
    EXPECT_EQ(visible<AddWay>().size(), 2);
    EXPECT_EQ(text("dropLine"), "Or drop folders here");
    EXPECT_EQ(buttons(), QStringList{"Continue"});
    EXPECT_FALSE(button("Continue")->isEnabled());
    EXPECT_EQ(visible<StepDots>().front()->accessibleName(), "Step 1 of 4");
    // Return does nothing while Continue is disabled.
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(flow->step(), WelcomeFlow::Step::folders);

    // A click on a tile opens the dialog, whose answer adds the folder.
    const QString a = folder("projects");
    answer = FolderChooser::Answer{{QUrl::fromLocalFile(a)}, {}};
    // The fixture answers the dialog within the click, so the folder is already chosen on the next
    // line.
    click(visible<AddWay>().front());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(visible<AddWay>().isEmpty());
    EXPECT_EQ(text("dropLine"), "Drop more here");
    EXPECT_EQ(buttons(), (QStringList{"Add Folder…", "Continue"}));
    EXPECT_TRUE(button("Continue")->isEnabled());

    // A drop on the box adds its folders; the outline lights while the drag is over it.
    const QString b = folder("notes");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(b)});
    QWidget* box = visible<QWidget>("folderBox").front();
    // The events are made by hand and sent straight to the box, in the order a real drag has:
    // first the enter, which must be accepted, then the drop.
    QDragEnterEvent enter(box->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(box, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(box->rect().center()), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(box, &drop);
    EXPECT_EQ(flow->folders().size(), 2);

    // Each row's remove button, named for its folder; the last one brings the tiles back.
    for (const QString& name : {u"projects"_s, u"notes"_s}) {
        // The rows' buttons are told apart by their accessible name, which carries the folder's
        // name.
        QToolButton* remove = nullptr;
        // New rows are shown once the event loop comes round.
        (void)QTest::qWaitFor([&] {
            for (QToolButton* found : visible<QToolButton>())
                if (found->accessibleName() == "Remove " + name) remove = found;
            return remove != nullptr;
        });
        click(remove);
    }
    EXPECT_TRUE(flow->folders().isEmpty());
    EXPECT_EQ(visible<AddWay>().size(), 2);
    EXPECT_EQ(text("dropLine"), "Or drop folders here");
    EXPECT_FALSE(button("Continue")->isEnabled());
}

TEST_F(WelcomeViewTest, ReturnWalksOnAndScanFoldersAddsTheChosenFolders)
{
    start();
    show();
    const QString a = folder("projects");
    // Added through the flow and not the window, so the view has to follow the flow's own change
    // for Return to work.
    flow->add({QUrl::fromLocalFile(a)});
    QTest::keyClick(view.get(), Qt::Key_Return);
    ASSERT_TRUE(titled("How should it read them?"));
    EXPECT_EQ(buttons(), (QStringList{"Back", "Scan Folders"}));
    // A default switched off stays off after going back and forth.
    preferences->setSuggestProjects(false);
    click(button("Back"));
    ASSERT_TRUE(titled("Choose the folders you work in"));
    click(button("Continue"));
    ASSERT_TRUE(titled("How should it read them?"));
    EXPECT_FALSE(preferences->suggestProjects());

    // On this step Return stands for Scan Folders, as it stood for Continue on the one before.
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(flow->step(), WelcomeFlow::Step::count);
    EXPECT_EQ(flow->tourFolder(), QUrl::fromLocalFile(a));
    support::settle([this] { return engine->calls.contains("addRoot " + folder("projects")); });
}

// A step after the first fades in with the app's fade; with reduce motion it is there at once.
TEST_F(WelcomeViewTest, ANewStepFadesInUnlessMotionIsReduced)
{
    start();
    for (const bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "reduce motion" : "motion");
        // Both runs share one flow, so the second has to be put back to the first step. Its folder
        // is still listed from the first run, and adding it again changes nothing.
        flow->setStep(WelcomeFlow::Step::folders);
        show(reduce);
        EXPECT_EQ(view->stepOpacity(), 1.0) << "the first step is there with the window";
        flow->add({QUrl::fromLocalFile(folder("projects"))});
        QTest::keyClick(view.get(), Qt::Key_Return);
        ASSERT_TRUE(titled("How should it read them?"));
        if (reduce) {
            EXPECT_EQ(view->stepOpacity(), 1.0);
            continue;
        }
        // No stepped time has passed since the step changed, so the fade is still near its start.
        EXPECT_LT(view->stepOpacity(), 0.5);
        timers.advance(100ms);
        EXPECT_GT(view->stepOpacity(), 0.5) << "ease-out: most of the way by half the time";
        EXPECT_LT(view->stepOpacity(), 1.0);
        // Together with the 100 ms before, 220 ms have passed, and the fade is over by then.
        timers.advance(120ms);
        EXPECT_EQ(view->stepOpacity(), 1.0);
    }
}

TEST_F(WelcomeViewTest, TheCountFinishesWithTheTourCardAndNotNowRemovesItForTheRun)
{
    const QString a = folder("projects");
    start({root("p", a)});
    flow->add({QUrl::fromLocalFile(a)});
    // Scanning before show makes the window open directly on the count step.
    flow->scanFolders(*library);
    show();
    // Already watched: nothing is being added, so the step is finished at once.
    ASSERT_TRUE(titled("Found 0 projects"));
    EXPECT_EQ(buttons(), (QStringList{"Back", "Continue"}));
    ASSERT_EQ(visible<QWidget>("offerCard").size(), 1);
    EXPECT_EQ(visible<QToolButton>("tourFolder").front()->text(), "projects/Quorlen Tour/");
    // The card's choices put refusing first: index 0 is "Not Now" and index 1 adds the tour.
    ChoiceRow* choices = visible<ChoiceRow>().front();
    ASSERT_EQ(choices->buttons().size(), 2u);
    EXPECT_EQ(choices->buttons()[0]->text(), "Not Now");
    click(choices->buttons()[0]);
    // The card does not have to be gone when the click returns, so its leaving is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return visible<QWidget>("offerCard").isEmpty(); }, 3000));
    // The refusal is kept in the flow and not in the card, which is why it lasts when the step is
    // left and entered again.
    EXPECT_EQ(flow->tour(), WelcomeFlow::TourOffer::declined);
    // Gone also after going back and returning.
    click(button("Back"));
    ASSERT_TRUE(titled("How should it read them?"));
    // Return scans once more from the defaults step; the folder is watched already, so the same
    // count comes back.
    QTest::keyClick(view.get(), Qt::Key_Return);
    ASSERT_TRUE(titled("Found 0 projects"));
    EXPECT_TRUE(visible<QWidget>("offerCard").isEmpty());
    QTest::keyClick(view.get(), Qt::Key_Return);
    EXPECT_EQ(flow->step(), WelcomeFlow::Step::key);
}

TEST_F(WelcomeViewTest, AddTourWritesIntoTheChosenFolderAndSaysWhere)
{
    const QString a = folder("projects");
    // The chosen folder is itself a watched root, so the tour can be written at its top.
    start({root("p", a)});
    flow->add({QUrl::fromLocalFile(a)});
    flow->scanFolders(*library);
    show();
    ASSERT_TRUE(titled("Found 0 projects"));
    click(visible<ChoiceRow>().front()->buttons()[1]);
    // The line appears once the tour is written, so the file can be looked for right after this
    // wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !text("addedLine").isEmpty(); }, 3000));
    EXPECT_EQ(text("addedLine"), "Added " + a + "/Quorlen Tour/");
    EXPECT_TRUE(QFile::exists(a + "/Quorlen Tour/Tour.md"));
}

TEST_F(WelcomeViewTest, ABatchWithAFailedFolderFinishesAndNamesIt)
{
    const QString bad = folder("broken"), good = folder("fine");
    start();
    // The engine exists only after start, so its prepared answer cannot be set any earlier.
    engine->addAnswers[bad] = std::unexpected(u"Permission denied"_s);
    // The later folder is added after the failure.
    const QUrl goodUrl = QUrl::fromLocalFile(good);
    flow->add({QUrl::fromLocalFile(bad), goodUrl});
    // Only the good folder is among the engine's roots. The broken one stays missing, and the
    // problem text has to name it before the step can finish.
    engine->roots = {root("id-fine", good)};
    show();
    flow->scanFolders(*library);
    // Read straight after scanFolders, before the adding has had a chance to end.
    EXPECT_EQ(text("title"), "Reading your folders…");
    EXPECT_FALSE(button("Continue")->isEnabled());
    ASSERT_TRUE(titled("Found 0 projects"));
    EXPECT_EQ(text("problem"), "Couldn't add broken: Permission denied");
    EXPECT_TRUE(button("Continue")->isEnabled());
}

TEST_F(WelcomeViewTest, TipsTurnEverySixSecondsAndStartAgainAfterTheLast)
{
    start();
    ScanTips tips(*library, timers);
    EXPECT_EQ(tips.tip(), 0);
    EXPECT_EQ(tips.countsText(), "Starting…");
    // One millisecond short of six seconds must not turn the tip; the single one after it must.
    timers.advance(5999ms);
    EXPECT_EQ(tips.tip(), 0);
    timers.advance(1ms);
    EXPECT_EQ(tips.tip(), 1);
    // One turn has happened already, and seven more make eight, which bring the tips round to the
    // first.
    timers.advance(6s * 7);
    EXPECT_EQ(tips.tip(), 0);
    // A folder holding .git is read as one project, so the line shows one folder and one project.
    // The 3 does not appear in it.
    engine->scan.read({".git"}, 3);
    timers.advance(250ms);
    EXPECT_EQ(tips.countsText(), "1 folder read · 1 project so far");
}

TEST_F(WelcomeViewTest, TheKeyStepOffersCtrlAltSpaceWhileThePanelHasNoShortcut)
{
    support::FakeHotKeyGrabs grabs;
    HotKeys keys(nullptr, &grabs);
    keys.start();
    // The key step reaches the shortcuts through this shared pointer. It points at a local object,
    // so it has to be cleared before the test ends.
    HotKeys::setShared(&keys);
    start();
    flow->setStep(WelcomeFlow::Step::key);
    show();
    ASSERT_TRUE(titled("Keep it a key away"));
    // The pointer is used until the end of the test: the button is hidden and shown again, not
    // made anew.
    QPushButton* offer = button(u"Use Ctrl+Alt+Space"_s);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->toolTip(), u"Open the panel with Ctrl+Alt+Space"_s);
    click(offer);
    EXPECT_EQ(keys.shortcut(HotKeyAction::panel()), Shortcut::controlOptionSpace());
    // The shortcut has to be really grabbed and not just stored, so the fake is asked to press it.
    EXPECT_TRUE(grabs.press(0x20, HotKeyGrabs::control | HotKeyGrabs::mod1));
    EXPECT_FALSE(offer->isVisibleTo(view.get()));
    ShortcutRecorder* recorder = visible<ShortcutRecorder>().front();
    EXPECT_EQ(recorder->recordButton()->text(), u"Ctrl+Alt+Space"_s);
    // With the shortcut cleared the panel has none again, and the offer comes back.
    click(recorder->clearButton());
    EXPECT_TRUE(offer->isVisibleTo(view.get()));
    // TearDown would drop the view only after the local keys are gone, so it goes here, while they
    // still exist.
    view.reset();
    HotKeys::setShared(nullptr);
}

TEST_F(WelcomeViewTest, TheKeyStepOffersHiddenOnlyWithAnotherWayInAndOpenEndsTheWelcome)
{
    start();
    flow->setStep(WelcomeFlow::Step::key);
    show();
    ASSERT_TRUE(titled("Keep it a key away"));
    KeyStep* step = visible<KeyStep>().front();
    EXPECT_EQ(step->iconChoices(), (QStringList{"Monochrome", "Colour", "Hidden"}));
    // Without the Dock, a hidden icon would take away another way in, so that choice goes. The
    // open step follows the change without being rebuilt.
    preferences->setShowInDock(false);
    EXPECT_EQ(step->iconChoices(), (QStringList{"Monochrome", "Colour"}));
    click(button("Colour"));
    EXPECT_EQ(preferences->menuBarIcon(), Preferences::MenuBarIcon::colour);
    QTest::keyClick(view.get(), Qt::Key_Return);
    // The fixture's finish only counts, so the window is still there for the close button to be
    // tried next.
    EXPECT_EQ(finished, 1);
    click(visible<QToolButton>().front());
    EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace quorlen::welcome
