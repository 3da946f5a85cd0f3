/*
 * Works out the entries of a snooze menu from a context and turns them into menu actions.
 * `entries` decides what is offered, in which order and which entry is the default; `addTo` only
 * translates that list, so a change to the content belongs in `entries`. A chosen entry calls back
 * with its day, or with none for the undated snooze.
 */
#include "TaskRows/SnoozeMenuItems.h"

#include "TaskRows/MenuKeys.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace quorlen {

SnoozeMenuItems::SnoozeMenuItems(std::function<void(std::optional<SnoozeDay>)> snooze,
                                 std::function<void()> pickDate, bool keys)
    : m_snooze(std::move(snooze)), m_pickDate(std::move(pickDate)), m_keys(keys)
{
}

std::vector<SnoozeMenuItems::Entry> SnoozeMenuItems::entries(const SnoozeContext& context) const
{
    using Kind = Entry::Kind;
    const SnoozeLength standard = context.length;
    // Marks the entry whose length is the default. It gets either the real shortcut or the " · S"
    // text, depending on `m_keys`, and not both.
    const auto marked = [&](SnoozeLength length, Entry entry) {
        entry.isDefault = length == standard;
        if (entry.isDefault && m_keys) entry.key = true;
        if (entry.isDefault && !m_keys) entry.detail += QStringLiteral(" · S");
        return entry;
    };

    std::vector<Entry> entries;
    std::vector<SnoozeLength> lengths{SnoozeLength::oneDay, SnoozeLength::oneWeek,
                                      SnoozeLength::oneMonth};
    // "In 2 Days" is offered only to those who made it their default.
    if (standard == SnoozeLength::twoDays) lengths.insert(lengths.begin() + 1, standard);
    // With two days as the default, the order is one day, two days, one week, one month, and the
    // second is marked.
    for (const SnoozeLength length : lengths) {
        const std::optional<SnoozeDay> day = quorlen::day(length, context.now, context.calendar);
        // A length that gives no day for this moment is left out of the menu.
        if (!day) continue;
        const QString text = context.dayText ? context.dayText(*day) : day->description();
        entries.push_back(
            marked(length, Entry{Kind::day, menuTitle(length), text, false, false, day}));
    }
    // Without a callback the entry is missing, which is why `addTo` can call `pick` unchecked.
    if (m_pickDate) entries.push_back(Entry{Kind::pickDate, QStringLiteral("Pick a Date…")});
    entries.push_back(
        marked(SnoozeLength::noDate, Entry{Kind::noDate, menuTitle(SnoozeLength::noDate),
                                           QStringLiteral("Until you unsnooze it")}));
    entries.push_back(Entry{Kind::divider});
    // A default with a day shows that day's tag and the undated default shows "snooze". A dated
    // default that gives no day leaves the tag empty, and the hint is left out.
    const std::optional<SnoozeDay> written = quorlen::day(standard, context.now, context.calendar);
    const QString tag = written                            ? written->tag()
                        : standard == SnoozeLength::noDate ? QStringLiteral("snooze")
                                                           : QString();
    if (!tag.isEmpty()) entries.push_back(Entry{Kind::hint, QStringLiteral("S writes #") + tag});
    return entries;
}

void SnoozeMenuItems::addTo(QMenu& menu, const SnoozeContext& context) const
{
    using Kind = Entry::Kind;
    if (m_keys) MenuKeys::attach(menu);
    for (const Entry& entry : entries(context)) {
        if (entry.kind == Kind::divider) {
            menu.addSeparator();
            continue;
        }
        // The text after a tab stands in the menu's trailing column.
        const QString text =
            entry.detail.isEmpty() ? entry.title : entry.title + u'\t' + entry.detail;
        QAction* action = menu.addAction(text);
        action->setProperty("snoozeDefault", entry.isDefault);
        switch (entry.kind) {
            case Kind::day:
            case Kind::noDate: {
                if (entry.key) action->setShortcut(QKeySequence(Qt::Key_S));
                if (entry.isDefault) menu.setDefaultAction(action);
                // The action keeps copies of the callback and the day, not `this`:
                // `RowViewsFactory` uses a temporary `SnoozeMenuItems` that is gone before the
                // menu opens.
                const auto snooze = m_snooze;
                const std::optional<SnoozeDay> day = entry.day;
                QObject::connect(action, &QAction::triggered, action, [snooze, day] {
                    if (snooze) snooze(day);
                });
                break;
            }
            case Kind::pickDate: {
                const auto pick = m_pickDate;
                QObject::connect(action, &QAction::triggered, action, [pick] { pick(); });
                break;
            }
            case Kind::hint:
                // The hint is there to be read only, so it is disabled and has nothing connected.
                action->setEnabled(false);
                break;
            case Kind::divider:
                break;
        }
    }
}

}  // namespace quorlen
