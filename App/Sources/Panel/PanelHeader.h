#pragma once

#include "Panel/PanelPages.h"
#include "Panel/PanelState.h"

#include <QWidget>

class QHBoxLayout;

namespace quorlen {

class BackButton;
class ScopeTitle;
class TabBar;
class WindowButtons;

// The header row: the window buttons, a back button when there is somewhere to go back to,
// the scope title, a gap that drags the panel, and the tab bar.
class PanelHeader final : public QWidget {
    Q_OBJECT

public:
    PanelHeader(PanelState& state, bool clipboardDot, PanelPages::Page picker,
                QWidget* parent = nullptr);

    // How a back target is labelled: the "all" titles as the tab's own "All …".
    static QString backLabel(const QString& title);

    void setClipboardDot(bool dot);
    WindowButtons* windowButtons() const { return m_lights; }
    BackButton* backButton() const { return m_back; }
    ScopeTitle* scopeTitle() const { return m_title; }
    TabBar* tabBar() const { return m_tabs; }

private:
    void refreshBack();

    PanelState& m_state;
    QHBoxLayout* m_row = nullptr;
    WindowButtons* m_lights = nullptr;
    BackButton* m_back = nullptr;
    ScopeTitle* m_title = nullptr;
    TabBar* m_tabs = nullptr;
};

}  // namespace quorlen
