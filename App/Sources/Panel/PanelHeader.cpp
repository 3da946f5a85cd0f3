/*
 * Lays out the panel's top row and keeps it in step with the shared state. The constructor builds
 * the fixed widgets once and connects the state's signals; later the window buttons are updated in
 * place, while the back button is made anew or removed as the back target changes. Clicks go the
 * other way, as calls on the state, which must therefore stay alive while the header is in use.
 */
#include "Panel/PanelHeader.h"

#include "Panel/BackButton.h"
#include "Panel/Metrics.h"
#include "Panel/PanelDragSpace.h"
#include "Panel/ScopeTitle.h"
#include "Panel/TabBar.h"
#include "Panel/WindowButtons.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

PanelHeader::PanelHeader(PanelState& state, bool clipboardDot, PanelPages::Page picker,
                         QWidget* parent)
    : QWidget(parent), m_state(state)
{
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(Metrics::scaled(4), 0, 0, 0);
    m_row->setSpacing(Metrics::itemGap());
    m_lights =
        new WindowButtons([&state] { state.hide(); },
                          [&state](bool fullHeight) { state.floatOrDock(fullHeight); }, this);
    m_lights->update(state.floating(), state.docks());
    m_row->addWidget(m_lights);
    m_title = new ScopeTitle(state, std::move(picker), this);
    m_row->addWidget(m_title, 1);
    auto* gap = new PanelDragSpace(this);
    gap->setMinimumWidth(8);
    gap->setMaximumHeight(28);
    gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_row->addWidget(gap, 0);
    m_tabs = new TabBar(state, clipboardDot, this);
    m_row->addWidget(m_tabs);

    const auto lights = [this] { m_lights->update(m_state.floating(), m_state.docks()); };
    connect(&state, &PanelState::floatingChanged, this, lights);
    connect(&state, &PanelState::docksChanged, this, lights);
    // backScope() reads these fields, directly or through the scope title.
    for (auto signal : {&PanelState::tabChanged, &PanelState::pickedChanged,
                        &PanelState::legacyPickChanged, &PanelState::focusDetailChanged,
                        &PanelState::postsDetailChanged, &PanelState::serverReturnChanged})
        connect(&state, signal, this, &PanelHeader::refreshBack);
    refreshBack();
}

QString PanelHeader::backLabel(const QString& title)
{
    // "All sites" belongs to the Posts tab and comes out as "All posts", while a folder name is
    // returned as it is.
    const std::optional<PanelState::Tab> tab = PanelState::allsTab(title);
    if (!tab) return title;
    switch (*tab) {
        case PanelState::Tab::today:
            return u"All today"_s;
        case PanelState::Tab::tasks:
            return u"All tasks"_s;
        case PanelState::Tab::posts:
            return u"All posts"_s;
        case PanelState::Tab::clipboard:
            return u"All copies"_s;
    }
    return title;
}

void PanelHeader::setClipboardDot(bool dot)
{
    m_tabs->setClipboardDot(dot);
}

void PanelHeader::refreshBack()
{
    const std::optional<QString> back = m_state.backScope();
    const std::optional<QString> label = back ? std::optional(backLabel(*back)) : std::nullopt;
    // An unchanged label keeps the present button, since its click asks the state afresh where to
    // go.
    if (m_back && label && m_back->to() == *label) return;
    if (m_back) {
        m_row->removeWidget(m_back);
        m_back->hide();
        // goBack() runs from this button's own callback and can lead here through a signal, so the
        // button must not be deleted until control is back in the event loop.
        m_back->deleteLater();
        m_back = nullptr;
    }
    if (!label) return;
    m_back = new BackButton(
        *label, [this] { m_state.goBack(); }, this);
    // Index 1 is right after the window buttons and before the title.
    m_row->insertWidget(1, m_back);
    m_back->show();
}

}  // namespace quorlen
