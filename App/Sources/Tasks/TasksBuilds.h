#pragma once

#include "Model/Calendar.h"
#include "Tasks/ListBuildCache.h"
#include "Tasks/SearchRequest.h"
#include "Tasks/TasksOptions.h"

#include <QDateTime>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace quorlen {

class IndexSnapshot;

// The list builds of the Tasks controller: each request is built at once or, for a view that
// builds slowly, in the pool while its last list stays on screen. Builds are kept by request
// and snapshot. Owned by the controller; bound to the interface thread.
class TasksBuilds final : public QObject {
    Q_OBJECT

public:
    using Built = BuiltList;
    using Snapshot = std::shared_ptr<const IndexSnapshot>;

    TasksBuilds(const TasksOptions& options, const Calendar& calendar, QObject* parent = nullptr);

    // Builds one request: the main list with Today's budget and, with a pick, the picked list.
    // Once `stop` is raised the build ends early, unfinished and marked `stopped`.
    // With `focused`, the main list's focus stage is taken over from it when it fits (see
    // `TaskList::build`), and it holds what the build chose.
    static Built build(const SearchRequest& request, const IndexSnapshot& snapshot,
                       const QDateTime& now, const Calendar& calendar,
                       const std::atomic<bool>* stop = nullptr,
                       std::shared_ptr<const TaskList::Focused>* focused = nullptr);
    using Builder =
        std::function<Built(const SearchRequest&, const IndexSnapshot&, const QDateTime&)>;
    // Builds a request by `once` until it settles: the controller asks Today's next list to
    // hold back the finished rows its last one held back, so a build whose held back rows are
    // not the ones it was asked to hold is built again with them (a few rounds at most), and
    // arrives as the list that request would have given, answering the first request too.
    static Built settled(const SearchRequest& request, const IndexSnapshot& snapshot,
                         const QDateTime& now, const Builder& once);
    // One request built here and now, by the options' builder when there is one.
    Built buildNow(const SearchRequest& request, const IndexSnapshot& snapshot,
                   const QDateTime& now) const;
    // The build of a request: a kept one for an equal request; else, for a view whose last
    // build took 20 ms or more or over a large snapshot, that last build while the new one is
    // made in the background (for a view not built yet, null while its first is made there);
    // else one made at once.
    // A build made in the pool for a request given `card`, the rows of the #p0 card its view
    // may show, comes with the list that shows them (`BuiltList::withCard`).
    std::shared_ptr<const Built> searched(const SearchRequest& request, const Snapshot& snapshot,
                                          const QDateTime& now, const TaskListRows& card = {});
    // A side look's build: a kept one for an equal request; over a large snapshot, null while
    // one is made in the pool (kept once it comes, and `arrived` told); else one made at once
    // and kept nowhere.
    std::shared_ptr<const Built> looked(const SearchRequest& request, const Snapshot& snapshot,
                                        const QDateTime& now);
    // A search typed but not yet applied (its typing delay still running) is built ahead, so
    // that its list is ready, or on its way, when the search applies. The build is kept aside,
    // no view told, until `searched` asks for an equal request; nothing is made for a request
    // that `searched` would build at once.
    void prepare(const SearchRequest& request, const Snapshot& snapshot, const QDateTime& now);
    bool searchRunning() const { return m_searchRunning; }
    // Whether the build under way was told to stop, a newer request of its view having come.
    bool searchStopping() const { return m_searchStop && m_searchStop->load(); }
    // The request waiting for (or under) the background build.
    std::optional<SearchRequest> searchWaiting() const;
    qint64 searchAsked() const { return m_searchAsked; }
    // How many background builds came in newer than the kept ones.
    qint64 searchArrivals() const { return m_searchArrivals; }
    const ListBuildCache& builds() const { return m_builds; }
    // A kept build of an equal request over the snapshot of that generation.
    std::shared_ptr<const Built> kept(const SearchRequest& request, quint64 generation)
    {
        return m_builds.find(request, generation);
    }
    // Builds made for the current moment are made again when next asked for.
    void forgetRecent()
    {
        m_builds.forgetRecent();
        m_focused.clear();
    }

signals:
    // A background build came in: the lists it belongs to are built again.
    void arrived();

private:
    void startSearch();
    // Whether a request not kept goes to the pool rather than being built at once.
    bool buildsAway(const SearchRequest& request, const Snapshot& snapshot) const;
    // Whether the build under way (or waiting) is the one for this request.
    bool nextIs(const SearchRequest& request, quint64 generation) const;
    void searchBuilt(std::shared_ptr<Built> built);
    // A newer request of the view the build under way is for: that build is stopped, so the
    // newer one starts as soon as it can instead of after a list nobody will see.
    void outdate(const SearchRequest& request);

    const TasksOptions& m_options;
    const Calendar& m_calendar;
    ListBuildCache m_builds;
    struct SearchNext {
        SearchRequest request;
        Snapshot snapshot;
        QDateTime now;
        qint64 asked = 0;
        TaskListRows card;
    };
    std::optional<SearchNext> m_searchNext;
    // The focus stages the last few background builds chose, most recent first, each by its
    // request without the search: every key of one search chooses the same focus.
    struct FocusChosen {
        SearchRequest request;
        std::shared_ptr<const TaskList::Focused> focused;
    };
    std::vector<FocusChosen> m_focused;
    static constexpr size_t focusedCount = 3;
    std::shared_ptr<const TaskList::Focused> focusFor(const SearchRequest& request) const;
    void keepFocus(const Built& built);
    qint64 m_searchAsked = 0;
    // The request number of a build made ahead that no view has asked for yet; 0 for none.
    qint64 m_preparedAsked = 0;
    // A build made ahead, waiting for its request.
    std::shared_ptr<Built> m_prepared;
    bool m_searchRunning = false;
    // The request the build under way is for, and the flag that stops it.
    std::optional<SearchRequest> m_searchBuilding;
    std::shared_ptr<std::atomic<bool>> m_searchStop;
    qint64 m_searchArrivals = 0;
};

}  // namespace quorlen
