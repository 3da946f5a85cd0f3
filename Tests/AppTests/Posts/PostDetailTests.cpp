/*
 * Checks a post's page: how its tasks are grouped under headings, which choices it offers, and how
 * the add-task form turns typing into a write. The grouping and link functions are tested on plain
 * values; the rest drives real widgets in a shown window over the fixture's controller and
 * library. A test writes the post's file before the page is made, because the page reads it as it
 * loads. Form tests go on through openRow(), press keys and look at the recorded writes. Lines in
 * tasks and outlines count from 0, those shown to a person from 1.
 */
#include "PostsFixture.h"

#include "../Panel/SteppedTimers.h"
#include "Cards/ChoiceRow.h"
#include "IndexSupport/TestItem.h"
#include "Model/JsonSettingsFormat.h"
#include "Panel/PanelState.h"
#include "Posts/PostDetail.h"
#include "Posts/PostRefusal.h"
#include "Posts/PostTaskLine.h"
#include "Posts/PostTaskRow.h"
#include "Posts/PostsView.h"
#include "Posts/PublishWarning.h"
#include "Rows/CardField.h"
#include "Rows/DestinationChip.h"
#include "Rows/EditCard.h"
#include "Rows/GrowingField.h"
#include "Rows/ItemSection.h"
#include "Rows/QuietButton.h"
#include "Shell/PostsTab.h"
#include "TaskRows/AddTaskButton.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

using support::PostsTest;
using support::TestItem;

IndexedItem task(const QString& text, qsizetype line, std::optional<QString> section)
{
    IndexedItem made = TestItem(u"r"_s, u"blog/content/trip.md"_s, text).line(line);
    made.item.section = std::move(section);
    return made;
}

// Flattens the sections into strings such as "Intro: b,d", so one comparison covers the order of
// the groups and of the tasks inside them. A section without a heading gets "-" in place of its
// title.
QStringList titles(const std::vector<PostDetail::Section>& sections)
{
    QStringList made;
    for (const PostDetail::Section& section : sections) {
        QStringList texts;
        for (const IndexedItem& each : section.tasks) texts << each.item.text;
        made << section.title.value_or(u"-"_s) + u": "_s + texts.join(u',');
    }
    return made;
}

TEST(PostDetailSections, GroupByHeadingInTheOrderOfTheirFirstTask)
{
    EXPECT_TRUE(PostDetail::sections({}).empty());
    // Tasks above every heading come first; a heading split by another stays one group.
    EXPECT_EQ(
        titles(PostDetail::sections({task(u"a"_s, 4, std::nullopt), task(u"b"_s, 8, u"Intro"_s),
                                     task(u"c"_s, 12, u"Ending"_s), task(u"d"_s, 16, u"Intro"_s)})),
        (QStringList{u"-: a"_s, u"Intro: b,d"_s, u"Ending: c"_s}));
}

TEST(PostDetailSections, LinksGoToTheTopOrTheFirstHeadingOfThatText)
{
    const HugoContent::Outline outline{10, {{u"Intro"_s, 2, 5}, {u"Intro"_s, 2, 9}}};
    const QString path = u"blog/content/trip.md"_s;
    struct Case {
        std::optional<QString> title;
        std::optional<HugoContent::Outline> outline;
        std::optional<PostDetail::Link> link;
    };
    for (const Case& each : std::vector<Case>{
             {std::nullopt, std::nullopt, PostDetail::Link{u"trip.md:1"_s, 1}},
             {u"Intro"_s, outline, PostDetail::Link{u"trip.md:6"_s, 6}},
             {u"Gone"_s, outline, std::nullopt},
             {u"Intro"_s, std::nullopt, std::nullopt},
         })
        EXPECT_EQ(PostDetail::link(each.title, each.outline, path), each.link)
            << each.title.value_or(u"top"_s).toStdString();
}

