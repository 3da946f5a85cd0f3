/*
 * A small square button that shows one glyph, runs its action on a click and brightens under the
 * pointer; openArrow() makes the ready-made variant for opening a path.
 */
#include "Rows/HeadingGlyph.h"

#include "Panel/Palette.h"
#include "Panel/Typeface.h"

#include <QPainter>

namespace quorlen {

HeadingGlyph::HeadingGlyph(const QString& glyph, const QString& help, std::function<void()> action,
                           QWidget* parent)
    : Clickable(parent)
{
    setText(glyph);
    setToolTip(help);
    setAccessibleName(help);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(kSide, kSide);
    setFont(Typeface::sized(13));
    // The connection owns the action, so it lives as long as the button, and an empty one makes
    // the click do nothing.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

HeadingGlyph* HeadingGlyph::openArrow(const QString& path, std::function<void()> open,
                                      QWidget* parent)
{
    // A path of "notes" gives "Open notes" as both tooltip and accessible name, since the arrow
    // alone says little to a screen reader.
    auto* arrow = new HeadingGlyph(QStringLiteral("\u2192"), QStringLiteral("Open ") + path,
                                   std::move(open), parent);
    arrow->setObjectName(QStringLiteral("openArrow"));
    return arrow;
}

void HeadingGlyph::paintEvent(QPaintEvent*)
{
    const Look look = Look::of(palette(), false);
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font());
    painter.setPen(hovering() ? Palette::text(look) : Palette::dim(look));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace quorlen
