#pragma once

#include "Clipboard/ClipTransform.h"
#include "Panel/PanelTab.h"

#include <functional>
#include <optional>

namespace quorlen {

class ClipboardController;
class Preferences;
class SquashNotices;

// The Clipboard tab as the dock panel sees it: Escape closes the open copy, Ctrl+Z asks the
// history's own undo first, Ctrl+C copies the open copy, and the panel menu offers "Squash
// Clipboard Copies" and the clipboard's transforms.
class ClipboardTab final : public PanelTab {
    Q_OBJECT

public:
    ClipboardTab(ClipboardController& clipboard, QObject* parent = nullptr);

    // The tab with the controller set up for the panel: the settings it reads, the notices'
    // undo of squashed copies, and the project shown as the tab's scope.
    static std::unique_ptr<ClipboardTab> wired(ClipboardController& clipboard,
                                               SquashNotices& notices, Preferences& preferences,
                                               PanelState& state, PanelTab& tasksTab);
    // Start and stop the watch with the panel, as it shows and hides.
    void shown();
    void hidden();

    // The project the tab shows; none for every copy.
    std::function<std::optional<RootPath>()> scope = [] { return std::nullopt; };
    // Transforms the system clipboard in place, as a hot key would; the error text when there
    // was nothing to read. Without it the menu offers no transforms.
    std::function<std::optional<QString>(ClipTransform)> transformClipboard;
    // The shown tab view's list keys and its entry from the search field; nothing without a view.
    std::function<bool(const QKeyEvent&)> viewKeys;
    std::function<bool()> enterView;
    // Adds what the shown tab view draws to the status; nothing without a view.
    std::function<void(QJsonObject&)> viewStatus;

    std::vector<PanelState::Tab> tabs() const override;
    bool cancel() override;
    bool undo() override;
    // Ctrl+C copies the open copy.
    bool copy() override;
    bool listKey(const QKeyEvent& event) override;
    bool enterList() override;
    void addMenuItems(QMenu& menu) override;
    QStringList stateKeys() const override;
    void reset() override;
    void leave() override;
    void addStatus(QJsonObject& status) const override;
    // The tab's scopes are the projects copies are filed under, by name.
    std::optional<RootPath> placeOf(const QString& title) const override;
    std::optional<QString> scopeAt(const RootPath& place) const override;

private:
    ClipboardController& m_clipboard;
};

}  // namespace quorlen
