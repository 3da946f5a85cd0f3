#pragma once

#include "Panel/Palette.h"

#include <QString>
#include <QWidget>

namespace quorlen {

// A symbol drawn in a square box in one of the palette's colours: the panel's vector symbol
// when it has one by that name, else a stroke of the settings rows' own, else a close
// typographic sign.
class SymbolMark final : public QWidget {
    Q_OBJECT
public:
    SymbolMark(const QString& symbol, double points, Palette::Name colour,
               QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }
    void setColour(Palette::Name colour);
    QSize sizeHint() const override;
    // The sign drawn for a symbol the vector set lacks.
    static QString sign(const QString& symbol);
    // Draws the symbol into the box.
    static void draw(QPainter& painter, const QString& symbol, const QRectF& box,
                     const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    double m_points;
    Palette::Name m_colour;
};

}  // namespace quorlen
