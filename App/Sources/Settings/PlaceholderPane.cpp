#include "Settings/PlaceholderPane.h"

#include "Panel/ChromeLook.h"
#include "Settings/PaneCard.h"
#include "Settings/SettingsType.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

PlaceholderPane::PlaceholderPane(SettingsTab tab, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"placeholder-"_s + SettingsTabs::rawValue(tab));
    auto* column = new QVBoxLayout(this);
    const int side = int(SettingsType::settings(20));
    column->setContentsMargins(side, int(SettingsType::settings(12)), side, side);
    column->setSpacing(int(SettingsType::settings(14)));
    column->addWidget(new PaneCard(tab, std::nullopt, std::nullopt, this));
    auto* note = new QLabel(u"These settings are not in this version of Quorlen yet."_s, this);
    note->setWordWrap(true);
    QPalette colours = note->palette();
    colours.setColor(QPalette::WindowText, chromeColor(*this, Palette::Name::dim));
    note->setPalette(colours);
    column->addWidget(note);
    column->addStretch(1);
}

}  // namespace quorlen
