#include "Settings/GroupExplanation.h"

#include "Panel/ChromeLook.h"
#include "Settings/SettingsType.h"

namespace quorlen {

GroupExplanation::GroupExplanation(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    QFont small = font();
    small.setPointSizeF(SettingsType::settings(12));
    small.setCapitalization(QFont::MixedCase);
    setFont(small);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, chromeColor(*this, Palette::Name::dim));
    setPalette(colours);
}

}  // namespace quorlen