// A post's page over the fakes, in a shown window.
class PostDetailPage : public PostsTest {
protected:
    // A test may still change site or draft after this, since page() takes them as they are when
    // it is called.
    void SetUp() override
    {
        PostsTest::SetUp();
        state = std::make_unique<PanelState>(
            std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath(u"panel.json"_s))),
            timers);
        site.ref = RootPath{u"r"_s, u"blog"_s};
        site.name = u"Blog"_s;
        draft = post(u"r"_s, u"blog/content/trip.md"_s, u"Trip"_s, true, clock.now());
        draft.pagePath = u"trip/"_s;
        site.posts = {draft};
        library.setSites({site});
        controller->openPost(draft, u"Blog"_s);
        host.resize(380, 700);
        new QVBoxLayout(&host);
        host.layout()->setAlignment(Qt::AlignTop);
    }

    // Builds the page from draft and site, then waits for the window and for the file to be read,
    // because outline, sections and choices are checked right after. host owns the page. The
    // checks are EXPECT and not ASSERT since the function returns a value, so a timeout is
    // reported and the test goes on.
    PostDetail& page()
    {
        shown = new PostDetail(draft, site, PostDetail::Sources{*controller, *state}, &host);
        host.layout()->addWidget(shown);
        host.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&host));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown->loaded(); }, 5000));
        return *shown;
    }

    // Gives "text|tooltip" for the choices, and an empty list when the page has no choice row, as
    // while the post's own refusal and publish question show.
    QStringList choiceTitles() const
    {
        QStringList made;
        if (!shown->choiceRow()) return made;
        for (const QAbstractButton* button : shown->choiceRow()->buttons())
            made << button->text() + u'|' + button->toolTip();
        return made;
    }

    // The button toggles, so this must be called with the row closed; otherwise the click would
    // close it. It waits until the row has read the file, where the offered sections come from,
    // and until the field has the focus.
    PostTaskRow& openRow()
    {
        QTest::mouseClick(shown->addButton(), Qt::LeftButton);
        EXPECT_TRUE(shown->taskRow());
        PostTaskRow* row = shown->taskRow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return row->read(); }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return row->field()->field().hasFocus(); }, 5000));
        return *row;
    }

    // The lines the write puts into `before`.
    QString written(std::size_t at, const QString& before) const
    {
        // Runs the recorded edit on the given text, since a write holds a function and not a
        // finished text. at() and std::get throw when there is no such write or its first change
        // is not an edit; an edit that declines gives "refused".
        const auto& edit = std::get<FileChange::Edit>(library.writes.at(at).second.at(0).kind);
        return edit.function(before).value_or(u"refused"_s);
    }

    // Members are destroyed in reverse order, so host deletes its page while state and timers
    // still exist. Keep host below them.
    support::SteppedTimers timers;
    std::unique_ptr<PanelState> state;
    HugoSite site;
    Post draft;
    QWidget host;
    PostDetail* shown = nullptr;
};

const QByteArray tripText =
    "---\ntitle: Trip\ntags: [a, b]\n---\n- [ ] pack\n\n## Intro\n\n"
    "- [ ] fix the opening\n\n## Ending\n\nThe end.\n";

TEST_F(PostDetailPage, APostWithoutTasksAndASearchThatMatchesNone)
{
    write(u"r"_s, draft.file.path, "---\ntitle: Trip\n---\nWords.\n");
    PostDetail& shownPage = page();
    EXPECT_EQ(shownPage.openCount()->text(), u"0 open"_s);
    ASSERT_TRUE(shownPage.emptyLine());
    EXPECT_EQ(shownPage.emptyLine()->text(), u"No tasks in this post."_s);
    EXPECT_TRUE(shownPage.sectionViews().empty());

    // These tasks come from the library, not from the file, which still has none. The query hides
    // both, yet the count stays at 2 because it tells of the post's open tasks and not of the
    // matches.
    library.setItems({task(u"pack"_s, 4, std::nullopt), task(u"book"_s, 8, u"Intro"_s)});
    state->setQuery(u"zebra"_s);
    ASSERT_TRUE(shownPage.emptyLine());
    EXPECT_EQ(shownPage.emptyLine()->text(), u"No matching tasks."_s);
    EXPECT_EQ(shownPage.openCount()->text(), u"2 open"_s);
    // A term found only in the heading keeps every task under it.
    state->setQuery(u"intro"_s);
    EXPECT_FALSE(shownPage.emptyLine());
    ASSERT_EQ(shownPage.sectionViews().size(), 1u);
    EXPECT_EQ(shownPage.sectionViews()[0]->heading().accessibleName().isEmpty(), false);
}

