/*
 * Checks the verdict and note given for a new project name, and how a tag finds its project. Both
 * work on names in tag form, so "gamma folder" meets the folder "gamma-folder", and in both a
 * vault-only project does not compete for a tag. The name check weighs the typed name against the
 * project's own names, the other projects and the reserved names. The tag tests resolve against a
 * project list and an optional stored link, which goes before the names when it is usable.
 */
#include "Projects/ProjectNameCheck.h"
#include "Projects/TagLink.h"

#include <gtest/gtest.h>

using namespace quorlen;
using Signal = Project::Signal;

namespace {

Project project(const QString& name, const QString& folder, QStringList earlier = {},
                std::set<Signal> found = {Signal::git})
{
    // The folder is passed as both path and folder name, which agree only for a folder directly
    // under its root.
    return Project(name, folder, std::move(found), folder, std::move(earlier));
}

ProjectInfo info(const QString& root, const Project& value)
{
    ProjectInfo result;
    result.ref = RootPath{root, value.path};
    result.project = value;
    return result;
}

}  // namespace

TEST(ProjectNameCheck, Rules)
{
    const Project alpha = project("Alpha", "alpha-site");
    const Project beta = project("Beta", "alpha-site", {"Alpha"});
    const Project vault = project("Notes", "notes", {}, {Signal::vault});
    const Project taken = project("Gamma", "gamma-folder");
    const QSet<QString> reserved{"today", "inbox"};
    struct Case {
        QString typed;
        Project renamed;
        ProjectNameCheck expected;
    };
    const auto check = [](bool can, bool warns, QString note) {
        ProjectNameCheck result;
        result.canRename = can;
        result.warns = warns;
        result.note = std::move(note);
        return result;
    };
    // Typed names are trimmed first. A reserved name blocks the rename, while a clash with another
    // project's tag only warns. "Notes" on alpha raises no warning although vault has that name,
    // since vault is vault-only. A tag shared by name and folder is listed once, so "Same" in
    // "same" gives "#same still links".
    const Case cases[] = {
        {"  ", alpha, check(false, false, "Type a name.")},
        {" ToDay ", alpha,
         check(false, true, "ToDay is a name the panel already uses. Choose another.")},
        {"Alpha", alpha, check(false, false, "")},
        {"alpha-site", alpha,
         check(true, false,
               "Shows under its folder's name again. Its earlier names still find it.")},
        {"notes", vault,
         check(true, false,
               "Shows under its folder's name again. Its earlier names still find it.")},
        {"Diary", vault, check(true, false, "The folder and files don't change.")},
        {"gamma folder", alpha,
         check(true, true,
               "Gamma already has this name, so #gamma-folder will ask which "
               "project it means.")},
        {"Notes", alpha,
         check(true, false,
               "Tags use #notes. #alpha, #alpha-site still link. The folder and files don't "
               "change.")},
        {"Beta", alpha,
         check(true, false,
               "Tags use #beta. #alpha, #alpha-site still link. The folder and files don't "
               "change.")},
        {"Alpha", beta,
         check(true, false,
               "Takes back an earlier name. Tags use #alpha. #beta, #alpha-site still link. The "
               "folder and files don't change.")},
        {"Other", project("Same", "same"),
         check(true, false,
               "Tags use #other. #same still links. The folder and files don't change.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProjectNameCheck(c.typed, c.renamed, {vault, taken}, reserved), c.expected)
            << c.typed.toStdString();
}

TEST(TagLink, Resolution)
{
    const std::vector<ProjectInfo> projects{
        info("R", project("Web", "alpha")),
        info("R", project("Other", "other", {"Alpha"})),
        info("S", project("Shared", "shared")),
        info("R", project("Shared", "shared-two")),
        info("R", project("Vault", "vault", {}, {Signal::vault})),
    };
    using L = TagLink;
    // Web answers through its folder name, which beats the earlier name "Alpha" of Other.
    EXPECT_EQ(TagLink::resolve(u"alpha", projects, {}).value, L::Value(L::Matched{{"R", "alpha"}}));
    // The list has root "S" first but the answer puts "R" first, so candidates do not come back in
    // list order.
    EXPECT_EQ(TagLink::resolve(u"shared", projects, {}).value,
              L::Value(L::Ambiguous{{{"R", "shared-two"}, {"S", "shared"}}}));
    EXPECT_EQ(TagLink::resolve(u"vault", projects, {}).value, L::Value(L::Unmatched{}));
    EXPECT_EQ(TagLink::resolve(u"nothing", projects, {}).value, L::Value(L::Unmatched{}));

    // An earlier name finds its project only when no current name answers.
    const std::vector<ProjectInfo> renamed{info("R", project("New", "dir", {"Old"}))};
    EXPECT_EQ(TagLink::resolve(u"old", renamed, {}).project(), (RootPath{"R", "dir"}));

    TagLinkRecord link{"shared", "R", "other"};
    EXPECT_EQ(TagLink::resolve(u"shared", projects, link).value,
              L::Value(L::Redirected{{"R", "other"}}));
    // A link to a project that is not in the list is passed over and the names decide. The record
    // still says "shared" while the tag asked for is "alpha": resolve does not hold the two
    // against each other, so the caller has to pass the link that belongs to the tag.
    link.path = "gone";
    EXPECT_EQ(TagLink::resolve(u"alpha", projects, link).value,
              L::Value(L::Matched{{"R", "alpha"}}));
    link.path = "vault";  // a vault-only project cannot be linked to
    EXPECT_EQ(TagLink::resolve(u"alpha", projects, link).value,
              L::Value(L::Matched{{"R", "alpha"}}));
    // A link with no path is an answer in itself: the tag stays Unlinked even though Web would
    // match it.
    link.path.reset();
    EXPECT_EQ(TagLink::resolve(u"alpha", projects, link).value, L::Value(L::Unlinked{}));
    EXPECT_EQ(TagLink::resolve(u"alpha", projects, link).project(), std::nullopt);
}
