#include "PostsFixture.h"

#include "../Panel/SteppedTimers.h"
#include "Panel/PanelState.h"
#include "Posts/DraftLine.h"
#include "QuorlenApp.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

using support::PostsTest;

QStringList titles(const QMenu& menu)
{
    QStringList out;
    for (const QAction* action : menu.actions())
        out << (action->isSeparator()
                    ? u"-"_s
                    : action->text() + (action->isEnabled() ? u""_s : u" (off)"_s));
    return out;
}

QAction* named(const QMenu& menu, const QString& title)
{
    for (QAction* action : menu.actions())
        if (action->text() == title) return action;
    return nullptr;
}

class PostsPreviewMenus : public PostsTest {
protected:
    HugoSite siteOf(SiteSystem system, const QString& path = u"site"_s)
    {
        HugoSite made;
        made.ref = RootPath{u"r"_s, path};
        made.name = u"Site"_s;
        made.system = system;
        made.posts = {post(u"r"_s, path + u"/a.md"_s, u"A"_s, false)};
        return made;
    }
    QString folderOf(const HugoSite& site) { return library.folder(site.ref); }

    support::SteppedTimers timers;
};

TEST_F(PostsPreviewMenus, DefaultCommandsBySystem)
{
    write(u"r"_s, u"gem/Gemfile"_s, "source 'x'");
    struct Case {
        SiteSystem system;
        QString folder;
        QString command;
    };
    const Case cases[] = {
        {SiteSystem::jekyll, u"gem"_s, u"bundle exec jekyll serve --drafts --future"_s},
        {SiteSystem::jekyll, u"plain"_s, u"jekyll serve --drafts --future"_s},
        {SiteSystem::hexo, u"plain"_s, u"npx --no-install hexo server --draft"_s},
        {SiteSystem::eleventy, u"plain"_s, u"npx --no-install @11ty/eleventy --serve"_s},
        {SiteSystem::astro, u"plain"_s, u"npx --no-install astro dev"_s},
        {SiteSystem::hugo, u"plain"_s, u"hugo server -D -F --renderToMemory"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PostsController::defaultPreviewCommand(siteOf(c.system),
                                                         library.base + u"/r/"_s + c.folder),
                  c.command);
    preferences->setSharedHugoPreview(u"hugo server --shared"_s);
    EXPECT_EQ(controller->previewCommand(siteOf(SiteSystem::markdown)), u"hugo server --shared"_s);
}

TEST_F(PostsPreviewMenus, PreviewConfigurationIsOfferedOnceAndStoredQuoted)
{
    struct Case {
        QString preview;
        QString stored;
    };
    const Case cases[] = {
        {u"hugo.preview.toml"_s,
         u"hugo server -D -F --renderToMemory --config hugo.toml,hugo.preview.toml"_s},
        {u"a;touch x;b.preview.toml"_s,
         u"hugo server -D -F --renderToMemory --config 'hugo.toml,a;touch x;b.preview.toml'"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.preview.toStdString());
        QDir(library.base + u"/r"_s).removeRecursively();
        preferences->setPreviewCommands({});
        preferences->setPreviewConfigsAsked({});
        preview.starts.clear();
        preview.states.clear();
        HugoSite site = siteOf(SiteSystem::hugo);
        site.configFile = u"hugo.toml"_s;
        write(u"r"_s, u"site/hugo.toml"_s, "title = 'x'");
        write(u"r"_s, u"site/"_s + c.preview, "[params]");
        library.setSites({site});

        controller->startPreview(site, true, {});
        ASSERT_TRUE(controller->previewAsking());
        EXPECT_EQ(controller->previewAsking()->config, c.preview);
        EXPECT_TRUE(preview.starts.empty());
        controller->answerPreviewConfig(true, site);
        EXPECT_FALSE(controller->previewAsking());
        ASSERT_EQ(preview.starts.size(), 1u);
        EXPECT_EQ(preview.starts[0].command, c.stored);
        EXPECT_EQ(preferences->previewCommands().value(site.ref), c.stored);
        EXPECT_FALSE(QFileInfo::exists(folderOf(site) + u"/x"_s));
        // Asked once per site folder, whatever the answer.
        preview.states.clear();
        preferences->setPreviewCommands({});
        controller->startPreview(site, true, {});
        EXPECT_FALSE(controller->previewAsking());
        EXPECT_EQ(preview.starts.size(), 2u);
    }
}

TEST_F(PostsPreviewMenus, OpeningTheBrowserFollowsTheSetting)
{
    HugoSite site = siteOf(SiteSystem::hugo);
    site.baseURL = QUrl(u"https://example.com/blog/"_s);
    library.setSites({site});
    preferences->setPreviewOpening(Preferences::PreviewOpening::never);
    controller->startPreview(site, false, {});
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(preview.starts.back().basePath, u"/blog/"_s);
    controller->startPreview(site, false, u"posts/a/"_s);
    preferences->setPreviewOpening(Preferences::PreviewOpening::background);
    controller->startPreview(site, false, {});
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].startsWith(u"front http://127.0.0.1:1313"_s));
    EXPECT_TRUE(opened[1].startsWith(u"back http://127.0.0.1:1313"_s));
    EXPECT_TRUE(controller->isPreviewing(site));
}

