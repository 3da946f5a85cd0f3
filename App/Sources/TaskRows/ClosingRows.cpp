/*
 * Keeps folded rows closing independently of the views that draw them. `start` files an entry in a
 * shared table under its key, and the entry's tween turns the spring's rising value into a falling
 * fraction, which it signals. When the spring is done the entry leaves the table and is then
 * deleted. `find` checks the owner as well as the key, so one owner's entry is not handed to
 * another.
 */
#include "TaskRows/ClosingRows.h"

#include "Panel/Tween.h"

#include <QHash>
#include <QPointer>

namespace quorlen {

namespace {

QHash<QString, QPointer<ClosingRows>>& running()
{
    static QHash<QString, QPointer<ClosingRows>> all;
    return all;
}

}  // namespace

ClosingRows* ClosingRows::find(const QString& key, const QObject* owner)
{
    const auto found = running().constFind(key);
    if (found == running().cend() || !*found) return nullptr;
    ClosingRows* closing = found->data();
    return closing->m_owner && closing->m_owner.data() == owner ? closing : nullptr;
}

ClosingRows* ClosingRows::start(const QString& key, const QObject* owner,
                                std::vector<IndexedItem> rows, TimerSource& timers)
{
    if (const auto found = running().constFind(key); found != running().cend())
        delete found->data();
    auto* made = new ClosingRows(key, owner, std::move(rows), timers);
    running().insert(key, made);
    return made;
}

void ClosingRows::finishAll()
{
    // Goes over a copy, because each destructor takes its entry out of the table.
    const auto all = running().values();
    for (const QPointer<ClosingRows>& closing : all) delete closing.data();
}

ClosingRows::ClosingRows(QString key, const QObject* owner, std::vector<IndexedItem> rows,
                         TimerSource& timers)
    : m_key(std::move(key)), m_owner(owner), m_rows(std::move(rows))
{
    m_tween = std::make_unique<Tween>(
        timers, Tween::springDuration, Tween::spring(),
        [this](double value) {
            m_fraction = 1 - value;
            emit fractionChanged(m_fraction);
        },
        // Done: the rows leave without further effect; the views drop them when next built.
        [this] {
            // Out of the table at once, so `find` gives null from here on. The deletion waits for
            // the event loop, since this runs in a callback of the tween that the object itself
            // owns.
            running().remove(m_key);
            deleteLater();
        });
}

ClosingRows::~ClosingRows()
{
    // The pointer is compared because the key may hold a newer closing by now: one started between
    // the spring's end and the deferred deletion must keep its entry.
    if (const auto found = running().constFind(m_key);
        found != running().cend() && found->data() == this)
        running().remove(m_key);
}

}  // namespace quorlen
