#pragma once

#include "Paths/RootPath.h"
#include "Sites/HugoSite.h"
#include "Sites/Post.h"

#include <QHash>
#include <QObject>
#include <QSet>

namespace quorlen {

class PostsController;

// Which drafts of each site already have a built page in the site's output folder. The check
// runs for a whole site at once, off the interface thread, the first time a row of the site
// asks, and again after the library's snapshot or the site's build output changed; the rows
// read the answer kept here, so drawing a row never touches the disk. Until a site's first
// answer arrives its drafts read as plain drafts, and a newer check replaces the last answer
// only when it lands, so rows do not flicker in between. One per controller, shared by every
// row.
class PostRowLiveDrafts final : public QObject {
    Q_OBJECT

public:
    // The controller's cache, made on first use; it lives as long as the controller.
    static PostRowLiveDrafts& of(PostsController& posts);

    // Whether the post is a draft whose page is built, by the site's last answer; asks for a
    // new check of the site when that answer is out of date. False for a published post.
    bool isLive(const Post& post, const HugoSite& site);
    // Whether the site's answer is up to date and no check of it is running.
    bool isCurrent(const HugoSite& site) const;
    // How many checks of sites were started: one per site and change, whatever the rows.
    int checks() const { return m_checks; }

signals:
    // A check of the site ended with an answer other than the last one.
    void updated(const RootPath& site);

private:
    explicit PostRowLiveDrafts(PostsController& posts);

    // What an answer was found for: the snapshot generation and the site's build changes.
    struct Stamp {
        quint64 generation = 0;
        int built = -1;
        bool operator==(const Stamp&) const = default;
    };
    struct Entry {
        Stamp answered;
        bool hasAnswer = false;
        std::optional<Stamp> running;
        QSet<RootPath> live;
    };

    Stamp stampOf(const HugoSite& site) const;
    void check(const HugoSite& site, const Stamp& stamp);
    void answer(const RootPath& site, const Stamp& stamp, const QSet<RootPath>& built);

    PostsController& m_posts;
    quint64 m_generation = 1;
    int m_checks = 0;
    QHash<RootPath, Entry> m_sites;
};

}  // namespace quorlen
