/*
 * Turns a focus item into a list of plain entries, then into menu actions that run task intents or
 * the callbacks handed in by the view. entries() decides from the item alone, addTo() builds the
 * actions, and a triggered action hands its entry back to run(). Dividers and the ordinary task
 * menu are dealt with while the menu is built, so run() does nothing for them.
 */
#include "Today/FocusMenu.h"

#include "Clipboard/CopyText.h"
#include "Model/Library.h"
#include "TaskRows/ItemMenu.h"
#include "Tasks/TaskIntents.h"
#include "Tasks/TasksHandle.h"
#include "Tasks/TasksState.h"

#include <QMenu>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

using Entry = FocusMenu::Entry;
using Kind = FocusMenu::Entry::Kind;

Entry entry(Kind kind, QString title = {}, std::optional<qsizetype> line = std::nullopt)
{
    return Entry{kind, std::move(title), line};
}

}  // namespace

// The item actions are held by reference, so they must outlive this value and also the copies of
// it that menu actions keep.
FocusMenu::FocusMenu(IndexedItem item, TasksHandle tasks, ItemActions& actions,
                     std::function<void()> remove, std::function<void()> finish)
    : m_item(std::move(item)),
      m_tasks(tasks),
      m_actions(actions),
      m_remove(std::move(remove)),
      m_finish(std::move(finish))
{
}

std::vector<FocusMenu::Entry> FocusMenu::entries(const IndexedItem& item)
{
    const Entry divider = entry(Kind::divider);
    const Entry remove = entry(Kind::removeFocus, u"Remove Focus"_s);
    // An item without file-focus facts gets the ordinary task menu alone; past this line the facts
    // can be dereferenced.
    if (!item.fileFocus) return {entry(Kind::itemMenu)};
    const FileFocusFacts& facts = *item.fileFocus;
    if (facts.p0s) return {entry(Kind::copyP0, u"Copy"_s), divider, remove};
    const Entry copy = entry(Kind::copy, u"Copy"_s);
    if (facts.isProject()) {
        std::vector<Entry> made;
        // Without a project, both the entry and its divider are left out, so the menu starts at
        // "Copy" and not with a separator.
        if (item.project) {
            made.push_back(entry(Kind::goToProject, u"Go to Project"_s));
            made.push_back(divider);
        }
        made.insert(made.end(), {copy, divider, remove});
        return made;
    }
    // A section or failed tests open where they sit; a file or a post opens at its top.
    std::optional<qsizetype> line;
    if (facts.heading || facts.tests) line = item.item.line + 1;
    return {entry(Kind::open, u"Open"_s, line), divider, copy, divider, remove};
}

void FocusMenu::run(const Entry& chosen) const
{
    switch (chosen.kind) {
        case Kind::copyP0:
            // Before the first snapshot there is nothing to copy.
            if (m_tasks.state().library().snapshot())
                m_tasks.intents().copyOpen(u"#p0 tasks"_s, m_tasks.state().p0(), std::nullopt);
            return;
        case Kind::copy:
            m_tasks.intents().copy(CopyText::untagged(m_item.item.displayText()), m_item.project);
            return;
        case Kind::open:
            m_tasks.intents().open(RootPath{m_item.root, m_item.item.path}, chosen.line);
            return;
        case Kind::goToProject:
            // entries() makes this entry only for an item with a project; the check keeps the
            // dereference valid for an entry made in another way.
            if (m_item.project) m_tasks.intents().showPage(*m_item.project);
            return;
        case Kind::removeFocus:
            if (m_remove) m_remove();
            return;
        case Kind::divider:
        case Kind::itemMenu:
            return;
    }
}

void FocusMenu::addTo(QMenu& menu) const
{
    for (const Entry& made : entries(m_item)) {
        switch (made.kind) {
            case Kind::divider:
                menu.addSeparator();
                break;
            case Kind::itemMenu:
                ItemMenu(m_item, m_actions, m_item, m_finish).addTo(menu);
                break;
            default: {
                // The menu is both the action's parent and the context of the connection, so the
                // two go away together.
                QAction* action = menu.addAction(made.title);
                // The menu may outlive this value: its actions keep a copy of it.
                QObject::connect(action, &QAction::triggered, &menu,
                                 [self = *this, made] { self.run(made); });
                break;
            }
        }
    }
}

std::unique_ptr<QMenu> FocusMenu::menu() const
{
    // The menu has no parent; the caller owns it through the returned pointer.
    auto made = std::make_unique<QMenu>();
    addTo(*made);
    return made;
}

}  // namespace quorlen
