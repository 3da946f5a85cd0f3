#pragma once

#include "Model/Project.h"
#include "Paths/RootPath.h"
#include "Projects/Ownership.h"
#include "Store/IndexSettings.h"
#include "Store/ProjectRecord.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quorlen {

// One detected project as the snapshot holds it: the project, its git facts, the project it
// sits in, whether it counts as the user's and where its promotion comes from.
struct ProjectInfo {
    RootPath ref;
    Project project;
    std::optional<QDateTime> lastCommit;
    std::vector<QDateTime> commits;
    std::optional<QString> branch;
    std::optional<QString> remote;
    std::optional<RootPath> parent;
    qint64 localCommits = 0;
    std::optional<QDateTime> started;
    Ownership ownership = Ownership::top;
    bool promotedInConfig = false;
    bool canStopPromotion = false;

    bool isYours() const { return ownership.isYours; }

    // The record of a stored project row: the user's name for it when there is one, the
    // detected name otherwise; signal names that name no signal are dropped. No parent,
    // top-level ownership and no promotion flags yet.
    static ProjectInfo make(const ProjectRecord& row, const std::optional<QString>& givenName,
                            const QStringList& earlierNames);

    // Where promotions come from, for `settle`.
    struct Promotions {
        QSet<RootPath> inConfig;  // listed by the watched folder's settings file
        QSet<RootPath> inIndex;   // the user's own promotions
    };

    // Fills every record's parent (the deepest other project of its watched folder that
    // contains it), its ownership (inferred, then the user's override; only for projects with
    // a parent) and its promotion flags.
    static void settle(std::vector<ProjectInfo>& projects, const IndexSettings& settings,
                       const Promotions& promotions, const Ownership::OwnerOf& ownerOf);

    // Whether name `a` sorts before `b`: "/"-separated pieces compared pairwise in the
    // Finder-like order, fewer pieces first when all shared ones are equal.
    static bool nameOrder(QStringView a, QStringView b);

    // The display name of a thing at `path` inside the project `outerName` at `outerPath`:
    // the outer name, the folders between (shortened to "…/last" when there are several) and
    // the name.
    static QString nestedName(const QString& name, QStringView path, const QString& outerName,
                              QStringView outerPath);

    bool operator==(const ProjectInfo&) const = default;
};

}  // namespace quorlen
