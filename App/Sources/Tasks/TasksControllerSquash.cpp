/*
 * Squashes tasks through the library and keeps a notice in step with each squash. A part is added
 * to the notice first, under a fresh id; the library's undo entry is attached to that id once it
 * is known. Undoing runs a callback that reports the same id back to the notice. squashToday also
 * covers clipboard copies and a draft, which its own callback restores.
 */
#include "Tasks/TasksController.h"

#include "Model/Library.h"
#include "Rows/SquashNotices.h"
#include "Tasks/WhenAnswered.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

using Kind = SquashNotices::Kind;

// Hands the library's undo entry to the notice part, or tells the notice there is none.
void attachWhenMade(QFuture<std::optional<QUuid>> made, QObject* context,
                    QPointer<SquashNotices> notices, Kind kind, QUuid part)
{
    // The notices object is held weakly and tested on arrival, since it may be gone by the time
    // the entry is answered.
    whenAnswered(std::move(made), context, [notices, kind, part](std::optional<QUuid> entry) {
        if (!notices) return;
        if (entry)
            notices->attach(kind, part, *entry);
        else
            notices->unattached(kind, part);
    });
}

}  // namespace

void TasksController::squash(const std::vector<IndexedItem>& items)
{
    onMainThread();
    m_writer->cancelPicker();
    // With no notices the items are still squashed, with an undo callback that does nothing.
    if (!m_notices) {
        m_library.squash(items, [] {});
        return;
    }
    SquashNotices::Part part;
    part.id = QUuid::createUuid();
    part.count = int(items.size());
    part.sorted = int(std::count_if(items.begin(), items.end(), [](const IndexedItem& item) {
        return item.item.kind == ItemKind::triage;
    }));
    part.awaitsAppSide = true;
    // The part is added before the library is called, so both the attach and the undo callback
    // have a part to refer to.
    m_notices->add(Kind::tasks, part);
    QPointer<SquashNotices> notices(m_notices);
    const QUuid id = part.id;
    attachWhenMade(m_library.squash(items,
                                    [notices, id] {
                                        if (notices) notices->undid(Kind::tasks, id);
                                    }),
                   this, notices, Kind::tasks, id);
}

void TasksController::squashToday(const std::vector<IndexedItem>& items,
                                  TodaySquash::Copies& clipboard,
                                  const std::optional<TodaySquash::Draft>& draft,
                                  const std::optional<RootPath>& scope)
{
    onMainThread();
    if (!m_notices) return;
    // The copies are squashed before the count is made, because the returned ids feed both the
    // total and the undo.
    const QSet<QUuid> copies = clipboard.squashOld(scope);
    if (draft && draft->squash) draft->squash();

    SquashNotices::Part part;
    part.id = QUuid::createUuid();
    // Three items, two copies and a draft count as 6. A total of 0 adds no notice.
    part.count = int(items.size()) + int(copies.size()) + (draft ? 1 : 0);
    part.copies = copies;
    if (draft) part.draft = draft->file;
    if (part.count == 0) return;
    part.awaitsAppSide = true;
    m_notices->add(Kind::today, part);

    QPointer<SquashNotices> notices(m_notices);
    const QUuid id = part.id;
    // The undo callback keeps this plain pointer, so the clipboard has to outlive the recorded
    // undo.
    TodaySquash::Copies* history = &clipboard;
    std::optional<TodaySquash::Draft> given = draft;
    std::function<void()> undo = [history, copies, given, notices, id] {
        history->undo(copies);
        if (given && given->unsquash) given->unsquash(given->file);
        if (notices) notices->undid(Kind::today, id);
    };
    if (!items.empty()) {
        attachWhenMade(m_library.squash(items, std::move(undo)), this, notices, Kind::today, id);
        return;
    }
    // With no items there is no library squash to wait for: recordAppSide returns the entry
    // directly and it is attached at once.
    m_notices->attach(Kind::today, id, m_library.recordAppSide(false, std::move(undo)));
}

}  // namespace quorlen
