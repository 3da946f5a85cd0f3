#include "SnapshotCompare.h"

#include "Sites/SiteSystem.h"

#include <algorithm>

namespace quorlen::test {

namespace {

template <class K, class V>
bool sameHash(const QHash<K, V>& a, const QHash<K, V>& b)
{
    return a == b;
}

QString day(const std::optional<QDateTime>& moment)
{
    return moment ? moment->toUTC().toString(Qt::ISODate) : QStringLiteral("-");
}

}  // namespace

QStringList differences(const IndexSnapshot& a, const IndexSnapshot& b)
{
    QStringList fields;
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
    check(sameHash(a.changed(), b.changed()), "changed");
    check(a.sites() == b.sites(), "sites");
    check(a.testFolders() == b.testFolders(), "testFolders");
    check(a.blogSuggestions() == b.blogSuggestions(), "blogSuggestions");
    check(a.configBlogs() == b.configBlogs(), "configBlogs");
    check(a.mentions() == b.mentions(), "mentions");
    check(sameHash(a.notes(), b.notes()), "notes");
    check(a.markdown() == b.markdown(), "markdown");
    check(sameHash(a.focusFiles(), b.focusFiles()), "focusFiles");
    check(sameHash(a.headings(), b.headings()), "headings");
    check(a.dismissedTagChoices() == b.dismissedTagChoices(), "dismissedTagChoices");
    check(a.hidden() == b.hidden(), "hidden");
    return fields;
}

QStringList projectLines(const IndexSnapshot& snapshot)
{
    QStringList lines;
    for (const ProjectInfo& info : snapshot.projects()) {
        QStringList signalNames;
        for (Project::Signal signal : info.project.signalSet) signalNames.append(toRaw(signal));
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
        lines.append(QStringLiteral("%1 | %2 | %3 | in %4 | %5 posts")
                         .arg(toRaw(site.system), site.ref.path, site.name,
                              site.nestedIn ? site.nestedIn->path : QStringLiteral("-"))
                         .arg(site.posts.size()));
    }
    return lines;
}

}  // namespace quorlen::test
