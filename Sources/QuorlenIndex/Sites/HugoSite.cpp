/*
 * Hashes posts and sites over the same members their equality compares, and splits a site's posts
 * into drafts and published ones.
 */
#include "Sites/HugoSite.h"

namespace quorlen {

namespace {

// The presence flag goes in first, so a missing value and a present but empty one feed different
// input to the hash.
template <typename T>
size_t hashOptional(const std::optional<T>& value, size_t seed)
{
    seed = qHashMulti(seed, value.has_value());
    return value ? qHashMulti(seed, *value) : seed;
}

}  // namespace

// Equality is defaulted and picks up new members by itself; this list doesn't. A member left out
// here only causes more collisions, but one that equality ignores must not be added.
size_t qHash(const Post& post, size_t seed)
{
    seed = qHashMulti(seed, post.file, post.title);
    seed = hashOptional(post.date, seed);
    seed = qHashMulti(seed, post.isDraft);
    seed = hashOptional(post.note, seed);
    seed = hashOptional(post.section, seed);
    seed = qHashMulti(seed, post.pagePath);
    seed = hashOptional(post.modified, seed);
    return qHashMulti(seed, post.titleFocus);
}

// Returns copies in the order of `posts`, so newest first carries over.
std::vector<Post> HugoSite::drafts() const
{
    std::vector<Post> result;
    for (const Post& post : posts)
        if (post.isDraft) result.push_back(post);
    return result;
}

std::vector<Post> HugoSite::published() const
{
    std::vector<Post> result;
    for (const Post& post : posts)
        if (!post.isDraft) result.push_back(post);
    return result;
}

size_t qHash(const HugoSite& site, size_t seed)
{
    seed = qHashMulti(seed, site.ref, site.name);
    seed = hashOptional(site.nestedIn, seed);
    seed = qHashMulti(seed, site.contentDir);
    seed = hashOptional(site.configFile, seed);
    seed = qHashMulti(seed, site.noteField);
    seed = hashOptional(site.baseURL, seed);
    // Posts are mixed in one after another, so their order counts, as it does in equality.
    for (const Post& post : site.posts) seed = qHashMulti(seed, post);
    seed = qHashMulti(seed, site.system, site.usesPublished, site.namedDays, site.outputDir,
                      site.staticDir, site.postAssets);
    seed = hashOptional(site.newPostName, seed);
    seed = hashOptional(site.draftsFolder, seed);
    seed = hashOptional(site.postsFolder, seed);
    seed = hashOptional(site.permalink, seed);
    seed = hashOptional(site.buildRoot, seed);
    seed = qHashMulti(seed, site.chosenBlog, site.usesDraft, site.dateKey);
    return qHashMulti(seed, site.problems);
}

}  // namespace quorlen
