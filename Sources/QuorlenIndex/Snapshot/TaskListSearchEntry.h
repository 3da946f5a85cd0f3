#pragma once

#include "Model/SearchQuery.h"
#include "Store/RootPath.h"

#include <QtGlobal>

namespace quorlen {
namespace TaskList {

// Where a task row stands: its file and line.
struct Place {
    RootPath file;
    qsizetype line = 0;

    bool operator==(const Place&) const = default;
};

// One searchable item: its place, its position in the snapshot's items and its prepared text.
struct SearchEntry {
    Place place;
    qsizetype index = 0;
    SearchQuery::Haystack haystack;

    bool operator==(const SearchEntry&) const = default;
};

}  // namespace TaskList
}  // namespace quorlen
