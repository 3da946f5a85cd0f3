/*
 * Shows a problem as a wrapped label whose text can be selected and whose colour is worked out
 * again when the palette changes.
 */
#include "Posts/ProblemLine.h"

#include "Panel/ChromeLook.h"
#include "Panel/Typeface.h"

#include <QEvent>

using namespace Qt::StringLiterals;

namespace quorlen {

ProblemLine::ProblemLine(const QString& text, Palette::Name tone, QWidget* parent)
    : QLabel(text, parent), m_tone(tone)
{
    setObjectName(u"problemLine"_s);
    // Markup in a message is shown as written.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setFont(Typeface::sized(12));
    setAccessibleName(text);
    recolour();
}

void ProblemLine::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) recolour();
}

void ProblemLine::recolour()
{
    const QColor colour = chromeColor(*this, m_tone);
    QPalette shown = palette();
    // Setting the palette raises another PaletteChange, which leads back here; this test ends the
    // round.
    if (shown.color(QPalette::WindowText) == colour) return;
    shown.setColor(QPalette::WindowText, colour);
    setPalette(shown);
}

}  // namespace quorlen
