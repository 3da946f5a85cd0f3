/*
 * Builds the menus of a task item as QMenu entries whose triggers call back into the app. The full
 * menu is put together in a fixed order: completion, focus, priority, snooze, then the file
 * entries and copy; the two lighter menus share only the file entries and copy. What an entry
 * shows, such as its title, check mark or file address, is read while the menu is built, and the
 * trigger later acts on values captured then. Those captures hold copies of the item but a plain
 * pointer to the actions object, which must therefore outlive the menu.
 */
#include "TaskRows/ItemMenu.h"

#include "Clipboard/CopyText.h"
#include "Panel/PlatformWording.h"
#include "TaskList/TaskList.h"
#include "TaskRows/ItemActions.h"
#include "TaskRows/MenuKeys.h"
#include "TaskRows/OpenWithMenu.h"
#include "TaskRows/SnoozeMenuItems.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace quorlen {

namespace {

// Adds one entry and wires its trigger; without a key it gets no shortcut. Text after a tab is
// drawn in the shortcut column, so a key that is only shown looks like a real one.
QAction* entry(QMenu& menu, const QString& title, std::optional<QKeySequence> key,
               std::function<void()> run)
{
    QAction* action = menu.addAction(title);
    // Return and Space already choose the highlighted entry of an open menu: for them the key
    // is only shown, as the key that does the same on the selected row of the list.
    if (key && (*key == QKeySequence(Qt::Key_Return) || *key == QKeySequence(Qt::Key_Space)))
        action->setText(title + u'\t' + key->toString(QKeySequence::NativeText));
    else if (key)
        action->setShortcut(*key);
    // With the action as context, the connection and all that `run` captured go when the menu
    // deletes the action.
    QObject::connect(action, &QAction::triggered, action, std::move(run));
    return action;
}

}  // namespace

// `tasks` is kept by reference, while the item, the focus and the toggle are owned.
ItemMenu::ItemMenu(IndexedItem item, ItemActions& tasks, std::optional<IndexedItem> focus,
                   std::function<void()> toggle)
    : m_item(std::move(item)),
      m_tasks(tasks),
      m_focus(std::move(focus)),
      m_toggle(std::move(toggle))
{
}

std::unique_ptr<QMenu> ItemMenu::menu() const
{
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(QStringLiteral("itemMenu"));
    addTo(*menu);
    return menu;
}

void ItemMenu::addTo(QMenu& menu) const
{
    // The lambdas capture this pointer and the item's copy rather than `this`, since the ItemMenu
    // may be gone when an entry is chosen.
    ItemActions* tasks = &m_tasks;
    const IndexedItem item = m_item;
    MenuKeys::attach(menu);
    addCompletion(menu);

    // An item with an aside title gets its snooze entry here, in place of a focus entry. The same
    // test below skips the later call, so snooze is added at most once.
    if (m_tasks.asideTitle(m_item)) {
        addSnooze(menu);
    } else if (m_item.item.isFocus()) {
        // Being the focus is tested before the kind, so even an idea that is the focus can be
        // unfocused. One branch at most runs, which keeps F on a single entry.
        entry(menu, QStringLiteral("Remove Focus"), QKeySequence(Qt::Key_F),
              [tasks, item] { tasks->unfocus(item); });
    } else if (m_item.item.kind != ItemKind::idea) {
        entry(menu, QStringLiteral("Focus"), QKeySequence(Qt::Key_F),
              [tasks, item, behind = m_focus] { tasks->focus(item, behind); });
    }

    addPriority(menu);
    if (!m_tasks.asideTitle(m_item)) addSnooze(menu);

    menu.addSeparator();
    const RootPath file{m_item.root, m_item.item.path};
    Reach reach;
    reach.open = [tasks, item, file] { tasks->open(file, item.item.line + 1, item.item.anchor); };
    reach.url = m_tasks.url(file);
    // Unlike the other callbacks, this one runs while the menu is being built, to add its entries
    // in place.
    reach.openWith = [tasks](QMenu& into, const QUrl& url) {
        OpenWithMenu(url, *tasks).addTo(into);
    };
    reach.showInFileManager = [tasks](const QUrl& url) { tasks->showInFileManager(url); };
    reach.copy = [tasks, item] {
        tasks->copy(CopyText::untagged(item.item.displayText()), item.project);
    };
    addFileEntries(menu, reach, true, OpenWith::afterShow);
    menu.addSeparator();
    addCopy(menu, reach);
}

std::unique_ptr<QMenu> ItemMenu::tracked(const QString& goToTitle, std::function<void()> goTo,
                                         const Reach& reach)
{
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(QStringLiteral("itemMenu"));
    // Without `goTo` the divider below comes first, and QMenu by default hides a leading
    // separator.
    if (goTo) entry(*menu, goToTitle, std::nullopt, std::move(goTo));
    menu->addSeparator();
    addFileEntries(*menu, reach, false, OpenWith::beforeShow);
    menu->addSeparator();
    addCopy(*menu, reach);
    return menu;
}

std::unique_ptr<QMenu> ItemMenu::triage(const Reach& reach)
{
    auto menu = std::make_unique<QMenu>();
    menu->setObjectName(QStringLiteral("itemMenu"));
    addFileEntries(*menu, reach, false, OpenWith::beforeShow);
    menu->addSeparator();
    addCopy(*menu, reach);
    return menu;
}

