#pragma once

#include "Paths/RootPath.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace quorlen {

// One post of a site, whatever system builds it.
struct Post {
    RootPath file;
    QString title;
    std::optional<QDateTime> date;
    bool isDraft = false;
    std::optional<QString> note;     // a draft's working note
    std::optional<QString> section;  // where the system gives one
    QString pagePath;                // site-relative; empty where the system does not compute it
    std::optional<QDateTime> modified;
    bool titleFocus = false;

    bool operator==(const Post&) const = default;
};

size_t qHash(const Post& post, size_t seed = 0);

}  // namespace quorlen
