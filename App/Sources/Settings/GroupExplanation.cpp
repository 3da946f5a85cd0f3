/*
 * Sets up a label that takes its text literally, so markup characters appear as typed, and resets
 * capitalization so an inherited font cannot change the letters' case.
 */
#include "Settings/GroupExplanation.h"

#include "Settings/SettingsStyle.h"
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
    SettingsStyle::setLevel(*this, SettingsStyle::Level::secondary);
}

}  // namespace quorlen
