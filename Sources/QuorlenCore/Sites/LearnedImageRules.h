#pragma once

#include "Sites/PostImages.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace quorlen {

// The image habit a site shows in its most recently changed posts, kept per site so that
// drawing a form again reads no files. An entry is renewed only when the site's newest
// modification date or its number of posts changes. Reading posts is slow, so callers run
// `learnedRule` off the GUI thread; the cache may be shared between threads.
class LearnedImageRules {
public:
    // One post of the site as the index knows it.
    struct PostFile {
        QString path;
        std::optional<QDateTime> modified;
    };

    struct Learned {
        std::optional<QString> rule;
        bool bundles = false;
        bool operator==(const Learned&) const = default;
    };

    // Gives a post file's text, or none when it cannot be read.
    using Reader = std::function<std::optional<QString>(const QString& path)>;

    // How many of the newest posts are read.
    static constexpr qsizetype recentCount = 30;

    // The site's posts, newest first and those without a date last (otherwise in the given
    // order), cut to the newest `recentCount`.
    static QList<PostFile> recent(const QList<PostFile>& posts);

    // Learns the rule from the newest posts through `read`, and the bundle habit (Hugo sites
    // only) from all of them. Pure apart from `read`.
    static Learned learnedRule(const QList<PostFile>& posts, bool hugo, const Reader& read);

    // The same, answered from the cache when the site `key` is unchanged since it was learned.
    Learned learnedRule(const QString& key, const QList<PostFile>& posts, bool hugo,
                        const Reader& read);

    // The cached answer for the site `key` when it is unchanged since it was learned; none
    // when it must be learned (again). Reads no files.
    std::optional<Learned> cached(const QString& key, const QList<PostFile>& posts);

private:
    struct Entry {
        std::optional<QDateTime> stamp;
        qsizetype count = 0;
        Learned learned;
    };

    std::mutex m_mutex;
    std::map<QString, Entry> m_entries;
};

}  // namespace quorlen