void ItemMenu::addFileEntries(QMenu& menu, const Reach& reach, bool openKey, OpenWith order)
{
    // The callback is copied out of `reach`, which may be gone by the time of the trigger. An
    // empty one leaves an entry that does nothing, as calling an empty std::function would throw.
    entry(menu, QStringLiteral("Open"),
          openKey ? std::optional<QKeySequence>(QKeySequence(Qt::Key_Return)) : std::nullopt,
          [open = reach.open] {
              if (open) open();
          });
    // Without an address "Open" stands alone.
    if (!reach.url) return;
    const QUrl url = *reach.url;
    if (order == OpenWith::beforeShow && reach.openWith) reach.openWith(menu, url);
    entry(menu, PlatformWording::showInFolder(), std::nullopt,
          [show = reach.showInFileManager, url] {
              if (show) show(url);
          });
    if (order == OpenWith::afterShow && reach.openWith) reach.openWith(menu, url);
}

void ItemMenu::addCopy(QMenu& menu, const Reach& reach)
{
    entry(menu, QStringLiteral("Copy"), std::nullopt, [copy = reach.copy] {
        if (copy) copy();
    });
}

void ItemMenu::addCompletion(QMenu& menu) const
{
    ItemActions* tasks = &m_tasks;
    const IndexedItem item = m_item;
    // A toggle given by the caller replaces the default one for whichever of the three entries
    // below is added.
    const std::function<void()> toggle =
        m_toggle ? m_toggle : std::function<void()>([tasks, item] { tasks->toggle(item); });
    const QKeySequence space(Qt::Key_Space);
    // Only an open idea gets two entries; a done one falls through to "Reopen" like any other
    // item.
    if (m_item.item.kind == ItemKind::idea && !m_item.item.isDone()) {
        entry(menu, QStringLiteral("Make a Task"), std::nullopt, [tasks, item] {
            tasks->write(QStringLiteral("Make a Task"), item, Mutation::makeTask());
        });
        entry(menu, QStringLiteral("Let Go"), space, toggle);
    } else if (m_item.item.isDone()) {
        entry(menu, QStringLiteral("Reopen"), space, toggle);
    } else {
        entry(menu, QStringLiteral("Complete"), space, toggle);
    }
}

void ItemMenu::addPriority(QMenu& menu) const
{
    ItemActions* tasks = &m_tasks;
    const IndexedItem item = m_item;
    QMenu* priority = menu.addMenu(QStringLiteral("Priority"));
    MenuKeys::attach(*priority);
    // The item's own priority wins over an inherited one: own #p2 under an inherited #p1 checks
    // #p2. The result decides the check mark, which choice clears, and whether "None" is enabled.
    const std::optional<Priority> own = Item::priority(m_item.item.tags);
    const std::optional<Priority> shown = own ? own : Item::priority(m_item.item.inheritedTags);
    for (const Priority value : Priority::allCases()) {
        const QString digit = QString::number(value.toRaw());
        QAction* action = priority->addAction(QStringLiteral("#p") + digit);
        action->setCheckable(true);
        action->setChecked(shown == value);
        action->setShortcut(QKeySequence(digit));
        // As with the tier buttons and the digit keys, choosing the priority the item already
        // has takes it away rather than writing it again.
        const std::optional<Priority> written =
            shown == value ? std::nullopt : std::optional<Priority>(value);
        // Qt flips a checkable action's mark before it emits `triggered`, so the value to write is
        // settled beforehand instead of being read from the action.
        QObject::connect(action, &QAction::triggered, action, [tasks, item, written] {
            tasks->write(QStringLiteral("Set Priority"), item, Mutation::setPriority(written));
        });
    }
    priority->addSeparator();
    QAction* none = entry(*priority, QStringLiteral("None"), std::nullopt, [tasks, item] {
        tasks->write(QStringLiteral("Set Priority"), item, Mutation::setPriority(std::nullopt));
    });
    none->setEnabled(shown.has_value());
}

// Adds nothing without a snooze title, one S entry that unsnoozes for a title other than "Snooze",
// and a submenu for exactly that word.
void ItemMenu::addSnooze(QMenu& menu) const
{
    ItemActions* tasks = &m_tasks;
    const IndexedItem item = m_item;
    const std::optional<QString> title = m_tasks.snoozeTitle(m_item);
    if (!title) return;
    // The title doubles as the switch between the two forms, so rewording it where it is made must
    // be matched here.
    if (*title != QStringLiteral("Snooze")) {
        entry(menu, *title, QKeySequence(Qt::Key_S), [tasks, item] { tasks->unsnooze(item); });
        return;
    }
    QMenu* snooze = menu.addMenu(QStringLiteral("Snooze"));
    // This helper is a temporary that lasts only for this statement. Picking a date passes on just
    // the item's key, and no date comes back here.
    SnoozeMenuItems(
        [tasks, item](std::optional<SnoozeDay> day) {
            tasks->write(QStringLiteral("Snooze"), item, Mutation::snooze(day));
        },
        [tasks, item] { tasks->pickSnoozeDate(TaskList::key(item)); }, true)
        .addTo(*snooze, m_tasks.snoozeContext());
}

}  // namespace quorlen
