/*
 * Shows the panel's title as one line of name, suffix and chevron, and turns clicks on it into
 * changes of the shared PanelState. A click only flips the state's picker flag; the flag's signal
 * then opens or closes the popup, and a popup that goes away by itself writes the flag back. The
 * texts are read anew from the state for each measurement and painting, so a state change needs
 * only a refresh. The size hints and the painting share the same fixed gaps and must change
 * together.
 */
#include "Panel/ScopeTitle.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/PopupMenu.h"
#include "Panel/Symbols.h"
#include "Panel/Typeface.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

ScopeTitle::ScopeTitle(PanelState& state, PanelPages::Page picker, QWidget* parent)
    : Clickable(parent, Form::view), m_state(state), m_picker(std::move(picker))
{
    setMinimumHeight(24);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The picker opens on the press, as a menu does.
    setActsOnPress(true);
    connect(this, &QAbstractButton::clicked, this, [this] {
        endHover();
        if (m_state.focusDetail())
            m_state.closeFocusDetail();
        else
            m_state.setPickerOpen(!m_state.pickerOpen());
    });
    // The list deduces a single type, so a signal added here must have the same signature as the
    // others.
    for (auto signal :
         {&PanelState::tabChanged, &PanelState::pickedChanged, &PanelState::legacyPickChanged,
          &PanelState::focusDetailChanged, &PanelState::fileChoiceChanged,
          &PanelState::snoozedChoiceChanged, &PanelState::todayShowChanged,
          &PanelState::postsShowChanged, &PanelState::clipShowChanged,
          &PanelState::postsDetailChanged, &PanelState::filtersChanged})
        connect(&m_state, signal, this, &ScopeTitle::refresh);
    connect(&m_state, &PanelState::pickerOpenChanged, this, [this] {
        update();
        if (m_state.pickerOpen())
            showPicker();
        else if (m_popup)
            m_popup->close();
    });
    // The signals report later changes only, so the first tooltip and accessible name are set
    // here.
    refresh();
}

QFont ScopeTitle::nameFont() const
{
    return Typeface::sized(16, QFont::DemiBold);
}
QFont ScopeTitle::suffixFont() const
{
    return Typeface::sized(16);
}

// The separator is part of the text, so its width counts wherever the suffix is measured; without
// a suffix the width is 0.
QString ScopeTitle::suffixText() const
{
    const auto suffix = m_state.titleParts().suffix;
    return suffix ? u"\u00A0\u00B7\u00A0"_s + *suffix : QString();
}

std::optional<QString> ScopeTitle::toolTipFor(const PanelState& state)
{
    if (state.focusDetail()) {
        if (const auto back = state.backScope()) return u"Back to "_s + *back;
        return std::nullopt;
    }
    return u"Pick a project"_s;
}

void ScopeTitle::refresh()
{
    setToolTip(toolTipFor(m_state).value_or(QString()));
    setAccessibleName(u"Project: "_s + m_state.title());
    setAccessibleDescription(u"Picks the project"_s);
    // The size hint depends on the texts, so the layout has to ask for it again.
    updateGeometry();
    update();
}

QSize ScopeTitle::sizeHint() const
{
    const int name = QFontMetrics(nameFont()).horizontalAdvance(m_state.titleParts().name);
    const int suffix = QFontMetrics(suffixFont()).horizontalAdvance(suffixText());
    // Beyond the texts: 4 before the chevron, 12 for it and 4 at each side. A name of 100 and a
    // suffix of 30 give 154, which leaves the painting exactly 100 for the name.
    return {name + suffix + 4 + 12 + 8, std::max(24, QFontMetrics(nameFont()).height())};
}

QSize ScopeTitle::minimumSizeHint() const
{
    // The name truncates first; the suffix and the chevron always show.
    const int suffix = QFontMetrics(suffixFont()).horizontalAdvance(suffixText());
    return {suffix + 4 + 12 + 8 + 24, 24};
}

void ScopeTitle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hovering() || m_state.pickerOpen()) {
        QPainterPath back;
        back.addRoundedRect(QRectF(rect()), Metrics::buttonRadius(), Metrics::buttonRadius());
        painter.fillPath(back, chromeColor(*this, Palette::Name::overlay));
    }
    const PanelState::TitleParts parts = m_state.titleParts();
    const QString suffix = suffixText();
    const int suffixWidth = QFontMetrics(suffixFont()).horizontalAdvance(suffix);
    const int nameRoom = width() - 8 - suffixWidth - 4 - 12;
    const QString name =
        QFontMetrics(nameFont()).elidedText(parts.name, Qt::ElideRight, std::max(0, nameRoom));
    // Measured after eliding, so the suffix and the chevron follow the name as shown.
    const int nameWidth = QFontMetrics(nameFont()).horizontalAdvance(name);
    painter.setFont(nameFont());
    painter.setPen(chromeColor(*this, Palette::Name::text));
    painter.drawText(QRect(4, 0, nameWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, name);
    if (!suffix.isEmpty()) {
        painter.setFont(suffixFont());
        painter.setPen(chromeColor(*this, Palette::Name::dim));
        painter.drawText(QRect(4 + nameWidth, 0, suffixWidth + 1, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, suffix);
    }
    QPen pen(chromeColor(*this, Palette::Name::dim), 1.8);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double x = 4 + nameWidth + suffixWidth + 4;
    painter.drawPath(Symbols::chevron(QRectF(x, (height() - 12) / 2.0, 12, 12)));
}

void ScopeTitle::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepted even when no menu follows, so the right click does not go on to the parent.
    event->accept();
    if (!m_state.pick() || !m_state.pickName() || m_state.focusDetail() || !m_state.scopeMenu)
        return;
    // Today shows a picked project's page under the name the Tasks tab knows it by.
    const PanelState::Tab tab = m_state.tab();
    const QString scope =
        m_state.scope(tab == PanelState::Tab::today ? PanelState::Tab::tasks : tab);
    PopupMenu::show(m_state.scopeMenu(scope), event->globalPos());
}

void ScopeTitle::showPicker()
{
    // The pointer stays set until the popup is destroyed, so there is one picker at a time.
    if (m_popup) return;
    auto* popup = new QWidget(this, Qt::Popup);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(popup);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(PanelPages::make(m_picker, popup));
    connect(popup, &QObject::destroyed, this, [this] {
        // Cleared before the flag, whose signal would otherwise call close() on the popup being
        // destroyed.
        m_popup = nullptr;
        m_state.setPickerOpen(false);
    });
    m_popup = popup;
    popup->adjustSize();
    // A popup is placed in global coordinates: under a title 24 high, its top is 28 below the
    // title's top.
    popup->move(mapToGlobal(QPoint(0, height() + 4)));
    popup->show();
}

}  // namespace quorlen
