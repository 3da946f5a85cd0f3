/*
 * Keeps one notice for each kind of squash, counts it down and hands its parts to `undoPart` when
 * the user asks for Undo. A notice is in one of three states: counting with `ends` set, held with
 * `held` set, or waiting for the panel with neither. Changes are made on a copy and written back
 * through `store`, which signals listeners. An Undo asked too early moves the parts from
 * `m_notices` to `m_queued`, and `attach` or `unattached` later releases them. The timer clears
 * expired notices, while `live` already treats them as gone.
 */
#include "Rows/SquashNotices.h"

#include <QPointer>

#include <algorithm>

namespace quorlen {

namespace {

constexpr qint64 lifetimeMs = qint64(SquashNotices::lifetime * 1000);

bool anyWaiting(const std::vector<SquashNotices::Part>& parts)
{
    return std::any_of(parts.begin(), parts.end(),
                       [](const SquashNotices::Part& part) { return part.waiting(); });
}

}  // namespace

SquashNotices::SquashNotices(const Clock& clock, QObject* parent) : QObject(parent), m_clock(clock)
{
    m_timer.setInterval(tickInterval);
    QPointer<SquashNotices> self(this);
    connect(&m_timer, &QTimer::timeout, this, [self] {
        if (self) self->tick();
    });
}

void SquashNotices::store(Kind kind, Notice notice)
{
    m_notices[kind] = std::move(notice);
    // Sent after the whole notice is in place, so a listener that reads back at once sees the
    // finished change.
    emit noticesChanged();
}

void SquashNotices::startTimer()
{
    // Starting a running timer would begin its interval anew, and squashes in quick succession
    // could keep putting off the tick.
    if (!m_timer.isActive()) m_timer.start();
}

std::optional<SquashNotices::Notice> SquashNotices::live(Kind kind, const QDateTime& now) const
{
    const auto found = m_notices.find(kind);
    if (found == m_notices.end()) return std::nullopt;
    const Notice& notice = found->second;
    // The end itself counts as expired, as in `tick`, so a notice is gone here even if the timer
    // has not removed it yet.
    if (notice.ends && *notice.ends <= now) return std::nullopt;
    return notice;
}

void SquashNotices::add(Kind kind, const Part& part)
{
    if (part.count <= 0) return;
    const QDateTime now = m_clock.now();
    // Builds on a notice that still lives; the parts of an expired one are not carried over.
    Notice notice = live(kind, now).value_or(Notice{});
    notice.parts.push_back(part);
    // A new part ends any hold and gives the whole notice a full minute, or has it wait if the
    // panel is hidden.
    notice.held.reset();
    if (panelShown && panelShown())
        notice.ends = now.addMSecs(lifetimeMs);
    else
        notice.ends.reset();
    store(kind, std::move(notice));
    startTimer();
}

double SquashNotices::left(Kind kind, const QDateTime& now) const
{
    const auto found = m_notices.find(kind);
    if (found == m_notices.end()) return 0;
    const Notice& notice = found->second;
    // A hold freezes the share: 45 seconds held give 0.75. A notice waiting for the panel has its
    // whole life left, hence the 1 below.
    if (notice.held) return *notice.held / lifetime;
    if (!notice.ends) return 1;
    const double seconds = double(now.msecsTo(*notice.ends)) / 1000.0;
    return std::clamp(seconds / lifetime, 0.0, 1.0);
}

bool SquashNotices::undoable(Kind kind, const QDateTime& now) const
{
    const std::optional<Notice> notice = live(kind, now);
    return notice && !anyWaiting(notice->parts);
}

void SquashNotices::shown()
{
    const QDateTime now = m_clock.now();
    bool changed = false;
    for (auto& [kind, notice] : m_notices) {
        // Notices already counting or held keep their time; showing the panel again does not renew
        // them.
        if (notice.ends || notice.held) continue;
        notice.ends = now.addMSecs(lifetimeMs);
        changed = true;
    }
    if (changed) emit noticesChanged();
    if (!m_notices.empty()) startTimer();
}

void SquashNotices::hold(Kind kind, bool on)
{
    const auto found = m_notices.find(kind);
    if (found == m_notices.end()) return;
    Notice notice = found->second;
    const QDateTime now = m_clock.now();
    // Swaps the end time for seconds left, and back on release: 42.5 seconds held become an end
    // 42500 ms from then. Repeating the same call, or holding a notice that still waits for the
    // panel, alters no time.
    if (on && notice.ends) {
        notice.held = std::max(0.0, double(now.msecsTo(*notice.ends)) / 1000.0);
        notice.ends.reset();
    } else if (!on && notice.held) {
        notice.ends = now.addMSecs(qint64(*notice.held * 1000.0 + 0.5));
        notice.held.reset();
    }
    store(kind, std::move(notice));
}

// Looks in both places because `undo` moves a waiting part to the queue, and a new notice of the
// same kind may start meanwhile. Changing a queued part sends no signal, as the queue is not part
// of any notice.
bool SquashNotices::updatePart(Kind kind, const QUuid& part,
                               const std::function<void(Part&)>& change)
{
    bool found = false;
    if (const auto stored = m_notices.find(kind); stored != m_notices.end()) {
        Notice notice = stored->second;
        const auto first = std::find_if(notice.parts.begin(), notice.parts.end(),
                                        [&](const Part& one) { return one.id == part; });
        if (first != notice.parts.end()) {
            change(*first);
            store(kind, std::move(notice));
            found = true;
        }
    }
    if (const auto queued = m_queued.find(kind); queued != m_queued.end()) {
        for (Part& one : queued->second) {
            if (one.id != part) continue;
            change(one);
            found = true;
            break;
        }
    }
    return found;
}

void SquashNotices::attach(Kind kind, const QUuid& part, const QUuid& appSide)
{
    // This may have been the last entry a queued Undo was waiting for.
    if (updatePart(kind, part, [&](Part& one) { one.appSide = appSide; })) runQueued(kind);
}

void SquashNotices::unattached(Kind kind, const QUuid& part)
{
    if (updatePart(kind, part, [](Part& one) { one.awaitsAppSide = false; })) runQueued(kind);
}

void SquashNotices::undid(Kind kind, const QUuid& part)
{
    const auto found = m_notices.find(kind);
    if (found == m_notices.end()) return;
    // A copy is needed here: `part` may refer to an id inside the stored notice, which must stay
    // intact while the parts are compared.
    Notice notice = found->second;
    const auto removed = std::remove_if(notice.parts.begin(), notice.parts.end(),
                                        [&](const Part& one) { return one.id == part; });
    if (removed == notice.parts.end()) return;
    notice.parts.erase(removed, notice.parts.end());
    if (notice.parts.empty())
        dismiss(kind);
    else
        store(kind, std::move(notice));
}

// Looks just at the two kinds searched below, and in each takes out the first part that shares at
// least one copy with the set.
void SquashNotices::undid(const QSet<QUuid>& copies)
{
    for (Kind kind : {Kind::copies, Kind::today}) {
        const auto found = m_notices.find(kind);
        if (found == m_notices.end()) continue;
        const auto& parts = found->second.parts;
        const auto first = std::find_if(parts.begin(), parts.end(), [&](const Part& one) {
            return one.copies.intersects(copies);
        });
        if (first != parts.end()) undid(kind, first->id);
    }
}

void SquashNotices::dismiss(Kind kind)
{
    if (m_notices.erase(kind) > 0) emit noticesChanged();
}

void SquashNotices::undo(Kind kind)
{
    const std::optional<Notice> notice = live(kind, m_clock.now());
    if (!notice) return;
    // Removed before any part is undone, so a second Undo finds nothing. `notice` is a copy and
    // outlives the removal.
    dismiss(kind);
    // Last added comes first: parts A, B, C are undone as C, B, A.
    std::vector<Part> parts(notice->parts.rbegin(), notice->parts.rend());
    if (anyWaiting(parts)) {
        // The library has not made every part's undo entry yet: undoing now would take back
        // nothing, so the undo runs once the entries are attached.
        std::vector<Part>& queued = m_queued[kind];
        queued.insert(queued.end(), parts.begin(), parts.end());
        return;
    }
    for (const Part& part : parts)
        if (undoPart) undoPart(kind, part);
}

void SquashNotices::runQueued(Kind kind)
{
    const auto found = m_queued.find(kind);
    if (found == m_queued.end() || anyWaiting(found->second)) return;
    // Taken out of the queue before the calls, so a call back into this object from `undoPart`
    // cannot run the same parts twice.
    const std::vector<Part> parts = std::move(found->second);
    m_queued.erase(found);
    for (const Part& part : parts)
        if (undoPart) undoPart(kind, part);
}

void SquashNotices::tick()
{
    const QDateTime now = m_clock.now();
    // Collected first, because `dismiss` erases from the map that the loop is walking and would
    // invalidate its iterator.
    std::vector<Kind> expired;
    for (const auto& [kind, notice] : m_notices)
        if (notice.ends && *notice.ends <= now) expired.push_back(kind);
    for (Kind kind : expired) dismiss(kind);
    if (m_notices.empty()) m_timer.stop();
}

}  // namespace quorlen
