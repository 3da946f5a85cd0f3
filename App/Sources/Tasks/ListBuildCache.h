#pragma once

#include "Tasks/SearchRequest.h"

#include <QtGlobal>

#include <memory>
#include <vector>

namespace quorlen {

// The builds of the last few list requests, and the newest build of each view. The Today page
// asks for several different lists on every redraw, so one slot would build them all again
// each time; a request equal in every field to a kept one, from the same snapshot generation,
// is answered without a build. The newest build of a view is what that view shows while a newer
// one is made away from the interface thread, and how long it took decides where the next one
// is made. Builds are shared, never copied.
//
// A build of every task of a large workspace holds tens of megabytes of its own (a section per
// file), so the recent builds are kept within a size as well as a count: those no view shows
// as its newest (the earlier keys of a search, a side look's) hold at most `recentBytes`
// together, the most recently used first; each view's newest stays whatever its size.
class ListBuildCache {
public:
    using Shared = std::shared_ptr<const BuiltList>;

    static constexpr size_t recentCount = 8;
    static constexpr size_t viewCount = 16;
    static constexpr size_t recentBytes = size_t(24) << 20;

    // About how many bytes the build's lists hold of their own (their groups, sections and
    // rows; the items they share with the snapshot not counted).
    static size_t weight(const BuiltList& built);

    // The kept build of an equal request (or one asked as it) from that generation; it becomes
    // the most recent.
    Shared find(const SearchRequest& request, quint64 generation);
    // The newest build of the request's view, or null.
    Shared latest(const SearchRequest& request) const;
    // Whether the build is newer (by request number) than the newest one of its view.
    bool newer(const BuiltList& built) const;
    // Keeps the build among the recent ones and as its view's newest. Builds of earlier
    // refreshes can never be asked for again and leave the recent ones.
    void store(Shared built);
    void clear();
    // Forgets the recent builds but keeps each view's newest: equal requests build again (the
    // moment moved on and rows left), and slow views keep showing their list meanwhile.
    // Builds let go of are freed on the pool.
    void forgetRecent();

    size_t recentSize() const { return m_recent.size(); }
    // What the builds only the recent ones hold weigh together.
    size_t recentOnlyBytes() const;

private:
    bool isViewsNewest(const Shared& built) const;
    // Drops the least recently used builds that only the recent ones hold, past the size
    // (`keep` stays), into `left`.
    void capRecent(const Shared& keep, std::vector<Shared>& left);

    std::vector<Shared> m_recent;  // most recently used first
    std::vector<Shared> m_views;   // one per view, most recently stored first
};

}  // namespace quorlen
