/*
 * Lays out a status text and a flat menu button in one row. The constructor builds both widgets
 * once, with the button hidden; set() then replaces the text, recolours when the look has changed,
 * and shows the button with fresh actions when the status carries a menu title.
 */
#include "Clipboard/TriageStatusLine.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/Typeface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace quorlen {

TriageStatusLine::TriageStatusLine(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Metrics::scaled(6));
    m_text = new QLabel(this);
    m_text->setObjectName(u"triageStatus"_s);
    m_text->setFont(Typeface::sized(11));
    m_text->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_text, 0, Qt::AlignVCenter);

    m_menu = new QToolButton(this);
    m_menu->setObjectName(u"triageFileUnder"_s);
    m_menu->setPopupMode(QToolButton::InstantPopup);
    m_menu->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_menu->setAutoRaise(true);
    m_menu->setFocusPolicy(Qt::StrongFocus);
    m_menu->setFont(Typeface::sized(11));
    m_menu->setToolTip(TriageCardText::menuHelp);
    m_menu->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The button owns this menu and keeps it for good; set() only swaps its actions.
    m_menu->setMenu(new QMenu(m_menu));
    m_menu->hide();
    row->addWidget(m_menu, 0, Qt::AlignVCenter);
    row->addStretch(1);
}

void TriageStatusLine::set(const TriageCardText::Status& status, std::vector<Place> places,
                           Look look)
{
    m_text->setText(status.text);
    // m_look starts empty, so the first call applies the colours; later calls with the same look
    // skip the palette and style sheet work.
    if (m_look != look) {
        m_look = look;
        QPalette faint = m_text->palette();
        faint.setColor(QPalette::WindowText, Palette::faint(look));
        m_text->setPalette(faint);
        // A plain button in the accent, without the arrow a pull-down draws.
        m_menu->setStyleSheet(
            u"QToolButton { border: none; padding: 0px; color: %1; }"
            u"QToolButton::menu-indicator { image: none; width: 0px; }"_s.arg(
                Palette::sage(look).name()));
    }
    m_menu->setVisible(bool(status.menu));
    // The earlier actions stay in the menu here; the button is hidden, and the next status with a
    // menu clears them.
    if (!status.menu) return;
    m_menu->setText(*status.menu);
    m_menu->setAccessibleName(*status.menu);
    QMenu* menu = m_menu->menu();
    // clear() deletes the actions the menu owns, and their connections go with them, so callbacks
    // from an earlier call can't run.
    menu->clear();
    for (Place& place : places) {
        QAction* item = menu->addAction(place.name);
        connect(item, &QAction::triggered, this, [file = std::move(place.file)] {
            if (file) file();
        });
    }
}

}  // namespace quorlen
