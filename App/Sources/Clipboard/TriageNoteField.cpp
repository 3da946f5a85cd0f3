/*
 * Runs a one-line note editor painted over a rounded fill: the base line edit is frameless with a
 * transparent base, so the fill shows through. Return and Enter don't call the callback
 * themselves; they drop the focus, and the focus-out handler calls it, so leaving by key, click or
 * Tab takes one path. Once forget() has emptied the callback, losing focus does nothing more.
 */
#include "Clipboard/TriageNoteField.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/Typeface.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace quorlen {

TriageNoteField::TriageNoteField(const QString& note, std::function<void()> left, QWidget* parent)
    : QLineEdit(note, parent), m_left(std::move(left))
{
    setFrame(false);
    setFont(Typeface::sized(13));
    setPlaceholderText(u"Note"_s);
    setTextMargins(Metrics::scaled(8), Metrics::scaled(4), Metrics::scaled(8), Metrics::scaled(4));
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    colours.setColor(QPalette::Text, chromeColor(*this, Palette::Name::text));
    colours.setColor(QPalette::PlaceholderText, chromeColor(*this, Palette::Name::faint));
    setPalette(colours);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TriageNoteField::sizeHint() const
{
    const QFontMetrics metrics(font());
    // The height follows the font but never goes under 24: an 18-pixel text line with a scaled
    // margin of 4 gives 18 + 2 * 4 = 26.
    return {Metrics::scaled(80), std::max(24, metrics.height() + 2 * Metrics::scaled(4))};
}

QSize TriageNoteField::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void TriageNoteField::paintEvent(QPaintEvent* event)
{
    {
        // The inner scope ends this painter before the base class opens its own, as a widget can
        // have only one active painter at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), Metrics::chipRadius(), Metrics::chipRadius());
        painter.fillPath(shape, chromeColor(*this, Palette::Name::overlay));
    }
    QLineEdit::paintEvent(event);
}

void TriageNoteField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        clearFocus();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TriageNoteField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Switching windows or opening a popup, such as the context menu, doesn't count as leaving the
    // field.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (m_left) m_left();
}

}  // namespace quorlen