TEST_F(PostsPreviewMenus, SiteMenusOfBlogs)
{
    PanelState state(
        std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath(u"p.json"_s))), timers);
    HugoSite listed = siteOf(SiteSystem::markdown, u"notes"_s);
    listed.name = u"Notes"_s;
    HugoSite chosen = siteOf(SiteSystem::hugo, u"blog"_s);
    chosen.name = u"Blog"_s;
    chosen.chosenBlog = true;
    chosen.baseURL = QUrl(u"https://example.com/"_s);
    auto snapshot = std::make_shared<IndexSnapshot>(*library.current);
    snapshot->setConfigBlogs({listed.ref});
    library.current = snapshot;
    library.setSites({listed, chosen});

    const auto notes = controller->siteMenu(u"Notes"_s, state);
    ASSERT_TRUE(notes);
    EXPECT_EQ(titles(*notes), (QStringList{u"Open"_s, u"Open With"_s, u"Show in Folder"_s, u"-"_s,
                                           u"Hide Posts"_s, u"A Blog in .quorlen.toml (off)"_s}));
    const auto blog = controller->siteMenu(u"Blog"_s, state);
    ASSERT_TRUE(blog);
    // The menu opens before the editor is known; its item takes the name when it is.
    EXPECT_TRUE(QTest::qWaitFor([&] { return titles(*blog).value(0) != u"Open"_s; }));
    EXPECT_EQ(titles(*blog), (QStringList{u"Open in Zed"_s, u"Open With"_s, u"Show in Folder"_s,
                                          u"Open example.com"_s, u"-"_s, u"Hide Posts"_s,
                                          u"Stop Treating as Blog"_s}));
    // Each "Open With" is of the site's own folder.
    ASSERT_EQ(openedWith.size(), 2);
    EXPECT_TRUE(openedWith[1].path().endsWith(u"/blog"_s))
        << openedWith[1].toString().toStdString();
    named(*blog, u"Stop Treating as Blog"_s)->trigger();
    ASSERT_EQ(library.blogChoices.size(), 1u);
    EXPECT_EQ(library.blogChoices[0].first, chosen.ref);
    EXPECT_FALSE(library.blogChoices[0].second);
    EXPECT_FALSE(controller->siteMenu(u"All sites"_s, state));
}

TEST_F(PostsPreviewMenus, PostMenusAndCopies)
{
    HugoSite site = siteOf(SiteSystem::hugo);
    site.baseURL = QUrl(u"https://example.com/"_s);
    Post published = site.posts[0];
    published.pagePath = u"posts/a/"_s;
    Post draft = post(u"r"_s, u"site/d.md"_s, u"D"_s, true);
    site.posts = {published, draft};
    library.setSites({site});

    const auto live = controller->postMenu(published, site);
    EXPECT_EQ(titles(*live), (QStringList{u"Unpublish"_s, u"-"_s, u"Edit"_s, u"Preview"_s,
                                          u"Open With"_s, u"Show in Folder"_s}));
    // Built under the output folder: the page can be viewed on the site.
    write(u"r"_s, u"site/public/posts/a/index.html"_s, "<html>");
    EXPECT_TRUE(named(*controller->postMenu(published, site), u"View on site"_s));

    tasks.focus.insert(draft.file);
    const auto drafted = controller->postMenu(draft, site);
    EXPECT_EQ(titles(*drafted).mid(0, 2), (QStringList{u"Publish"_s, u"Remove Focus"_s}));
    named(*drafted, u"Remove Focus"_s)->trigger();
    EXPECT_FALSE(tasks.focus.contains(draft.file));

    controller->copy(draft, site);
    EXPECT_TRUE(copied.endsWith(u"\nD\n~/r/site/d.md"_s)) << copied.toStdString();
    EXPECT_TRUE(copied.contains(u"Site"_s));
    controller->copy(published, site);
    EXPECT_TRUE(copied.endsWith(u"\nA\nhttps://example.com/posts/a/"_s)) << copied.toStdString();
}

}  // namespace
}  // namespace quorlen

