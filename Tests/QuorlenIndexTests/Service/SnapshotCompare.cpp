/*
 * Compares two index snapshots and prints one as short text lines. `differences` looks at the
 * stored data, while `derivedDifferences` builds task lists, file indexes, shares and written
 * documents from both snapshots and compares the outcomes, so it can find a disagreement between
 * caches even when the data is equal. Both return names instead of a bool, so that a failing test
 * shows which part differs. The line functions keep the snapshot's own order, so a golden
 * comparison also checks the sorting.
 */
#include "SnapshotCompare.h"

#include "Support/FixedClock.h"

#include "Sites/SiteSystem.h"
#include "Snapshot/WrittenDocs.h"
#include "TaskList/TaskList.h"
#include "TaskList/TaskListFileIndex.h"
#include "TaskList/TaskListFileTexts.h"
#include "TaskList/TaskListShares.h"

#include <QTimeZone>

#include <algorithm>

namespace quorlen::test {

using namespace Qt::StringLiterals;

namespace {

// Hashes are compared by content: the same pairs inserted in another order are still equal.
template <class K, class V>
bool sameHash(const QHash<K, V>& a, const QHash<K, V>& b)
{
    return a == b;
}

QString day(const std::optional<QDateTime>& moment)
{
    // Converting to UTC keeps the lines the same in every time zone: 01:00 at +01:00 on 5 January
    // 2024 gives 2024-01-05T00:00:00Z. A missing moment gives "-", and fractions of a second are
    // not printed.
    return moment ? moment->toUTC().toString(Qt::ISODate) : QStringLiteral("-");
}

}  // namespace

QStringList differences(const IndexSnapshot& a, const IndexSnapshot& b)
{
    QStringList fields;
    // Names are added in the order of the checks below, so the result has a fixed order and can be
    // compared with an expected list.
    const auto check = [&fields](bool same, const char* name) {
        if (!same) fields.append(QString::fromLatin1(name));
    };
    check(a.roots() == b.roots(), "roots");
    check(a.projects() == b.projects(), "projects");
    check(a.vaults() == b.vaults(), "vaults");
    check(a.items() == b.items(), "items");
    check(a.plans() == b.plans(), "plans");
    check(sameHash(a.tagLinks(), b.tagLinks()), "tagLinks");
    check(a.suggestions() == b.suggestions(), "suggestions");
    check(sameHash(a.health(), b.health()), "health");
    check(a.changed() == b.changed(), "changed");
    check(a.sites() == b.sites(), "sites");
    check(a.testFolders() == b.testFolders(), "testFolders");
    check(a.blogSuggestions() == b.blogSuggestions(), "blogSuggestions");
    check(a.configBlogs() == b.configBlogs(), "configBlogs");
    check(a.mentions() == b.mentions(), "mentions");
    check(sameHash(a.notes(), b.notes()), "notes");
    check(a.markdown() == b.markdown(), "markdown");
    check(sameHash(a.focusFiles(), b.focusFiles()), "focusFiles");
    check(a.headings() == b.headings(), "headings");
    check(a.dismissedTagChoices() == b.dismissedTagChoices(), "dismissedTagChoices");
    check(a.hidden() == b.hidden(), "hidden");
    return fields;
}

namespace {

bool sameTexts(const TaskListFileTexts::Lists& a, const TaskListFileTexts::Lists& b)
{
    // The sizes have to match before the loop, which uses one index for both lists and would
    // otherwise read past the end of a shorter `b.files`.
    if (a.taggedHeadings != b.taggedHeadings || a.files.size() != b.files.size()) return false;
    for (size_t at = 0; at < a.files.size(); ++at) {
        const TaskListFileText& x = a.files[at];
        const TaskListFileText& y = b.files[at];
        if (x.file != y.file || x.name != y.name || x.project != y.project || x.source != y.source)
            return false;
    }
    return true;
}

// The parts of the shares in which two differ. The newest files each share keeps for the next
// snapshot may be fewer in a carried share (and marked incomplete); what they give, the share's
// activity, is part of the shares themselves.
QStringList shareDifferences(const TaskListShares& a, const TaskListShares& b)
{
    QStringList parts;
    // Compares the values behind `placed`; two snapshots that each built their own shares can be
    // equal without sharing the object.
    if (*a.placed != *b.placed) parts.append(u"shares"_s);
    if (a.located != b.located) parts.append(u"share splits"_s);
    if (a.focus != b.focus) parts.append(u"share focus candidates"_s);
    return parts;
}

TaskList listOf(const IndexSnapshot& snapshot, const TaskList::Scope& scope, const QDateTime& now,
                const Clock& clock)
{
    TaskList::Request request;
    request.scope = scope;
    request.ideas = true;
    // The same moment is used here and in the caller's fixed clock, and the calendar is UTC, so
    // day limits depend neither on the machine's time nor on its zone. Both sides of a comparison
    // must get the same `now`.
    request.now = now;
    request.calendar = Calendar(QTimeZone::utc());
    request.clock = &clock;
    return TaskList::build(snapshot, request);
}

}  // namespace

QStringList derivedDifferences(const IndexSnapshot& a, const IndexSnapshot& b, const QDateTime& now)
{
    QStringList values;
    const auto check = [&values](bool same, const QString& name) {
        if (!same) values.append(name);
    };
    const support::FixedClock clock(now);
    check(listOf(a, TaskList::Scope::today(), now, clock) ==
              listOf(b, TaskList::Scope::today(), now, clock),
          u"today"_s);
    check(listOf(a, TaskList::Scope::all(), now, clock) ==
              listOf(b, TaskList::Scope::all(), now, clock),
          u"all"_s);
    // Goes through the projects of `a` only; a project that just `b` has is reported by
    // `differences` as "projects". For root "R" and path "web" the names are "list R/web" and
    // "items of R/web".
    for (const ProjectInfo& info : a.projects()) {
        const QString name = info.ref.root + u'/' + info.ref.path;
        check(listOf(a, TaskList::Scope::of(info.ref), now, clock) ==
                  listOf(b, TaskList::Scope::of(info.ref), now, clock),
              u"list "_s + name);
        check(a.items(info.ref) == b.items(info.ref), u"items of "_s + name);
    }
    check(a.searchFields(&TaskList::searchFields) == b.searchFields(&TaskList::searchFields),
          u"search"_s);

    const TaskListFileIndex& x = TaskListFileIndex::of(a);
    const TaskListFileIndex& y = TaskListFileIndex::of(b);
    // These parts share one name, so "file index" says that at least one of them differs, not
    // which. Facts and texts get names of their own.
    check(x.runs == y.runs && x.order == y.order && x.files == y.files && x.groups == y.groups &&
              x.runOf == y.runOf && x.numbers == y.numbers && x.p0s == y.p0s,
          u"file index"_s);
    check(x.facts == y.facts, u"item facts"_s);
    // Each side's texts are built from its own index and its own items; mixing the two would
    // compare neither snapshot.
    check(sameTexts(x.texts->of(x, a.items()), y.texts->of(y, b.items())), u"file texts"_s);
    values += shareDifferences(TaskListShares::of(a), TaskListShares::of(b));
    check(Writing::all(a) == Writing::all(b), u"written documents"_s);
    return values;
}

QStringList projectLines(const IndexSnapshot& snapshot)
{
    QStringList lines;
    for (const ProjectInfo& info : snapshot.projects()) {
        QStringList signalNames;
        for (Project::Signal signal : info.project.signalSet) signalNames.append(toRaw(signal));
        // A top-level project prints "parent -", and one without earlier names ends in "earlier "
        // with nothing after it. The root is left out, so equal paths in two roots can only be
        // told apart by the other columns.
        lines.append(QStringLiteral("%1 | %2 | %3 | parent %4 | earlier %5")
                         .arg(info.ref.path, info.project.name, signalNames.join(u','),
                              info.parent ? info.parent->path : QStringLiteral("-"),
                              info.project.earlierNames.join(u',')));
    }
    return lines;
}

QStringList itemLines(const IndexSnapshot& snapshot)
{
    QStringList lines;
    for (const IndexedItem& indexed : snapshot.items()) {
        // The last call fills six markers in one pass, so an item text that itself contains "%5"
        // is printed as it is. An item outside a project, seen but never opened, reads like
        // "a.md:12 Text | project - | seen 2024-01-05T00:00:00Z open - idea - done -".
        lines.append(QStringLiteral("%1:%2 %3 | project %4 | seen %5 open %6 idea %7 done %8")
                         .arg(indexed.item.path)
                         .arg(indexed.item.line)
                         .arg(indexed.item.text,
                              indexed.project ? indexed.project->path : QStringLiteral("-"),
                              day(indexed.seenSince), day(indexed.openSince),
                              day(indexed.ideaSince), day(indexed.doneSince)));
    }
    return lines;
}

QStringList siteLines(const IndexSnapshot& snapshot)
{
    QStringList lines;
    for (const HugoSite& site : snapshot.sites()) {
        // The count goes in through a call of its own because the form of `arg` with several
        // arguments takes strings only.
        lines.append(QStringLiteral("%1 | %2 | %3 | in %4 | %5 posts")
                         .arg(toRaw(site.system), site.ref.path, site.name,
                              site.nestedIn ? site.nestedIn->path : QStringLiteral("-"))
                         .arg(site.posts.size()));
    }
    return lines;
}

}  // namespace quorlen::test
