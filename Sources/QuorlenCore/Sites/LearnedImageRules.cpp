/*
 * Samples a site's newest posts to learn where it keeps its images, and remembers the answer per
 * site key. The static `learnedRule` does the reading and takes no lock; the keyed overload wraps
 * it with a lookup before and a store after, both under `m_mutex`. An entry holds while the newest
 * date and the post count both match.
 */
#include "Sites/LearnedImageRules.h"

#include <algorithm>

namespace quorlen {

namespace {

std::optional<QDateTime> newest(const QList<LearnedImageRules::PostFile>& posts)
{
    std::optional<QDateTime> stamp;
    for (const auto& post : posts)
        if (post.modified && (!stamp || *post.modified > *stamp)) stamp = post.modified;
    return stamp;
}

}  // namespace

QList<LearnedImageRules::PostFile> LearnedImageRules::recent(const QList<PostFile>& posts)
{
    QList<PostFile> sorted = posts;
    std::stable_sort(sorted.begin(), sorted.end(), [](const PostFile& a, const PostFile& b) {
        // Two undated posts compare as equal, which keeps the ordering valid and leaves them in
        // their given order.
        if (!a.modified || !b.modified) return a.modified.has_value() && !b.modified;
        return *a.modified > *b.modified;
    });
    if (sorted.size() > recentCount) sorted.resize(recentCount);
    return sorted;
}

LearnedImageRules::Learned LearnedImageRules::learnedRule(const QList<PostFile>& posts, bool hugo,
                                                          const Reader& read)
{
    QList<PostImages::PostText> texts;
    for (const auto& post : recent(posts)) {
        // An unreadable post is skipped and not replaced by an older one. The texts stay newest
        // first, so a tie in `PostImages::learn` goes to the newer habit.
        if (auto body = read(post.path)) texts.append({post.path, std::move(*body)});
    }
    Learned learned{PostImages::learn(texts), false};
    if (hugo) {
        QStringList paths;
        for (const auto& post : posts) paths.append(post.path);
        learned.bundles = PostImages::usesBundles(paths);
    }
    return learned;
}

std::optional<LearnedImageRules::Learned> LearnedImageRules::cached(const QString& key,
                                                                    const QList<PostFile>& posts)
{
    const auto stamp = newest(posts);
    const std::lock_guard lock(m_mutex);
    const auto found = m_entries.find(key);
    // Two empty stamps are equal, so a site without dates is renewed on its count alone.
    if (found != m_entries.end() && found->second.stamp == stamp &&
        found->second.count == posts.size())
        return found->second.learned;
    return std::nullopt;
}

LearnedImageRules::Learned LearnedImageRules::learnedRule(const QString& key,
                                                          const QList<PostFile>& posts, bool hugo,
                                                          const Reader& read)
{
    const auto stamp = newest(posts);
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_entries.find(key);
        if (found != m_entries.end() && found->second.stamp == stamp &&
            found->second.count == posts.size()) {
            return found->second.learned;
        }
    }
    // Read without the lock so that other sites are answered meanwhile.
    Learned learned = learnedRule(posts, hugo, read);
    // Two threads that miss together both read the posts, and the later store wins.
    const std::lock_guard lock(m_mutex);
    m_entries[key] = Entry{stamp, posts.size(), learned};
    return learned;
}

}  // namespace quorlen
