// What the count step says, from what the library shows.
#include "Welcome/CountState.h"

#include <gtest/gtest.h>

namespace quorlen {
namespace {

// Folders in these tests are named by their last path part alone, the same short form that
// missing() gives back: /home/u/broken is reported as "broken".
QUrl url(const QString& name)
{
    return QUrl::fromLocalFile("/home/u/" + name);
}

// `projects[i]` projects found in folder i; every listed folder chosen.
CountState found(std::vector<int> projects, std::vector<SiteSystem> sites = {})
{
    CountState state;
    state.snapshot = true;
    // Folder i is called f<i>, and its URL goes into both chosen and found, so a state made here
    // has no missing folder. found({20, 20, 1}) gives f0, f1 and f2 with 41 projects together.
    for (size_t i = 0; i < projects.size(); ++i) {
        const QString name = "f" + QString::number(i);
        state.chosen << url(name);
        state.found.push_back({"id" + name, url(name), projects[i]});
    }
    state.sites = std::move(sites);
    return state;
}

TEST(CountState, TheFinishedStateSaysWhatWasFound)
{
    struct Case {
        const char* name;
        CountState state;
        QString title, sub;
        QStringList buttons;
    };
    // The long-list warning starts between 40 and 41 projects, and with it the Review button and
    // "Proceed" in place of "Continue". The count is a sum, as in 20 + 20 + 1 = 41 or 50 + 7 = 57,
    // so no single folder has to be large. The site words say "Hugo" for no site and for a Hugo
    // site alone, but one Jekyll site among them turns the phrase into plain "2 sites".
    const Case cases[] = {
        {"exactly forty",
         found({40}),
         "Found 40 projects",
         "Ready when you are.",
         {"Back", "Continue"}},
        {"forty-one in three folders",
         found({20, 20, 1}),
         "That's a lot of projects",
         "41 projects across 3 folders, with 0 Hugo sites. Quorlen handles that fine, but the "
         "lists will be long.",
         {"Review in Settings…", "Back", "Proceed"}},
        {"one Hugo site",
         found({50, 7}, {SiteSystem::hugo}),
         "That's a lot of projects",
         "57 projects across 2 folders, with 1 Hugo site. Quorlen handles that fine, but the "
         "lists will be long.",
         {"Review in Settings…", "Back", "Proceed"}},
        {"a Jekyll site is a site",
         found({50}, {SiteSystem::hugo, SiteSystem::jekyll}),
         "That's a lot of projects",
         "50 projects across 1 folder, with 2 sites. Quorlen handles that fine, but the lists "
         "will be long.",
         {"Review in Settings…", "Back", "Proceed"}},
        {"one project", found({1}), "Found 1 project", "Ready when you are.", {"Back", "Continue"}},
        {"none", found({0}), "Found 0 projects", "Ready when you are.", {"Back", "Continue"}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.state.finished()) << c.name;
        EXPECT_EQ(c.state.title(), c.title) << c.name;
        EXPECT_EQ(c.state.sub(), c.sub) << c.name;
        EXPECT_EQ(c.state.buttons(), c.buttons) << c.name;
    }
}

TEST(CountState, ReadingLastsWhileTheLibraryHasNoSnapshotOrStillAdds)
{
    struct Case {
        const char* name;
        bool snapshot, adding;
        bool finished;
    };
    for (const Case& c : {Case{"no snapshot", false, false, false},
                          Case{"adding", true, true, false}, Case{"done", true, false, true}}) {
        // The single folder is already found, so just the two flags can hold the step back.
        CountState state = found({3});
        state.snapshot = c.snapshot;
        state.adding = c.adding;
        EXPECT_EQ(state.finished(), c.finished) << c.name;
        if (!c.finished) {
            EXPECT_EQ(state.title(), "Reading your folders…") << c.name;
            EXPECT_EQ(state.sub(), "This takes a moment the first time.") << c.name;
        }
    }
}

TEST(CountState, ABatchWithAFailedFolderFinishesOnceEveryMissingFolderIsNamed)
{
    // The first of three folders failed and the later two were added: the library has stopped
    // adding and keeps the failed folder's sentence beside the later successes.
    CountState state = found({2, 3});
    // "broken" is chosen but has no entry in found, which is what makes it missing. f0 and f1
    // still count, hence 2 + 3 = 5 projects in the title.
    state.chosen.prepend(url("broken"));
    state.problem = "Couldn't add broken: Permission denied";
    EXPECT_TRUE(state.finished());
    EXPECT_EQ(state.title(), "Found 5 projects");
    EXPECT_EQ(state.missing(), QStringList{"broken"});
    // A folder the library has added but not listed yet keeps the step reading.
    state.chosen << url("fresh");
    // The problem text names "broken" and not "fresh", so one unnamed missing folder is enough to
    // go on reading.
    EXPECT_FALSE(state.finished());
    // Without any problem text a missing folder never finishes it.
    state.chosen.removeLast();
    // With "fresh" taken out again, "broken" is the one missing folder left, and now no text
    // accounts for it.
    state.problem.reset();
    EXPECT_FALSE(state.finished());
}

TEST(CountState, TheCountsWhileReading)
{
    // The first number is the folders read and the last the projects; the middle one, 9 or 40
    // here, does not appear in the sentence. All zeros give "Starting…" instead of a line of
    // noughts, and 1 takes the singular for both words.
    EXPECT_EQ(CountState::reading({0, 0, 0}), "Starting…");
    EXPECT_EQ(CountState::reading({1, 9, 1}), "1 folder read · 1 project so far");
    EXPECT_EQ(CountState::reading({3, 40, 0}), "3 folders read · 0 projects so far");
}

TEST(CountState, TheSiteVariantNeedsASiteAndShownPosts)
{
    CountState state = found({1});
    EXPECT_FALSE(state.siteVariant());
    state.sites = {SiteSystem::jekyll};
    EXPECT_TRUE(state.siteVariant());
    // A lone Jekyll site is enough for the site variant but not for the Hugo wording.
    EXPECT_FALSE(state.allHugo());
    // The site stays in the list, so the setting alone switches the variant off.
    state.postsForSites = false;
    EXPECT_FALSE(state.siteVariant());
}

}  // namespace
}  // namespace quorlen
