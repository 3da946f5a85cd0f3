#pragma once

#include "Model/Anchor.h"
#include "Panel/PanelState.h"
#include "Paths/RootPath.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QKeyEvent;
class QMenu;

namespace quorlen {

// What the dock panel knows of one tab: the panel routes its keys, menus, resets and status
// answer through this and nothing else, and carries out the tab's requests (open a file, copy,
// show a scope or a page, close the detail page, beep). A new tab implements it and is added
// to the panel; the panel grows no case for it. Lives on the interface thread.
class PanelTab : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~PanelTab() override;

    // The tabs of the panel state this one draws (the Tasks side draws Today and Tasks).
    virtual std::vector<PanelState::Tab> tabs() const = 0;
    bool draws(PanelState::Tab tab) const;

    // Escape: closes the first thing of the tab that is open, in the tab's own order; whether
    // anything was open.
    virtual bool cancel() = 0;
    // Ctrl+Z while the tab is shown: whether it undid something of its own. A tab that did
    // not lets the Tasks side undo the latest task change instead.
    virtual bool undo() = 0;
    // Ctrl+C that no text field takes, while the tab is shown: whether it copied something.
    virtual bool copy() { return false; }
    // A key while no text field has the keyboard and the tab is shown; whether it was used.
    virtual bool listKey(const QKeyEvent& event) = 0;
    // Down in the search field: whether the tab took the keyboard into its list.
    virtual bool enterList() = 0;
    // Adds the tab's items to a freshly made panel menu while the tab is shown.
    virtual void addMenuItems(QMenu& menu) = 0;
    // The keys the tab keeps about its views in the settings file; a reset of the panel
    // removes them, then calls `reset`.
    virtual QStringList stateKeys() const = 0;
    virtual void reset() = 0;
    // The user left the view shown (another tab, scope or choice, or the panel hid): the tab
    // drops what belonged to it.
    virtual void leave() = 0;
    // Adds what the tab shows to the running copy's status answer.
    virtual void addStatus(QJsonObject& status) const = 0;
    // The folder a scope title of the tab stands for, and the title of a folder; none when
    // the tab has no such scope.
    virtual std::optional<RootPath> placeOf(const QString& title) const;
    virtual std::optional<QString> scopeAt(const RootPath& place) const;

signals:
    // Opens a file at a line (counted from 1) in its editor.
    void openRequested(const RootPath& file, std::optional<int> line,
                       const std::optional<Anchor>& anchor);
    // Replaces the clipboard's contents with one plain text.
    void copyRequested(const QString& text);
    // Shows the Tasks tab on a scope, by its name.
    void showScopeRequested(const QString& scope);
    // Shows a project's page on the Today tab.
    void showPageRequested(const RootPath& place);
    void closeDetailRequested();
    void beepRequested();
};

}  // namespace quorlen