TEST_F(PostDetailPage, SectionsLinkIntoTheFileAndTheFileIsReadOnlyWhenItChanges)
{
    write(u"r"_s, draft.file.path, tripText);
    library.setItems({task(u"- [ ] pack"_s, 4, std::nullopt),
                      task(u"- [ ] fix the opening"_s, 8, u"Intro"_s),
                      task(u"- [ ] old"_s, 9, u"Renamed"_s)});
    PostDetail& shownPage = page();
    ASSERT_EQ(shownPage.sectionViews().size(), 3u);
    QStringList heads;
    for (const ItemSection* section : shownPage.sectionViews()) {
        const auto* line = section->findChild<PostTaskLine*>();
        heads << line->textButton()->toolTip();
    }
    EXPECT_EQ(heads, (QStringList{u"Open at line 5"_s, u"Open at line 9"_s, u"Open at line 10"_s}));
    EXPECT_EQ(shownPage.sectionViews()[0]->findChild<PostTaskLine*>()->small()->text(),
              u"line 5"_s);
    EXPECT_EQ(PostTaskLine::smallLine(task(u"x"_s, 0, std::nullopt), true),
              u"Top of the post \u00B7 line 1"_s);
    EXPECT_EQ(shownPage.outline()->line(u"Intro"), 6);

    // Redraws for the controller, the search and the form read nothing again.
    const int loads = shownPage.loads();
    state->setQuery(u"pack"_s);
    state->setQuery(QString());
    controller->setAddingTask(draft.file);
    controller->setAddingTask(std::nullopt);
    EXPECT_EQ(shownPage.loads(), loads);
    // A new change date of the post does.
    Post changed = draft;
    changed.modified = clock.now().addSecs(60);
    site.posts = {changed};
    library.setSites({site});
    EXPECT_EQ(shownPage.loads(), loads + 1);
}

TEST_F(PostDetailPage, TheChoicesFollowThePostAndOnlyItsOwnRefusalOrQuestionShows)
{
    write(u"r"_s, draft.file.path, tripText);
    // Base address and page path together make the address of the built page that is checked
    // further down.
    site.baseURL = QUrl(u"https://example.org/"_s);
    Post published = draft;
    published.isDraft = false;
    site.posts = {published};
    library.setSites({site});
    const auto built = controller->builtPath(published, site);
    ASSERT_TRUE(built);
    // page() builds from draft, so the published version is copied there first.
    draft = published;
    PostDetail& shownPage = page();
    EXPECT_EQ(choiceTitles(), QStringList{u"Edit|Open the post in its editor"_s});
    EXPECT_FALSE(shownPage.choicesHavePrimary());

    // Once its page is built, the post is read again with its next change date.
    write(u"r"_s, built->mid(library.base.size() + 3), "<html>");
    published.modified = clock.now().addSecs(60);
    site.posts = {published};
    library.setSites({site});
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownPage.live().has_value(); }, 5000));
    EXPECT_EQ(choiceTitles(),
              (QStringList{u"Edit|Open the post in its editor"_s, u"View on site|"_s}));
    EXPECT_TRUE(shownPage.choicesHavePrimary());
    EXPECT_EQ(shownPage.live(), QUrl(u"https://example.org/trip/"_s));

    // Back to a draft without a built page: focus, edit, publish; then focused.
    draft.isDraft = true;
    draft.modified = published.modified;
    site.posts = {draft};
    QFile::remove(*built);
    library.setSites({site});
    Post another = post(u"r"_s, u"blog/content/other.md"_s, u"Other"_s, true);
    // The refusal and the question both belong to another post, so this page keeps its choices and
    // shows neither.
    controller->setRefusal(PostsController::PostRefusal{
        another.file, RefusalText{u"No."_s, {}, another.file, false, {}}});
    controller->setPublishAsking(another.file);
    EXPECT_EQ(choiceTitles(), (QStringList{u"Focus|Make this post the focus (F)"_s,
                                           u"Edit|Open the post in its editor"_s, u"Publish|"_s}));
    EXPECT_FALSE(shownPage.refusalView());
    EXPECT_FALSE(shownPage.publishWarning());
    QTest::mouseClick(shownPage.choiceRow()->buttons()[0], Qt::LeftButton);
    EXPECT_TRUE(tasks.focus.contains(draft.file));
    // The focus click also clears the refusal, although that one belonged to the other post.
    EXPECT_FALSE(controller->refusal());
    EXPECT_EQ(choiceTitles()[0], u"Focused|Remove Focus (F)"_s);

    controller->setRefusal(
        PostsController::PostRefusal{draft.file, RefusalText{u"No."_s, {}, draft.file, false, {}}});
    controller->setPublishAsking(draft.file);
    EXPECT_TRUE(shownPage.refusalView());
    EXPECT_TRUE(shownPage.publishWarning());
    EXPECT_FALSE(shownPage.choiceRow());
}

