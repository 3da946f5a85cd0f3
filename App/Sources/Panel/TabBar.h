#pragma once

#include "Panel/PanelState.h"

#include <QWidget>

#include <vector>

namespace quorlen {

class TabButton;

// The four tab buttons at the end of the header, followed by the panel's more button.
class TabBar final : public QWidget {
    Q_OBJECT

public:
    TabBar(PanelState& state, bool clipboardDot, QWidget* parent = nullptr);

    void setClipboardDot(bool dot);
    TabButton* button(PanelState::Tab tab) const;

private:
    std::vector<TabButton*> m_buttons;
};

}  // namespace quorlen
