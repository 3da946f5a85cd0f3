#pragma once

#include "Snapshot/IndexedItem.h"
#include "Tasks/TasksRow.h"

#include <QtGlobal>

#include <functional>

#include <vector>

namespace quorlen {

// Finds the rows of a newer list of one group among the rows drawn before, by their file and
// line. A newer build mostly holds the rows it held in the same order, a few taken out or put
// in: those are found walking both lists side by side, without hashing every key; rows that
// moved further are looked up by key.
namespace RowMatch {

// For each row of `now`, the index in `before` of the row with its file and line, or -1 for
// a row not there; each row of `before` is given at most once. `before` holds rows of one
// group, which `now`'s rows are taken to stand in.
template <class Rows>
std::vector<qsizetype> match(const std::vector<TasksRow>& before, const Rows& now);

// Whether the row stands for the item's file and line.
inline bool same(const TasksRow& row, const IndexedItem& item)
{
    return row.line == item.item.line && row.file.path == item.item.path &&
           row.file.root == item.root;
}

// The matching itself, over `count` rows read through `at`.
std::vector<qsizetype> match(const std::vector<TasksRow>& before, qsizetype count,
                             const std::function<const IndexedItem&(qsizetype)>& at);

template <class Rows>
std::vector<qsizetype> match(const std::vector<TasksRow>& before, const Rows& now)
{
    return match(before, qsizetype(now.size()),
                 [&now](qsizetype index) -> const IndexedItem& { return now[size_t(index)]; });
}

}  // namespace RowMatch

}  // namespace quorlen
