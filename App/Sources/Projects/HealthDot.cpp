/*
 * Supplies the colour, the icon and the palette name for a project's health. colour() tells only
 * attention apart, so a suggestion gets moss there, while tone() gives it sage.
 */
#include "Projects/HealthDot.h"

#include "Panel/Palette.h"
#include "TaskList/TaskList.h"

#include <QIconEngine>
#include <QPainter>

namespace quorlen::HealthDot {

namespace {

// Drawn at the size asked for, so the dot stays sharp at any device pixel ratio.
class DotEngine final : public QIconEngine {
public:
    explicit DotEngine(QColor colour) : m_colour(std::move(colour)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_colour);
        // A width of 12 gives an inset of 2.5 and a dot 7 across; at 24 the inset is 5 and the dot
        // 14.
        const qreal inset = rect.width() * 2.5 / 12.0;
        painter->drawEllipse(QRectF(rect).adjusted(inset, inset, -inset, -inset));
        painter->restore();
    }
    QIconEngine* clone() const override { return new DotEngine(m_colour); }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap made(size);
        // A new pixmap's pixels are undefined, so they are cleared before the dot covers only the
        // middle.
        made.fill(Qt::transparent);
        QPainter painter(&made);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return made;
    }

private:
    QColor m_colour;
};

}  // namespace

std::optional<QColor> colour(const ProjectHealth* health, const Look& look)
{
    if (!health) return std::nullopt;
    return TaskList::tone(*health) == HealthSignal::Tone::attention ? Palette::amber(look)
                                                                    : Palette::moss(look);
}

QIcon dot(const QColor& colour)
{
    // The icon takes ownership of the engine and deletes it.
    return QIcon(new DotEngine(colour));
}

Palette::Name tone(HealthSignal::Tone tone)
{
    switch (tone) {
        case HealthSignal::Tone::healthy:
            return Palette::Name::moss;
        case HealthSignal::Tone::attention:
            return Palette::Name::amber;
        case HealthSignal::Tone::suggestion:
            return Palette::Name::sage;
    }
    // Reached only by a value that none of the cases names.
    return Palette::Name::moss;
}

}  // namespace quorlen::HealthDot
