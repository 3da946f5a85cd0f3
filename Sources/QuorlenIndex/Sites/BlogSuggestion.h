#pragma once

#include "Paths/RootPath.h"

namespace quorlen {

// A folder that looks like a blog, offered to the user.
struct BlogSuggestion {
    RootPath folder;
    qint64 posts = 0;    // Markdown files counted in it
    qint64 dated = 0;    // how many of them carry a day
    bool astro = false;  // a content collection of an Astro project

    bool operator==(const BlogSuggestion&) const = default;
};

inline size_t qHash(const BlogSuggestion& value, size_t seed = 0) noexcept
{
    return qHashMulti(seed, value.folder, value.posts, value.dated, value.astro);
}

}  // namespace quorlen
