/*
 * Sets up a fixed caption in a small, bold, letter-spaced leaf tint.
 */
#include "Today/FocusLabel.h"

#include "Panel/Typeface.h"
#include "Today/LeadText.h"

namespace quorlen {

FocusLabel::FocusLabel(QWidget* parent) : QLabel(QStringLiteral("FOCUS"), parent)
{
    QFont font = Typeface::sized(11, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    setFont(font);
    setTextFormat(Qt::PlainText);
    // Clicks on the caption pass through to the widget it lies on.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QString());
    setAccessibleDescription(QString());
    LeadText::tint(*this, Palette::Name::leaf);
}

}  // namespace quorlen