TEST_F(PostDetailPage, TheAddTaskButtonOpensAndClosesTheRow)
{
    write(u"r"_s, draft.file.path, "---\ntitle: Trip\n---\nWords.\n");
    PostDetail& shownPage = page();
    EXPECT_EQ(shownPage.addButton()->help(), u"New Task in Trip"_s);
    EXPECT_EQ(shownPage.addButton()->accessibleName(), u"New Task in Trip"_s);
    QTest::mouseClick(shownPage.addButton(), Qt::LeftButton);
    ASSERT_TRUE(shownPage.taskRow());
    EXPECT_TRUE(shownPage.addButton()->isOpen());
    // The second click must also clear the controller's adding state, or the controller would go
    // on holding a form that is no longer there.
    QTest::mouseClick(shownPage.addButton(), Qt::LeftButton);
    EXPECT_FALSE(shownPage.taskRow());
    EXPECT_FALSE(controller->addingTask());
}

// The add-task form through the keys a person presses.
TEST_F(PostDetailPage, TheFormAddsWithReturnAndKeepsItselfWithCtrlReturn)
{
    write(u"r"_s, draft.file.path, tripText);
    page();
    PostTaskRow& row = openRow();
    EXPECT_EQ(row.sections(), (QStringList{u"Intro"_s, u"Ending"_s}));
    EXPECT_EQ(row.destination(), u"Trip \u203A Top of the post"_s);
    EXPECT_EQ(row.card()->noteLabel()->text(),
              u"Goes at the top of the post, after its front matter."_s);
    EXPECT_EQ(row.card()->verbButton()->toolTip(),
              u"Add Task (Return); Ctrl+Return adds another"_s);

    // The placement menu checks the chosen section the next time it opens.
    auto menu = row.placementMenu();
    // Headings come first in file order and the top of the post last, so action 0 is Intro and, in
    // the refusal test below, action 1 is Ending.
    QStringList offered;
    for (const QAction* action : menu->actions()) offered << action->text();
    EXPECT_EQ(offered, (QStringList{u"Intro"_s, u"Ending"_s, u"Top of the post"_s}));
    menu->actions()[0]->trigger();
    EXPECT_EQ(row.card()->noteLabel()->text(), u"Goes at the end of Intro."_s);
    EXPECT_TRUE(row.placementMenu()->actions()[0]->isChecked());

    GrowingField& field = row.field()->field();
    ASSERT_TRUE(QTest::qWaitFor([&] { return field.hasFocus(); }, 5000));
    QTest::keyClicks(&field, u"fix the intro"_s);
    QTest::keyClick(&field, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return library.writes.size() == 1 && !row.adding(); }, 5000));
    EXPECT_EQ(library.writes[0].first, u"Add Task"_s);
    EXPECT_EQ(
        written(0, QString::fromUtf8(tripText)),
        QString::fromUtf8(tripText).replace(
            u"- [ ] fix the opening\n"_s, u"- [ ] fix the opening\n- [ ] fix the intro #todo\n"_s));
    EXPECT_EQ(shown->taskRow(), &row);
    EXPECT_EQ(row.text(), QString());
    EXPECT_EQ(row.placement(), NewTask::PostPlacement::section(u"Intro"_s));

    QTest::keyClicks(&field, u"and the end"_s);
    QTest::keyClick(&field, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->addingTask(); }, 5000));
    EXPECT_EQ(library.writes.size(), 2u);
}

