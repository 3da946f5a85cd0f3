#pragma once

#include "Model/WellKnownFile.h"
#include "Paths/RootPath.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace quorlen {

// The user's choices the engine needs: ignores, staleness, changelog projects, ownership
// overrides, the reference file name, site detection switches, per-site draft note fields,
// switched-off well-known files and folder display names.
struct IndexSettings {
    QStringList globalIgnores;  // .gitignore syntax, applied to every watched folder
    bool honourGitignore = true;
    int staleDays = 0;
    QSet<RootPath> changelogProjects;
    QHash<RootPath, bool> ownership;
    QString referenceFile;
    bool micrositesAreProjects = false;
    QStringList notSites;
    QHash<RootPath, QString> draftNoteFields;
    QSet<WellKnownFile> wellKnownOff;
    QHash<QString, QString> folderNames;  // by root id

    static const QString defaultReferenceFile;
    static const QStringList defaultNotSites;

    IndexSettings(QStringList globalIgnores, bool honourGitignore, int staleDays,
                  QSet<RootPath> changelogProjects, QHash<RootPath, bool> ownership,
                  QString referenceFile, bool micrositesAreProjects, QStringList notSites,
                  QHash<RootPath, QString> draftNoteFields, QSet<WellKnownFile> wellKnownOff,
                  QHash<QString, QString> folderNames);

    // Whether the path's last component is the reference file's name, ignoring case.
    bool isReferenceFile(QStringView path) const;
    // Whether the file lies in a project whose changelog is read.
    bool readsChangelog(const RootPath& file) const;

    bool operator==(const IndexSettings&) const = default;
};

}  // namespace quorlen
