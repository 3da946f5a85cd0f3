/*
 * Lays a small endless progress bar beside a dimmed label, both sized through SettingsType.
 * Everything is built in the constructor.
 */
#include "Settings/Updating.h"

#include "Panel/ChromeLook.h"
#include "Settings/SettingsType.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

using namespace Qt::StringLiterals;

namespace quorlen {

Updating::Updating(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"updating"_s);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // A busy bar with no range turns by itself; kept small, like a mini spinner.
    auto* busy = new QProgressBar(this);
    busy->setRange(0, 0);
    busy->setTextVisible(false);
    const int side = int(SettingsType::settings(12));
    // The height uses whole-number division: a side of 12 gives a bar 24 wide and 8 high, and a
    // side of 13 gives 26 by 8.
    busy->setFixedSize(side * 2, side / 2 + 2);
    busy->setAccessibleName(u"Updating"_s);
    row->addWidget(busy);
    m_label = new QLabel(u"Updating\u2026"_s, this);
    QFont small = m_label->font();
    small.setPointSizeF(SettingsType::settings(12));
    small.setWeight(QFont::Normal);
    m_label->setFont(small);
    // This palette is a copy, so the new colour counts only once setPalette hands it back.
    QPalette colours = m_label->palette();
    colours.setColor(QPalette::WindowText, chromeColor(*this, Palette::Name::dim));
    m_label->setPalette(colours);
    row->addWidget(m_label);
}

}  // namespace quorlen
