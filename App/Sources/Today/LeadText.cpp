/*
 * Makes plain-text labels and colours them through the palette's `WindowText` role, leaving the
 * other roles alone. The colour is resolved once per `tint` call.
 */
#include "Today/LeadText.h"

#include "Panel/ChromeLook.h"
#include "Panel/Typeface.h"

#include <QLabel>

namespace quorlen::LeadText {

QLabel* label(const QString& text, double points, QFont::Weight weight, Palette::Name colour,
              QWidget* parent)
{
    auto* made = new QLabel(parent);
    made->setTextFormat(Qt::PlainText);
    made->setText(text);
    made->setFont(Typeface::sized(points, weight));
    // Clicks pass through to the widget underneath, as if the label were not there.
    made->setAttribute(Qt::WA_TransparentForMouseEvents);
    tint(*made, colour);
    return made;
}

void tint(QLabel& label, Palette::Name colour)
{
    QPalette colours = label.palette();
    colours.setColor(QPalette::WindowText, chromeColor(label, colour));
    label.setPalette(colours);
}

}  // namespace quorlen::LeadText
