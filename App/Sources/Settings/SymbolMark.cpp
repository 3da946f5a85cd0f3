#include "Settings/SymbolMark.h"

#include "Panel/ChromeLook.h"
#include "Panel/Symbols.h"
#include "Settings/SettingsType.h"

#include <QHash>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace quorlen {

SymbolMark::SymbolMark(const QString& symbol, double points, Palette::Name colour, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_points(points), m_colour(colour)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolMark::setColour(Palette::Name colour)
{
    m_colour = colour;
    update();
}

QSize SymbolMark::sizeHint() const
{
    const int side = int(SettingsType::settings(m_points));
    return {side, side};
}

QString SymbolMark::sign(const QString& symbol)
{
    static const QHash<QString, QString> signs = {
        {u"pencil"_s, u"\u270E"_s},        {u"eye.slash"_s, u"\u2298"_s},
        {u"chevron.right"_s, u"\u203A"_s}, {u"minus"_s, u"\u2212"_s},
        {u"globe"_s, u"\u25CD"_s},         {u"arrow.triangle.branch"_s, u"\u2442"_s},
        {u"shippingbox"_s, u"\u25A3"_s},   {u"folder.fill"_s, u"\u25A0"_s},
    };
    return signs.value(symbol, u"\u2022"_s);
}

void SymbolMark::draw(QPainter& painter, const QString& symbol, const QRectF& box,
                      const QColor& colour)
{
    const QString name = symbol == u"folder.fill"_s ? u"folder"_s : symbol;
    if (Symbols::known(name)) {
        Symbols::draw(painter, name, box, colour);
        return;
    }
    QFont font = painter.font();
    font.setPointSizeF(box.height() * 0.8);
    painter.save();
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, sign(symbol));
    painter.restore();
}

void SymbolMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    draw(painter, m_symbol, box.adjusted(side * 0.1, side * 0.1, -side * 0.1, -side * 0.1),
         chromeColor(*this, m_colour));
}

}  // namespace quorlen
