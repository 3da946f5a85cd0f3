// The save rules and words of a site's page and of the folders never treated as sites.
#include "Settings/SiteFields.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace quorlen {
namespace {

using Saved = SiteFields::Saved;

// The first part of a Saved is the value to store, where nullopt removes the entry. The second is
// the text that goes with it: the stored value itself or, when nothing is stored, empty for the
// command and the images folder and the default name for the note field.
TEST(SiteFieldsRules, CommitsStoreTrimmedValuesAndDropDefaultsAndBlanks)
{
    const QString hugo = u"hugo server -D -F --renderToMemory"_s;
    // A command equal to the default is not stored, even with blanks around it, so a site without
    // an entry goes on following the default.
    EXPECT_EQ(SiteFields::previewCommand(hugo, hugo), (Saved{std::nullopt, QString()}));
    EXPECT_EQ(SiteFields::previewCommand(u"  "_s + hugo + u"\n"_s, hugo),
              (Saved{std::nullopt, QString()}));
    EXPECT_EQ(SiteFields::previewCommand(u" \t "_s, hugo), (Saved{std::nullopt, QString()}));
    EXPECT_EQ(SiteFields::previewCommand(u" make serve "_s, hugo),
              (Saved{u"make serve"_s, u"make serve"_s}));
    // Until the default is known only blanks remove the entry.
    EXPECT_EQ(SiteFields::previewCommand(hugo, QString()), (Saved{hugo, hugo}));

    EXPECT_EQ(SiteFields::noteField(u" notes: "_s), (Saved{u"notes"_s, u"notes"_s}));
    // Once the colon is gone nothing is left, which counts as blank and brings back the default
    // name. Typing that name with a colon ends the same way.
    EXPECT_EQ(SiteFields::noteField(u":"_s), (Saved{std::nullopt, u"working_on"_s}));
    EXPECT_EQ(SiteFields::noteField(u"working_on:"_s), (Saved{std::nullopt, u"working_on"_s}));
    // Colons are stripped from both ends, however many there are.
    EXPECT_EQ(SiteFields::noteField(u"::next::"_s), (Saved{u"next"_s, u"next"_s}));

    EXPECT_EQ(SiteFields::imagesFolder(u"  "_s), (Saved{std::nullopt, QString()}));
    EXPECT_EQ(SiteFields::imagesFolder(u" /img/<slug> "_s),
              (Saved{u"/img/<slug>"_s, u"/img/<slug>"_s}));
}

TEST(SiteFieldsRules, NewPostsValueIsTheDraftsFolderInsideTheSite)
{
    struct Case {
        SiteSystem system;
        QString ref;
        std::optional<QString> build;
        std::optional<QString> drafts;
        std::optional<QString> value;
    };
    // The value is the drafts folder with the site's own folder cut off: "blog/source/_drafts" in
    // "blog" gives "/source/_drafts". Where a build root is set, that is cut instead, so
    // "site/_drafts" gives "/_drafts" although the site is "site/docs". Without a drafts folder
    // the system decides: Jekyll still names one, Markdown and Eleventy point beside the newest
    // post, and Hugo has no value.
    const std::vector<Case> cases{
        {SiteSystem::jekyll, u"blog"_s, {}, u"blog/_drafts"_s, u"/_drafts"_s},
        {SiteSystem::hexo, u"blog"_s, {}, u"blog/source/_drafts"_s, u"/source/_drafts"_s},
        {SiteSystem::astro, u""_s, {}, u"drafts"_s, u"/drafts"_s},
        {SiteSystem::jekyll, u"site/docs"_s, u"site"_s, u"site/_drafts"_s, u"/_drafts"_s},
        {SiteSystem::jekyll, u"blog"_s, {}, {}, u"/_drafts"_s},
        {SiteSystem::markdown, u"notes"_s, {}, {}, u"Beside the newest post"_s},
        {SiteSystem::eleventy, u"site"_s, {}, {}, u"Beside the newest post"_s},
        {SiteSystem::hugo, u"site"_s, {}, {}, std::nullopt},
    };
    for (const Case& one : cases) {
        HugoSite site;
        site.system = one.system;
        site.ref = RootPath{u"r"_s, one.ref};
        // Set only where the case names one, so the other cases run with the build root a new
        // HugoSite starts with.
        if (one.build) site.buildRoot = RootPath{u"r"_s, *one.build};
        site.draftsFolder = one.drafts;
        EXPECT_EQ(SiteFields::newPosts(site), one.value) << one.ref.toStdString();
    }
}

TEST(SiteFieldsRules, DetailAndNotesNameTheSystemFolderAndRule)
{
    EXPECT_EQ(SiteFields::detail(SiteSystem::hugo, QDir::homePath() + u"/Sites/blog"_s),
              u"Hugo · ~/Sites/blog"_s);
    EXPECT_EQ(SiteFields::detail(SiteSystem::markdown, QString()), u"Markdown blog"_s);
    // A known folder is named with a slash added at its end. An empty one, with both flags set,
    // speaks of each post's own folder, and nullopt drops the sentence about blanks altogether.
    EXPECT_EQ(SiteFields::imagesNote(u"/images/<slug>"_s, false, false),
              u"Where Save to Post puts images. Blank: /images/<slug>/."_s);
    EXPECT_EQ(SiteFields::imagesNote(QString(), true, true),
              u"Where Save to Post puts images. Blank follows its posts: each post's own "
              u"folder."_s);
    EXPECT_EQ(SiteFields::imagesNote(std::nullopt, false, false),
              u"Where Save to Post puts images."_s);
}

TEST(SiteFieldsRules, NeverSitesEntriesAreTrimmedAndKeptOnceExactly)
{
    // An entry is compared after trimming but with its case kept, so "ExampleSite" is added beside
    // "exampleSite". A repeat or a blank returns the list as it was, and new entries go last.
    const QStringList entries{u"exampleSite"_s, u"tests/"_s};
    EXPECT_EQ(SiteFields::withEntry(entries, u"  exampleSite\t"_s), entries);
    EXPECT_EQ(SiteFields::withEntry(entries, u" \t"_s), entries);
    EXPECT_EQ(SiteFields::withEntry(entries, u"ExampleSite"_s),
              (QStringList{u"exampleSite"_s, u"tests/"_s, u"ExampleSite"_s}));
    EXPECT_EQ(SiteFields::withEntry(entries, u" demo "_s),
              (QStringList{u"exampleSite"_s, u"tests/"_s, u"demo"_s}));
    // Only 1 takes the singular; 0 is plural like the rest.
    EXPECT_EQ(SiteFields::folderCount(1), u"1 folder"_s);
    EXPECT_EQ(SiteFields::folderCount(0), u"0 folders"_s);
    EXPECT_EQ(SiteFields::folderCount(6), u"6 folders"_s);
}

}  // namespace
}  // namespace quorlen
