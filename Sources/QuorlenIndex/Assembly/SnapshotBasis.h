#pragma once

#include "Assembly/SnapshotSites.h"
#include "Model/Calendar.h"
#include "Paths/RootPath.h"
#include "Projects/HealthCheck.h"
#include "Projects/ProjectSuggestion.h"
#include "Scan/RootContext.h"
#include "Snapshot/IndexSnapshot.h"
#include "Snapshot/TestFolderSuggestion.h"
#include "Store/DismissedSuggestionRecord.h"
#include "Store/FolderRecord.h"
#include "Store/GrantRecord.h"
#include "Store/HiddenHealthKey.h"
#include "Store/IndexSettings.h"
#include "Store/ProjectRecord.h"
#include "Store/PromotionRecord.h"
#include "Store/SharedRecords.h"
#include "Store/TagLinkRecord.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quorlen {

// How often the kept snapshot let the next one take over its parts instead of building them
// again (for tests and measurements).
struct SnapshotReuse {
    qint64 followed = 0;      // snapshots marked as following the previous one
    qint64 fileFacts = 0;     // file facts patched for the changed files
    qint64 tagLinks = 0;      // tag links patched for the tags that came or went
    qint64 detection = 0;     // nested folders and suggestions taken over
    qint64 sites = 0;         // sites and blogs taken over
    qint64 items = 0;         // items made from the previous snapshot's runs
    qint64 itemsInPlace = 0;  // of those, item tables copied ahead and patched in place
};

// What a snapshot made from the kept rows was put together from, so that the next one can take
// over what a change of a few files leaves alone. Everything here except the file rows is read
// again for each snapshot and compared; the file rows' changes are told by the kept rows.
struct SnapshotBasis {
    // The inputs of a snapshot other than the file, item and seen-mark rows.
    struct Inputs {
        std::vector<GrantRecord> grants;
        QHash<QString, QString> unavailable;
        QSet<QString> covered;
        std::map<QString, RootContext> open;
        std::optional<IndexSettings> settings;
        Calendar calendar;
        SharedRecords<FolderRecord> folders;  // kept rows (covered folders left out)
        SharedRecords<ProjectRecord> projectRows;
        QHash<RootPath, QString> names;
        QHash<RootPath, QStringList> earlierNames;
        std::vector<PromotionRecord> promotions;
        std::map<QString, TagLinkRecord> tagLinks;
        QHash<RootPath, QString> driftDocs;
        QSet<HiddenHealthKey> hiddenHealth;
        std::vector<DismissedSuggestionRecord> dismissed;
        std::optional<std::vector<RootPath>> blogs;  // none when the read failed
        QHash<QString, QSet<QString>> otherSites;    // by root id

        bool operator==(const Inputs&) const = default;
    };

    // The last snapshot made from the kept rows; null when there is none to follow.
    std::shared_ptr<const IndexSnapshot> snapshot;
    // The one before, let go of once the new one is handed out: a snapshot of many items
    // takes a while to take apart.
    std::shared_ptr<const IndexSnapshot> retired;
    Inputs inputs;
    // What detection found, which the snapshot does not keep.
    std::map<QString, std::map<QString, QString>> nested;
    std::vector<RootPath> fixtures;
    std::vector<ProjectSuggestion> hiddenSuggestions;
    // How many items name each category tag.
    QHash<QString, qint64> tagCounts;
    // Each project's open items in test and example folders, by folder name.
    QHash<RootPath, TestFolderSuggestion::Counts> testFolderCounts;
    // The folders and files the sites were read from.
    SnapshotSites::Reads siteReads;
    // What each project's health read of its own files, by project.
    QHash<RootPath, std::shared_ptr<const HealthCheck::FileSummary>> healthFiles;

    // The generation number of the last snapshot made with this basis; the next one gets the
    // next number.
    quint64 generation = 0;
    // Whether the kept snapshot was built in full rather than following the one before: its
    // caches were made for every item at once, and the first snapshot that follows it carries
    // over what it needs of them and lets go of the rest.
    bool keptInFull = false;

    // A copy of the item tables that a change of a few files patches in place, with memory of
    // its own, made while the service is idle so that patching them copies none of the other
    // files' places: a copy of the tables of the snapshot numbered `spareFactsOf` (the kept
    // snapshot when it is still the same; 0: none). Matched by number, never by address: a
    // freed snapshot's address may be another's. The per-file facts need none: their tables
    // share all but the changed files' entries with the snapshot before.
    struct SpareFacts {
        // The items' tables (the runs themselves stay shared); none once taken.
        std::optional<SnapshotItems> items;
    };
    std::optional<SpareFacts> spareFacts;
    quint64 spareFactsOf = 0;

    SnapshotReuse reuse;

    // Whether the spares are copies of the kept snapshot's.
    bool spareFactsFit() const
    {
        return snapshot && spareFacts && spareFactsOf != 0 &&
               spareFactsOf == snapshot->generation();
    }

    // Lets go of the retired snapshot and readies the spares as copies of the parts of the
    // snapshot numbered `made`, when that is still the kept snapshot.
    void tidy(quint64 made)
    {
        retired.reset();
        if (!snapshot || snapshot->generation() != made || spareFactsOf == made) return;
        spareFactsOf = 0;
        // The item tables with room for a change of a few files to grow them in place.
        spareFacts = SpareFacts{snapshot->items().withRoom(1024)};
        spareFactsOf = made;
    }

    // Lets go of the spare copies' claim to any snapshot (a full build makes its parts anew).
    void dropSpares()
    {
        spareFacts.reset();
        spareFactsOf = 0;
    }

    // Lets go of the snapshot, so the next one is built in full.
    void forget()
    {
        snapshot.reset();
        dropSpares();
    }
};

}  // namespace quorlen