TEST_F(PostDetailPage, ADoubleReturnWritesOnceAndOnlySpacesWriteNothing)
{
    write(u"r"_s, draft.file.path, "---\ntitle: Trip\n---\nWords.\n");
    page();
    PostTaskRow& row = openRow();
    EXPECT_TRUE(row.sections().isEmpty());
    auto* chip = dynamic_cast<DestinationChip*>(row.card()->destinationChip());
    ASSERT_TRUE(chip);
    EXPECT_FALSE(chip->chooses());
    EXPECT_EQ(row.destination(), u"Trip \u203A Top of the post"_s);
    GrowingField& field = row.field()->field();
    // Holding the answer keeps the first write pending while the second Return arrives. A write is
    // recorded before it is answered, so the count of 1 shows that the second key started none.
    library.holdWrites = true;
    QTest::keyClicks(&field, u"pack"_s);
    QTest::keyClick(&field, Qt::Key_Return);
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(library.writes.size(), 1u);
    library.answerHeld();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->addingTask(); }, 5000));
    EXPECT_EQ(library.writes.size(), 1u);

    // Only spaces: nothing is written and Return closes the row.
    library.holdWrites = false;
    PostTaskRow& again = openRow();
    QTest::keyClicks(&again.field()->field(), u"   "_s);
    // The button may show that it is idle in either way: disabled, or drawn below full opacity.
    // The check fails when it is both enabled and fully drawn.
    EXPECT_FALSE(again.card()->verbButton()->isEnabled() && again.card()->verbOpacity() == 1.0);
    QTest::keyClick(&again.field()->field(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller->addingTask(); }, 5000));
    EXPECT_EQ(library.writes.size(), 1u);
}

TEST_F(PostDetailPage, ARefusedAddKeepsTheTextAndShowsWhy)
{
    write(u"r"_s, draft.file.path, tripText);
    page();
    PostTaskRow& row = openRow();
    row.placementMenu()->actions()[1]->trigger();
    // The library answers the write with this refusal. The label checked below shows a general
    // sentence, not the message given here.
    library.refuseWrites = WriteRefusal::notApplicable(draft.file, u"No such section."_s);
    QTest::keyClicks(&row.field()->field(), u"wrap up"_s);
    QTest::keyClick(&row.field()->field(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return row.refusal().has_value(); }, 5000));
    EXPECT_EQ(row.text(), u"wrap up"_s);
    ASSERT_TRUE(row.card()->refusalLabel());
    EXPECT_EQ(row.card()->refusalLabel()->text(), u"This item can't be changed that way."_s);
    EXPECT_EQ(controller->addingTask(), draft.file);
    // Typing again takes the refusal away.
    QTest::keyClick(&row.field()->field(), Qt::Key_S);
    EXPECT_FALSE(row.refusal());
}

// The Posts tab shows the page in its post slot and keeps it, with what its form holds, while
// it is made again for the controller's changes.
TEST_F(PostDetailPage, ThePostsTabKeepsTheSamePageAndItsFormAcrossRebuilds)
{
    write(u"r"_s, draft.file.path, tripText);
    state->setTab(PanelState::Tab::posts);
    const std::unique_ptr<PostsTab> tab = PostsTab::wired(*controller, *state);
    state->placeOf = [&](PanelState::TabKind kind, const QString& title) {
        return kind == PanelState::TabKind::posts ? tab->placeOf(title) : std::nullopt;
    };
    state->setScope(draft.title);
    PostsViewParts parts;
    parts.postPage = [this](const Post& post, const HugoSite& of, QWidget* parent) {
        return new PostDetail(post, of, PostDetail::Sources{*controller, *state}, parent);
    };
    // The view is a local with host as its parent. It is destroyed when the test returns, before
    // host, and leaves host's children as it goes, so host does not delete it again.
    PostsView view(
        PostsView::Sources{
            *controller, *state, [] { return false; }, [] { return false; }, {}, parts, {}, {}, {}},
        &host);
    host.layout()->addWidget(&view);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    ASSERT_EQ(view.shows(), PostsView::Shows::post);
    shown = view.findChild<PostDetail*>();
    ASSERT_TRUE(shown);
    PostTaskRow& row = openRow();
    QTest::keyClicks(&row.field()->field(), u"half typed"_s);
    const int loads = shown->loads();
    // One rebuild with nothing changed and one after the library got a task: neither may replace
    // the page or the row, since a new widget would lose the typed text and the focus. The load
    // count shows that the file was not read again either.
    view.rebuildNow();
    library.setItems({task(u"- [ ] pack"_s, 4, std::nullopt)});
    view.rebuildNow();
    EXPECT_EQ(view.findChild<PostDetail*>(), shown);
    EXPECT_EQ(shown->taskRow(), &row);
    EXPECT_EQ(row.text(), u"half typed"_s);
    EXPECT_TRUE(row.field()->field().hasFocus());
    EXPECT_EQ(shown->loads(), loads);
}

}  // namespace
}  // namespace quorlen
