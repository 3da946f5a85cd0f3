/*
 * Describes a small workspace in memory: the items are built as index entries, and no note file is
 * written for them. The constructor sets up the roots and projects the fake engine is created
 * with, and a fill callback that puts the item, change, note and health members into a snapshot.
 * The callback reads those members when it runs, so a test can edit them and call refresh() to
 * publish the edit. open() has to come first, because refresh() uses the engine that starting the
 * library creates.
 */
#pragma once

#include "ControllerFixture.h"

#include "Tags/TagExtractor.h"

#include <QDir>
#include <QFile>

namespace quorlen::support {

// A checkbox line of a folder's file, its tags read from its text.
inline IndexedItem line(const QString& root, const QString& path, qsizetype at, const QString& text,
                        const std::optional<QString>& project = std::nullopt,
                        ItemKind kind = ItemKind::todo)
{
    IndexedItem made;
    made.root = root;
    // Without a project the item stays a loose line of its folder, as the inbox lines are; with
    // one, the project is identified by folder and path together.
    if (project) made.project = RootPath{root, *project};
    Item& item = made.item;
    item.path = path;
    item.line = at;
    item.form = ItemForm::checkbox;
    item.source = ItemSource::taggedLine();
    item.kind = kind;
    // The item's text carries the checkbox marker but the anchor does not: "buy stamps" gives the
    // text "- [ ] buy stamps" and the anchor text "buy stamps".
    item.text = QStringLiteral("- [ ] ") + text;
    item.tags = TagExtractor::tags(text);
    item.anchor.path = path;
    item.anchor.text = text;
    return made;
}

// Takes the item by value and returns the changed copy. The anchor is left alone, so a finished
// item is still found by the same anchor text.
inline IndexedItem done(IndexedItem item, const QDateTime& since)
{
    item.item.status = ItemStatus::done;
    // Keeps the marker in step with the status: "- [ ] write the changelog" becomes "- [x] write
    // the changelog".
    item.item.text.replace(QStringLiteral("- [ ] "), QStringLiteral("- [x] "));
    item.doneSince = since;
    return item;
}

inline ProjectInfo project(const QString& root, const QString& path, const QString& name,
                           std::set<Project::Signal> signalSet)
{
    ProjectInfo info;
    info.ref = RootPath{root, path};
    info.project = Project(name, path, std::move(signalSet));
    return info;
}

// Two watched folders in a temporary folder with three projects and about thirty items:
// "web" (a repository) and "notes" (a vault) in folder "a", "tool" (a repository) in folder
// "b", and loose lines in each folder's inbox.
class ListTest : public ControllerTest {
protected:
    // The engine factory of the base class copies the roots and projects when it runs, so they are
    // filled in here, ahead of open(). A later change to either does not reach an engine already
    // made.
    ListTest()
    {
        for (const QString& id : {QStringLiteral("a"), QStringLiteral("b")}) {
            QDir(data.path()).mkpath(id);
            RootInfo root;
            root.id = id;
            root.url = QUrl::fromLocalFile(data.filePath(id));
            roots.push_back(root);
        }
        projects = {project("a", "web", "Web", {Project::Signal::git}),
                    project("a", "notes", "Notes", {Project::Signal::vault}),
                    project("b", "tool", "Tool", {Project::Signal::git})};
        const QString web = "web/TODO.md";
        const QString ideas = "notes/Ideas.md";
        const QString tool = "tool/BUGS.md";
        // Line numbers start at 0 in each file and do not repeat within it, so folder, path and
        // line tell the items apart. Against the pinned clock of 10 March, 9:00, the finished
        // items were done one and two hours ago, and the dated snoozes end 4 and 22 days ahead.
        items = {
            line("a", web, 0, "fix the login form #p1", "web"),
            line("a", web, 1, "add a footer", "web"),
            line("a", web, 2, "ship the beta #p0", "web"),
            line("a", web, 3, "update the readme", "web"),
            line("a", web, 4, "move the assets", "web"),
            line("a", web, 5, "dark mode", "web", ItemKind::idea),
            done(line("a", web, 6, "write the changelog", "web"), at(8, 0)),
            line("a", web, 7, "check the links", "web"),
            line("a", web, 8, "tidy the styles", "web"),
            line("a", web, 9, "rename the routes", "web"),
            line("a", ideas, 0, "sort the reading list", "notes"),
            line("a", ideas, 1, "file the receipts #snooze/2025-03-14", "notes"),
            line("a", ideas, 2, "plan the trip #snooze", "notes"),
            line("a", ideas, 3, "back up the photos #p2", "notes"),
            line("a", ideas, 4, "a garden journal", "notes", ItemKind::idea),
            line("a", ideas, 5, "call the bank", "notes"),
            line("a", ideas, 6, "renew the passport #p1", "notes"),
            line("b", tool, 0, "crash on empty input #p1", "tool", ItemKind::bug),
            line("b", tool, 1, "slow start", "tool", ItemKind::bug),
            line("b", tool, 2, "wrong exit code", "tool", ItemKind::bug),
            line("b", tool, 3, "help text typo #snooze/2025-04-01", "tool", ItemKind::bug),
            done(line("b", tool, 4, "leaks a file handle", "tool", ItemKind::bug), at(7, 0)),
            line("b", tool, 5, "flag parsing", "tool", ItemKind::bug),
            line("b", tool, 6, "colour output", "tool", ItemKind::bug),
            line("a", "inbox.md", 0, "buy stamps"),
            line("a", "inbox.md", 1, "water the plants"),
            line("a", "inbox.md", 2, "return the library books"),
            line("b", "inbox.md", 0, "clean the desk"),
            line("b", "inbox.md", 1, "order toner #p0"),
            line("b", "inbox.md", 2, "reply to Sam"),
        };
        fill = [this](IndexSnapshot& snapshot) {
            snapshot.setItems(items);
            snapshot.setChanged(changed);
            snapshot.setNotes(notes);
            snapshot.setHealth(health);
        };
    }

    // Uses the day and time zone of the pinned clock, so at(8, 0) is one hour before its now.
    QDateTime at(int hour, int minute, int second = 0, int ms = 0) const
    {
        return QDateTime(QDate(2025, 3, 10), QTime(hour, minute, second, ms), Qt::UTC);
    }

    // Starts the library and waits for its first snapshot.
    void open()
    {
        startLibrary();
        settle([this] { return library->snapshot() != nullptr; });
    }

    // Publishes the engine's next snapshot and waits for it.
    void refresh()
    {
        // The count is taken before the announcement; read afterwards, it could already include
        // the new refresh, and the wait would then be for one more that nobody asked for.
        const qint64 before = library->refreshes();
        engine->announce("a");
        settle([&] { return library->refreshes() > before; });
    }

    static QStringList titles(const TaskList& list)
    {
        QStringList made;
        for (const TaskList::Group& group : list.groups) made << group.title;
        return made;
    }

    // Walks the groups in list order and gives anchor texts, without checkbox markers. Rows held
    // in the list's `p0` appear only if a group's section holds them too.
    static QStringList rowTexts(const TaskList& list)
    {
        QStringList made;
        for (const TaskList::Group& group : list.groups)
            for (const TaskList::Section& section : group.sections)
                for (const TaskList::SharedItem& row : section.rows) made << row->item.anchor.text;
        return made;
    }

    std::vector<IndexedItem> items;
    // This and the two members below start empty; a test that needs them fills them before open()
    // or refresh().
    QHash<RootPath, QDateTime> changed;
    QHash<QString, QStringList> notes;
    QHash<RootPath, ProjectHealth> health;
};

}  // namespace quorlen::support
