#pragma once

#include <QHashFunctions>
#include <QString>

namespace quorlen::NewTask {

// Where a new task goes in a static-site post: under a level-2 section, or at the top of the
// post (after its front matter, focus marker and leading comment, joining a task list there).
struct PostPlacement {
    enum class Kind { section, top };

    Kind kind = Kind::top;
    QString name;  // section: the section heading's text

    static PostPlacement section(QString name) { return {Kind::section, std::move(name)}; }
    static PostPlacement top() { return {}; }

    bool operator==(const PostPlacement&) const = default;
};

inline size_t qHash(const PostPlacement& placement, size_t seed = 0) noexcept
{
    return qHashMulti(seed, static_cast<int>(placement.kind), placement.name);
}

}  // namespace quorlen::NewTask
