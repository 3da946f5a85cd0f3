#pragma once

#include "Panel/Clickable.h"
#include "Panel/PanelPages.h"
#include "Panel/PanelState.h"

namespace quorlen {

// The header's title: the scope's name, an optional suffix and a chevron. A press opens the
// project picker below it, or, while a focus detail is open, goes back; a right click shows
// the picked project's menu.
class ScopeTitle final : public Clickable {
    Q_OBJECT

public:
    ScopeTitle(PanelState& state, PanelPages::Page picker, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The tooltip for the state's view.
    static std::optional<QString> toolTipFor(const PanelState& state);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void refresh();
    void showPicker();
    QFont nameFont() const;
    QFont suffixFont() const;
    QString suffixText() const;

    PanelState& m_state;
    PanelPages::Page m_picker;
    QWidget* m_popup = nullptr;
};

}  // namespace quorlen