namespace quorlen {
namespace {

// The site and post menus in the light and dark palettes, for a person to look at; only with
// QUORLEN_SHOTS naming a folder.
TEST_F(PostsPreviewMenus, MenuShots)
{
    const QString folder = qEnvironmentVariable("QUORLEN_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "QUORLEN_SHOTS is not set";
    PanelState state(
        std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath(u"p.json"_s))), timers);
    HugoSite site = siteOf(SiteSystem::hugo);
    site.chosenBlog = true;
    site.baseURL = QUrl(u"https://example.com/"_s);
    Post draft = post(u"r"_s, u"site/d.md"_s, u"Trip"_s, true);
    site.posts.push_back(draft);
    library.setSites({site});
    for (const auto look : {Preferences::Appearance::light, Preferences::Appearance::dark}) {
        QuorlenApp::applyAppearance(look);
        const QString name = look == Preferences::Appearance::dark ? u"dark"_s : u"light"_s;
        for (const auto& [kind, menu] :
             {std::pair{u"site"_s, controller->siteMenu(u"Site"_s, state)},
              std::pair{u"post"_s, controller->postMenu(draft, site)}}) {
            ASSERT_TRUE(menu);
            menu->setPalette(QApplication::palette());
            menu->adjustSize();
            menu->ensurePolished();
            EXPECT_TRUE(menu->grab().save(folder + u"/menu-"_s + kind + u'-' + name + u".png"_s));
        }
    }
    QuorlenApp::applyAppearance(Preferences::Appearance::system);
}

}  // namespace
}  // namespace quorlen

namespace quorlen {
namespace {

// Lines made for the same draft name it alike, so a page built again keeps the one it drew; a
// draft changed since names another.
TEST_F(PostsPreviewMenus, LinesForTheSameDraftNameItAlike)
{
    PanelState state(
        std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath(u"p.json"_s))), timers);
    HugoSite site = siteOf(SiteSystem::hugo);
    const QDateTime changed = clock.now().addSecs(-3600);
    site.posts = {post(u"r"_s, u"site/d.md"_s, u"Trip"_s, true, changed)};
    library.setSites({site});
    std::unique_ptr<QWidget> first(DraftLine::make(*controller, state, clock, timers, nullptr));
    std::unique_ptr<QWidget> again(DraftLine::make(*controller, state, clock, timers, nullptr));
    ASSERT_TRUE(first && again);
    ASSERT_TRUE(first->property("shows").isValid());
    EXPECT_EQ(again->property("shows"), first->property("shows"));

    site.posts = {post(u"r"_s, u"site/d.md"_s, u"Trip"_s, true, changed.addSecs(60))};
    library.setSites({site});
    std::unique_ptr<QWidget> later(DraftLine::make(*controller, state, clock, timers, nullptr));
    ASSERT_TRUE(later);
    EXPECT_NE(later->property("shows"), first->property("shows"));
}

TEST_F(PostsPreviewMenus, TheDraftLineGoesAtItsRollOffAndOpensItsPost)
{
    PanelState state(
        std::unique_ptr<QSettings>(JsonSettingsFormat::open(data.filePath(u"p.json"_s))), timers);
    HugoSite site = siteOf(SiteSystem::hugo);
    const QDateTime changed = clock.now().addSecs(-13 * 3600);  // 23:00 the day before
    site.posts = {post(u"r"_s, u"site/d.md"_s, u"Trip"_s, true, changed)};
    library.setSites({site});
    std::unique_ptr<QWidget> line(DraftLine::make(*controller, state, clock, timers, nullptr));
    ASSERT_TRUE(line);
    line->show();
    // Until midnight tonight: twelve hours from noon.
    timers.advance(std::chrono::hours(12) - std::chrono::minutes(1));
    EXPECT_TRUE(line->isVisible());
    timers.advance(std::chrono::minutes(1));
    EXPECT_FALSE(line->isVisible());

    QTest::mouseClick(line.get(), Qt::LeftButton);
    EXPECT_EQ(state.tab(), PanelState::Tab::posts);
    ASSERT_TRUE(controller->detail());
    EXPECT_EQ(controller->detail()->file.path, u"site/d.md"_s);
}

}  // namespace
}  // namespace quorlen
