#pragma once

#include "Scan/ScanProgress.h"
#include "Sites/SiteSystem.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <vector>

namespace quorlen {

// What the welcome's count step says, worked out from what the library shows: whether the
// reading is over, the title and line under it, the buttons, and the counts while it reads.
// A plain value, made afresh at each drawing.
struct CountState {
    // A chosen folder the library now watches.
    struct Found {
        QString id;
        QUrl url;
        int projects = 0;
        bool operator==(const Found&) const = default;
    };

    bool snapshot = false;           // the library has published one
    bool adding = false;             // the library still adds folders
    QList<QUrl> chosen;              // the chosen folders, in order
    std::vector<Found> found;        // the watched ones among them, in the same order
    std::optional<QString> problem;  // the library's problem text
    std::vector<SiteSystem> sites;   // the sites found inside the found folders
    bool postsForSites = true;

    // Over once a snapshot exists, nothing is being added, and every chosen folder is either
    // watched or named by the library's problem text as one it couldn't add. A folder that
    // failed, even one followed by a folder that was added, never keeps the step waiting; a
    // folder just added but not yet listed does not end it early.
    bool finished() const;
    int projects() const;
    // More than forty projects: the step suggests a review in the settings.
    bool many() const;
    QString title() const;
    QString sub() const;
    // The buttons at the step's end, the default one last.
    QStringList buttons() const;
    // The tour offer speaks of the user's site and writes the site lines.
    bool siteVariant() const;
    // Every counted site is a Hugo one (so the texts may say "Hugo site").
    bool allHugo() const;
    // The chosen folders the library does not watch, by name.
    QStringList missing() const;

    // "1 project", "0 projects".
    static QString counted(qint64 count, const QString& word);
    // The live counts under the reading title.
    static QString reading(const ScanProgress::Counts& counts);
    // The tips shown while the folders are read, in the order they turn.
    static const QStringList& tips();
    static constexpr int tipSeconds = 6;
    static constexpr int manyAbove = 40;
};

}  // namespace quorlen
