/*
 * Shows a small outlined button whose look and wording depend on whether its note has content. One
 * test, present(), decides the tooltip, the accessible name and the paint, so they can't disagree.
 * The note is set at construction and has no setter, so a changed note needs a new button.
 */
#include "Clipboard/TriagePencil.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Settings/SymbolMark.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace quorlen {

TriagePencil::TriagePencil(const QString& note, std::function<void()> open, QWidget* parent)
    : Clickable(parent), m_note(note)
{
    setToolTip(help(note));
    setAccessibleName(spoken(note));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [open = std::move(open)] {
        if (open) open();
    });
}

bool TriagePencil::present(const QString& note)
{
    // An empty note has no character to match and counts as absent; a line break alone would count
    // as content.
    return std::ranges::any_of(note, [](QChar c) { return c != u' ' && c != u'\t'; });
}

QString TriagePencil::help(const QString& note)
{
    return present(note) ? note : u"Add a note"_s;
}

QString TriagePencil::spoken(const QString& note)
{
    return present(note) ? u"Note: "_s + note : u"Add a note"_s;
}

QSize TriagePencil::sizeHint() const
{
    // The symbol keeps 13 points whatever the body size.
    return {std::max(36, 13 + 20), std::max(24, 13 + 8)};
}

void TriagePencil::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Look look = chromeLook(*this);
    const bool noted = present(m_note);
    // Moves the edge in by half the pen's width, so the outline isn't clipped at the widget's
    // border.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, Metrics::chipRadius(), Metrics::chipRadius());
    if (noted) {
        QColor fill = Palette::text(look);
        // Scales the alpha the colour already has: 1.0 becomes 0.08, and 0.5 becomes 0.04.
        fill.setAlphaF(float(fill.alphaF() * 0.08));
        painter.fillPath(shape, fill);
    }
    painter.strokePath(shape, QPen(Palette::overlay(look), 1));
    const QColor colour = noted || hovering() ? Palette::text(look) : Palette::dim(look);
    // 6.5 is half of 13, which centres the symbol in the box.
    const QRectF mark(box.center().x() - 6.5, box.center().y() - 6.5, 13, 13);
    SymbolMark::draw(painter, u"pencil"_s, mark, colour);
}

}  // namespace quorlen
