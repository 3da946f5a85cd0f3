#pragma once

#include "Snapshot/IndexedItem.h"

#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QMenu;

namespace quorlen {

class ItemActions;

// The menu of actions on one task-like item: the context menu of a task row and the menu of
// the focus card. Every entry calls one action of `tasks`; the menu keeps nothing between
// openings and is built anew each time. The lighter menus of a line tracked in another project
// and of a triage line are built here too, from the same file and copy entries.
class ItemMenu {
public:
    // What the file and copy entries call. Each holds what it acts on by value or weakly, so
    // that the menu can outlive the view that opened it.
    struct Reach {
        std::function<void()> open;  // opens the item's file at its line
        std::optional<QUrl> url;     // the file's address; none leaves the file entries out
        std::function<void(QMenu& menu, const QUrl& url)> openWith;  // adds "Open With"
        std::function<void(const QUrl& url)> showInFileManager;
        std::function<void()> copy;  // copies the item's words
    };

    // `focus` is the current focus, behind which "Focus" queues the item; `toggle`, when
    // given, runs instead of the tasks' toggle for "Complete", "Reopen" and "Let Go".
    ItemMenu(IndexedItem item, ItemActions& tasks, std::optional<IndexedItem> focus = std::nullopt,
             std::function<void()> toggle = {});

    // Adds the entries to the end of `menu`.
    void addTo(QMenu& menu) const;
    // A menu of its own holding the entries, to pop up as a context menu. It has no parent, so
    // the pointer alone owns it.
    std::unique_ptr<QMenu> menu() const;

    // The menu of a line tracked in another project: `goTo` under its title, a divider, "Open",
    // "Open With" and "Show in Folder" when the file has an address, a divider and "Copy".
    static std::unique_ptr<QMenu> tracked(const QString& goToTitle, std::function<void()> goTo,
                                          const Reach& reach);
    // The menu of a triage line: "Open", "Open With" and "Show in Folder", a divider, "Copy".
    static std::unique_ptr<QMenu> triage(const Reach& reach);

private:
    // Where "Open With" stands: before "Show in Folder" in the lighter menus, after it here.
    enum class OpenWith { beforeShow, afterShow };
    static void addFileEntries(QMenu& menu, const Reach& reach, bool openKey, OpenWith order);
    static void addCopy(QMenu& menu, const Reach& reach);

    void addCompletion(QMenu& menu) const;
    void addSnooze(QMenu& menu) const;
    void addPriority(QMenu& menu) const;

    IndexedItem m_item;
    ItemActions& m_tasks;
    std::optional<IndexedItem> m_focus;
    std::function<void()> m_toggle;
};

}  // namespace quorlen
