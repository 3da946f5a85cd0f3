/*
 * Works out a watched folder's display name and a hash over its fields, links included.
 */
#include "Snapshot/RootInfo.h"

namespace quorlen {

QString RootInfo::name() const
{
    if (givenName) return *givenName;
    // `fileName()` is empty for a path ending in a slash, so "/a/Notes/" must lose it to give
    // "Notes".
    return url.adjusted(QUrl::StripTrailingSlash).fileName();
}

size_t qHash(const RootInfo& info, size_t seed)
{
    // Hashing `has_value()` too tells an unset optional from an empty one.
    seed = qHashMulti(seed, info.id, info.url, info.configProblems, info.hasConfig,
                      info.evictedFiles, info.skippedSymlinks, info.unavailable.has_value(),
                      info.unavailable.value_or(QString()), info.ignores, info.submodules);
    for (const FolderLink& link : info.links) seed = qHash(link, seed);
    return qHashMulti(seed, info.givenName.has_value(), info.givenName.value_or(QString()),
                      info.followedFrom.has_value(), info.followedFrom.value_or(QUrl()),
                      info.problem.has_value(), info.problem.value_or(QString()));
}

}  // namespace quorlen
