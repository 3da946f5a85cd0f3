/*
 * Lists what the library's full snapshot reports as hidden, each row with a button that asks the
 * library to bring the item back. fill() rebuilds the rows at construction and again on
 * fullChanged. The buttons leave the rows alone and just call the library, so the display follows
 * the snapshot and keeps no state of its own.
 */
#include "Settings/HiddenSection.h"

#include "Model/Library.h"
#include "Settings/CappedList.h"
#include "Settings/HiddenTitles.h"
#include "Settings/SettingsRow.h"
#include "Settings/SettingsStyle.h"
#include "Snapshot/IndexSnapshot.h"

#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace quorlen {

HiddenSection::HiddenSection(Library& library, QWidget* parent)
    : SettingsGroup(u"Hidden"_s,
                    u"Suggestions, health checks and tag links you put away, and sites kept "
                    u"inside their project."_s,
                    parent),
      m_library(library),
      m_nothing(new QLabel(u"Nothing hidden."_s)),
      m_list(new CappedList(220))
{
    m_nothing->setObjectName(u"nothingHidden"_s);
    SettingsStyle::setLevel(*m_nothing, SettingsStyle::Level::secondary);
    m_list->setObjectName(u"hiddenList"_s);
    addRow(m_nothing);
    addRow(m_list);
    connect(&m_library, &Library::fullChanged, this, &HiddenSection::fill);
    fill();
}

QString HiddenSection::name(const RootPath& path) const
{
    // Without a snapshot, or for a project the snapshot does not hold, the last part of the path
    // serves as the name: "work/site/blog" gives "blog".
    if (const Library::Snapshot snapshot = m_library.full())
        if (const auto project = snapshot->project(path)) return project->project.name;
    return path.path.section(u'/', -1);
}

QString HiddenSection::siteName(const RootPath& path) const
{
    if (const Library::Snapshot snapshot = m_library.full())
        for (const HugoSite& site : snapshot->sites())
            if (site.ref == path) return site.name;
    // Unlike name(), this falls back to the whole path, not its last part.
    return path.path;
}

void HiddenSection::add(const QString& title, const QString& detail, const QString& button,
                        const QString& help, std::function<void()> action)
{
    auto* press = new QPushButton(button);
    press->setToolTip(help);
    // Many rows share the same button text, so the row's title is added to let a screen reader
    // tell them apart, as in "Show Again docs/blog".
    press->setAccessibleName(button + u" "_s + title);
    connect(press, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    auto* row = new SettingsRow(title, detail, press);
    m_list->addRow(row);
}

void HiddenSection::fill()
{
    m_list->clearRows();
    const Library::Snapshot snapshot = m_library.full();
    // Before the first snapshot an empty set stands in, so the code below needs no separate case
    // for it.
    const HiddenItems hidden = snapshot ? snapshot->hidden() : HiddenItems{};
    // Placeholder and list swap places: one of the two is shown, never both.
    m_nothing->setVisible(hidden.isEmpty());
    m_list->setVisible(!hidden.isEmpty());
    if (hidden.isEmpty()) return;
    // The button actions outlive this call, while the snapshot and the hidden items are locals.
    // They therefore capture the library by reference and their own copy of the folder, project or
    // tag, not a reference to the loop variable.
    Library& library = m_library;
    for (const ProjectSuggestion& suggestion : hidden.suggestions) {
        const RootPath folder = suggestion.folder;
        // An empty path means the root folder itself, which would leave the title blank, so its
        // name is used instead.
        add(folder.path.isEmpty() ? name(folder) : folder.path, u"Treat as project?"_s,
            u"Show Again"_s, u"Show this suggestion on Today again"_s,
            [&library, folder] { library.dismissSuggestion(folder, false); });
    }
    for (const RootPath& site : hidden.fixtureSites)
        add(siteName(site), u"A test site, not a project"_s, u"Treat as Project"_s,
            u"Count this site as a project of its own"_s,
            [&library, site] { library.promote(site, true); });
    for (const BlogSuggestion& blog : hidden.blogSuggestions) {
        const RootPath folder = blog.folder;
        QString title = folder.path;
        // For a blog at the top of a root the title comes from the root with the same id; if no
        // root matches, the title stays empty.
        if (title.isEmpty())
            for (const Library::Root& root : library.roots())
                if (root.info.id == folder.root) title = root.info.name();
        add(title, u"Looks like a blog"_s, u"Show Again"_s, u"Offer this folder as a blog again"_s,
            [&library, folder] { library.dismissBlogSuggestion(folder, false); });
    }
    for (const RootPath& project : hidden.testFolders)
        add(name(project), u"Ignore test folders?"_s, u"Ask Again"_s,
            u"Ask again about this project's test folders"_s,
            [&library, project] { library.showTestFolders(project); });
    for (const HiddenItems::HealthCheck& health : hidden.healthChecks)
        add(name(health.project), HiddenTitles::check(health.check), u"Show Again"_s,
            u"Flag this again on the project's card"_s,
            [&library, health] { library.showHealthCheck(health.check, health.project); });
    for (const QString& tag : hidden.tagChoices)
        add(HiddenTitles::tag(tag), u"Which project it means"_s, u"Ask Again"_s,
            u"Ask again which project it means"_s, [&library, tag] { library.showTagChoice(tag); });
    for (const QString& tag : hidden.unlinkedTags)
        add(HiddenTitles::tag(tag), u"Unlinked from its project"_s, u"Link Again"_s,
            u"Link it to its project again"_s, [&library, tag] { library.relinkTag(tag); });
}

}  // namespace quorlen
