/*
 * Builds a repeatable task index from counters and remainders instead of random numbers, so each
 * run measures the same data. makeCorpus fills a plain record, corpus keeps one such record, and
 * freshSnapshot loads it into a new IndexSnapshot. Times are offsets from the fixed kNow, which
 * kClock also reports, so ages do not drift with the day of the run.
 */
#pragma once

// The generated index the task-list benchmarks share: 50,000 items in 10,000 files of 200
// projects in 5 watched folders, with 100 focus files and 100 focused headings, some recent,
// done, prioritised, snoozed and #focus items, and loose files with an unlinked tag.
#include "Snapshot/IndexSnapshot.h"
#include "Tags/TagExtractor.h"
#include "TaskList/TaskList.h"

#include <QString>
#include <QTimeZone>
#include <QUrl>

namespace quorlen::bench {

inline const QDateTime kNow(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc());

class FixedClock final : public Clock {
public:
    QDateTime now() const override { return kNow; }
};
inline const FixedClock kClock;

inline const QStringList words{"release", "invoice", "garden", "backup", "refactor", "meeting",
                               "draft",   "deploy",  "review", "budget", "printer",  "holiday"};

struct Corpus {
    std::vector<RootInfo> roots;
    std::vector<ProjectInfo> projects;
    QHash<QString, TagLink> links;
    std::vector<IndexedItem> items;
    QHash<RootPath, QDateTime> changed;
    QHash<RootPath, qint64> focusFiles;
    QHash<RootPath, IndexSnapshot::FileHeadings> headings;
};

inline Corpus makeCorpus()
{
    Corpus corpus;
    for (int r = 0; r < 5; ++r) {
        RootInfo root;
        root.id = QStringLiteral("R%1").arg(r);
        root.url = QUrl::fromLocalFile(QStringLiteral("/home/me/root%1").arg(r));
        corpus.roots.push_back(root);
    }
    // Each root gets 40 projects: project 7 goes to R2, as 7 % 5 is 2. Its folder name doubles as
    // its tag, so p7 links to projects/p7.
    for (int p = 0; p < 200; ++p) {
        ProjectInfo info;
        info.ref = {QStringLiteral("R%1").arg(p % 5), QStringLiteral("projects/p%1").arg(p)};
        info.project =
            Project(QStringLiteral("Project %1").arg(p), info.ref.path, {Project::Signal::git});
        corpus.links.insert(QStringLiteral("p%1").arg(p), TagLink{TagLink::Matched{info.ref}});
        corpus.projects.push_back(std::move(info));
    }
    corpus.links.insert(QStringLiteral("errands"), TagLink{TagLink::Unlinked{}});
    corpus.items.reserve(50'000);
    for (int f = 0; f < 10'000; ++f) {
        const int p = f % 200;
        // One file in forty lies outside every project.
        const bool loose = f % 40 == 39;
        // Since 40 divides 200, the 250 loose files are all the files of projects 39, 79, 119, 159
        // and 199. Those five stay in the project list without items, and the loose files all land
        // in R4.
        const RootPath file{QStringLiteral("R%1").arg(p % 5),
                            loose ? QStringLiteral("inbox/f%1.md").arg(f)
                                  : QStringLiteral("projects/p%1/notes/f%2.md").arg(p).arg(f)};
        corpus.changed.insert(file, kNow.addSecs(-qint64(f) * 97));
        // Remainders 7 and 13 never meet a loose file, so focus files fall in projects 7 and 107
        // and focused headings in 13 and 113.
        if (f % 100 == 7) corpus.focusFiles.insert(file, 1);
        if (f % 100 == 13)
            corpus.headings.insert(file,
                                   {SectionFocus::Heading{0, 2, QStringLiteral("Now"), true, 6}});
        for (int i = 1; i <= 5; ++i) {
            const int n = f * 5 + i;
            IndexedItem indexed;
            indexed.root = file.root;
            if (!loose)
                indexed.project = RootPath{file.root, QStringLiteral("projects/p%1").arg(p)};
            Item& item = indexed.item;
            item.path = file.path;
            item.line = i;
            item.form = ItemForm::checkbox;
            item.source = ItemSource::taggedLine();
            item.kind = n % 11 == 0 ? ItemKind::idea : ItemKind::todo;
            // The two indexes give 144 word pairs before repeating: n = 30 gives "draft the
            // garden".
            QString text = words[n % 12] + QStringLiteral(" the ") + words[(n / 12) % 12];
            if (n % 17 == 0) text += QStringLiteral(" #p%1").arg(n % 5);
            if (n % 500 == 3) text += QStringLiteral(" #focus");
            // n / 13 counts the multiples of 13, so the tags walk through the projects in turn: n
            // = 13 gives #p1 and n = 2,600 gives #p0. An item can get two such tags: n = 221 has
            // #p1 from the test for 17 and #p17 from here.
            if (n % 13 == 0) text += QStringLiteral(" #p%1").arg((n / 13) % 200);
            if (loose && n % 3 == 0) text += QStringLiteral(" #errands");
            if (n % 97 == 0) text += QStringLiteral(" #snooze/2026-04-01");
            item.text = QStringLiteral("- [ ] ") + text;
            // Must follow the last suffix, or the tags added after it would be missing from the
            // list.
            item.tags = TagExtractor::tags(text);
            item.anchor.path = item.path;
            item.anchor.text = text;
            if (n % 9 == 0) {
                item.status = ItemStatus::done;
                indexed.doneSince = kNow.addSecs(-qint64(n % 4000));
            }
            if (n % 7 == 0) indexed.openSince = kNow.addSecs(-qint64(n % 300'000));
            corpus.items.push_back(std::move(indexed));
        }
    }
    return corpus;
}

inline const Corpus& corpus()
{
    // Built on the first call and shared afterwards, so that first call carries the whole cost of
    // generating the items.
    static const Corpus made = makeCorpus();
    return made;
}

// A new snapshot of the corpus: every cache empty.
inline IndexSnapshot freshSnapshot()
{
    // The shared corpus is read through a const reference, so filling one snapshot cannot change
    // what the next one starts from.
    const Corpus& from = corpus();
    IndexSnapshot snapshot;
    snapshot.setRoots(from.roots);
    snapshot.setProjects(from.projects);
    snapshot.setTagLinks(from.links);
    snapshot.setItems(from.items);
    snapshot.setChanged(from.changed);
    snapshot.setFocusFiles(from.focusFiles);
    snapshot.setHeadings(from.headings);
    return snapshot;
}

}  // namespace quorlen::bench
