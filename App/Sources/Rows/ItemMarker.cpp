/*
 * Derives the mark's fill, border, glyph, size and wording on demand from the item's kind, done
 * flag and optional test state. The constructor and the setters that can affect clicks or wording
 * end in refresh(), which brings the widget's attributes into line; the refusal flag only needs a
 * repaint. paintEvent() asks for each colour and shape afresh, so none is cached. A click runs the
 * host's function and leaves the state alone until setState() is called.
 */
#include "Rows/ItemMarker.h"

#include "Panel/Palette.h"
#include "Panel/PlatformWording.h"
#include "Rows/Glyphs.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quorlen {

ItemMarker::ItemMarker(ItemKind kind, bool done, std::optional<TestState> test,
                       std::function<void()> onToggle, QWidget* parent)
    : Clickable(parent, Form::view),
      m_kind(kind),
      m_done(done),
      m_test(test),
      m_onToggle(std::move(onToggle))
{
    setObjectName(QStringLiteral("itemMarker"));
    setFixedSize(sizeHint());
    // Each press of a double click is a click of its own, as on any button.
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Checked again at the click, since the mouse attribute does not hold back a click made
        // from code, and calling an empty std::function would throw.
        if (takesClicks()) m_onToggle();
    });
    refresh();
}

void ItemMarker::setState(ItemKind kind, bool done, std::optional<TestState> test)
{
    m_kind = kind;
    m_done = done;
    m_test = test;
    refresh();
}

void ItemMarker::setOnToggle(std::function<void()> onToggle)
{
    m_onToggle = std::move(onToggle);
    refresh();
}

void ItemMarker::setRefused(bool refused)
{
    if (m_refused == refused) return;
    m_refused = refused;
    update();
}

void ItemMarker::setSubject(const QString& subject)
{
    m_subject = subject;
    refresh();
}

void ItemMarker::refresh()
{
    // A picture-only marker and an open idea let clicks through to the row, and Tab passes it.
    setAttribute(Qt::WA_TransparentForMouseEvents, !takesClicks());
    setFocusPolicy(takesClicks() ? Qt::TabFocus : Qt::NoFocus);
    // Asking for an action alone is enough here, because helpText() itself returns nothing for an
    // open idea.
    setToolTip(m_onToggle ? helpText(m_kind, m_done, m_test) : QString());
    QString label = takesClicks() ? accessibleLabel(m_kind, m_done, m_test) : QString();
    if (!label.isEmpty() && !m_subject.isEmpty()) label += u' ' + m_subject;
    setAccessibleName(label);
    setCursor(takesClicks() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

QColor ItemMarker::fill(Look look) const
{
    // A failed test wins over the done flag, here as in border() and glyph().
    if (failed()) return Palette::terracotta(look);
    if (m_done) return Palette::moss(look);
    return Qt::transparent;
}

QColor ItemMarker::border(Look look) const
{
    // The order decides: an open idea stays sage even when refused, and a refusal shows over the
    // moss of a done item.
    if (openIdea()) return Palette::sage(look);
    if (m_refused || failed()) return Palette::terracotta(look);
    if (m_done || hovering()) return Palette::moss(look);
    return Palette::faint(look);
}

ItemMarker::Glyph ItemMarker::glyph() const
{
    if (failed()) return Glyph::xmark;
    if (m_done) return Glyph::checkmark;
    return Glyph::none;
}

QRectF ItemMarker::markRect() const
{
    // The 12-point circle of an open idea and the 14-point square share one centre.
    const qreal side = markSize();
    // For the circle the inset is (14 - 12) / 2 = 1, so it starts at (6, 8.5) and the square at
    // (5, 7.5); both centre on (12, 14.5).
    const qreal inset = (kSide - side) / 2;
    return QRectF(kReach + inset, kReach + kDrop + inset, side, side);
}

QString ItemMarker::helpText(ItemKind kind, bool done, std::optional<TestState> test)
{
    if (kind == ItemKind::idea && !done) return {};
    // Each test state returns its own text, so the done flag words only an item without a test
    // state.
    if (test) {
        switch (*test) {
            case TestState::notRun:
                return QStringLiteral("Not run. Click to pass, Alt-click to fail.");
            case TestState::pass:
                return QStringLiteral("Passed. Click to fail.");
            case TestState::fail:
                return QStringLiteral("Failed. Click to pass, Alt-click to clear.");
        }
    }
    return PlatformWording::hint(done ? QStringLiteral("Reopen") : QStringLiteral("Complete"),
                                 Qt::Key_Space);
}

QString ItemMarker::accessibleLabel(ItemKind kind, bool done, std::optional<TestState> test)
{
    if (kind == ItemKind::idea && !done) return {};
    if (test) {
        switch (*test) {
            case TestState::notRun:
                return QStringLiteral("Not run");
            case TestState::pass:
                return QStringLiteral("Passed");
            case TestState::fail:
                return QStringLiteral("Failed");
        }
    }
    return done ? QStringLiteral("Reopen") : QStringLiteral("Complete");
}

QSize ItemMarker::sizeHint() const
{
    // This gives 24 by 27: the height of 26.5 is rounded up so that the drop does not cut into the
    // reach below the mark.
    return QSize(int(kSide + 2 * kReach), int(std::ceil(kSide + 2 * kReach + kDrop)));
}

void ItemMarker::paintEvent(QPaintEvent*)
{
    const Look look = Look::of(palette(), false);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF mark = markRect();
    QPainterPath shape;
    shape.addRoundedRect(mark, cornerRadius(), cornerRadius());
    painter.fillPath(shape, fill(look));
    // The border lies inside the shape.
    constexpr qreal stroke = 1.5;
    // A pen is centred on its path, so the rectangle shrinks by half the stroke, 0.75, and the
    // square's radius goes from 4 to 3.25 with it.
    const QRectF inner = mark.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    painter.setPen(QPen(border(look), stroke));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(inner, cornerRadius() - stroke / 2, cornerRadius() - stroke / 2);
    const Glyph shown = glyph();
    if (shown == Glyph::none) return;
    // The glyph is 8 points, heavy: about 7 points of strokes centred in the mark.
    const QRectF box(mark.center() - QPointF(3.5, 3.5), QSizeF(7, 7));
    painter.setPen(QPen(Palette::base(look), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(shown == Glyph::xmark ? Glyphs::xmark(box) : Glyphs::checkmark(box));
}

}  // namespace quorlen
