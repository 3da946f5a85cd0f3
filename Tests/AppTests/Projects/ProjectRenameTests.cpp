/*
 * Runs typed names through ProjectRename::check against a snapshot of two projects, then passes
 * each verdict to submitting() with the index open and closed. A refused name must do nothing in
 * both; an allowed one must rename or report the closed index.
 */
#include "Projects/ProjectRename.h"

#include "Snapshot/IndexSnapshot.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace Qt::StringLiterals;

namespace {

ProjectInfo project(const QString& path, const QString& name)
{
    ProjectInfo info;
    info.ref = RootPath{u"r"_s, path};
    // The last argument is the folder's own name, the part after the last slash: "code/atlas"
    // gives "atlas".
    info.project = Project(name, path, {Project::Signal::git}, path.section(u'/', -1));
    return info;
}

}  // namespace

TEST(ProjectRename, VerdictsAndWhatRenameDoes)
{
    const ProjectInfo atlas = project(u"code/atlas"_s, u"Atlas Web"_s);
    auto snapshot = std::make_shared<IndexSnapshot>();
    snapshot->setProjects({atlas, project(u"code/orbit"_s, u"Orbit"_s)});
    struct Case {
        QString typed;
        bool canRename;
        bool warns;
        QString note;  // empty: not checked beyond its presence
    };
    // Refusing and warning are separate: a blank name is refused without a warning, while another
    // project's name is warned about and still allowed. Reserved names match whatever their case,
    // and the note quotes them without outer spaces, so " All " reads "All".
    const std::vector<Case> cases{
        {u"   "_s, false, false, u"Type a name."_s},
        {u"TODAY"_s, false, true, u"TODAY is a name the panel already uses. Choose another."_s},
        {u" All "_s, false, true, u"All is a name the panel already uses. Choose another."_s},
        {u"all tasks"_s, false, true,
         u"all tasks is a name the panel already uses. Choose another."_s},
        {u"Atlas Web"_s, false, false, u""_s},
        {u"atlas"_s, true, false,
         u"Shows under its folder's name again. Its earlier names still find it."_s},
        {u"orbit"_s, true, true, u""_s},
        {u"Atlas App"_s, true, false, u""_s},
    };
    for (const Case& c : cases) {
        const ProjectNameCheck verdict = ProjectRename::check(c.typed, atlas, snapshot);
        EXPECT_EQ(verdict.canRename, c.canRename) << c.typed.toStdString();
        EXPECT_EQ(verdict.warns, c.warns) << c.typed.toStdString();
        // An empty expected note means no exact comparison. "Atlas Web" and "orbit" get their own
        // checks below; for "Atlas App" the note is left open.
        if (!c.note.isEmpty()) {
            EXPECT_EQ(verdict.note, c.note) << c.typed.toStdString();
        }
        if (c.typed == u"Atlas Web"_s) {
            EXPECT_TRUE(verdict.note.isEmpty());
        }
        if (c.typed == u"orbit"_s) {
            EXPECT_TRUE(verdict.note.startsWith(u"Orbit already has"_s));
        }

        // Return on a refused name does nothing; an allowed one renames, or with the index
        // closed keeps the card open and says so.
        EXPECT_EQ(ProjectRename::submitting(verdict, true),
                  c.canRename ? ProjectRename::Submit::rename : ProjectRename::Submit::nothing);
        EXPECT_EQ(
            ProjectRename::submitting(verdict, false),
            c.canRename ? ProjectRename::Submit::indexClosed : ProjectRename::Submit::nothing);
    }
    EXPECT_EQ(ProjectRename::usingFolderName(false), ProjectRename::Submit::indexClosed);
    EXPECT_EQ(ProjectRename::usingFolderName(true), ProjectRename::Submit::rename);
    EXPECT_EQ(ProjectRename::indexClosedNote(), u"The index isn't open."_s);

    // The folder's name is offered only where it differs from the present one: "Atlas Web" lies in
    // "atlas", but "orbit" already has its folder's name.
    EXPECT_TRUE(ProjectRename::offersFolderName(atlas.project));
    EXPECT_FALSE(ProjectRename::offersFolderName(project(u"code/orbit"_s, u"orbit"_s).project));
}
