/*
 * Draws a flat text button whose colour alone tells its state, and sizes it from its font and
 * text. A change of state or hover leaves the size as it is, so it asks for a repaint and no new
 * layout.
 */
#include "Cards/YearButton.h"

#include "Panel/Palette.h"
#include "Settings/SettingsType.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorlen {

YearButton::YearButton(const QString& year, const std::optional<QString>& help, bool current,
                       QWidget* parent)
    : Clickable(parent, Form::view), m_current(current)
{
    setObjectName(u"yearButton"_s);
    setText(year);
    // Without help the tooltip is made from the label: "2023" gives "Jump to 2023".
    setToolTip(help.value_or(u"Jump to "_s + year));
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(SettingsType::scaled(12));
    setFont(font);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void YearButton::setCurrent(bool current)
{
    if (m_current == current) return;
    m_current = current;
    update();
}

QSize YearButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // A text 30.2 wide gives 31 + 8 = 39; one 10 wide gives 18 and is raised to the least width of
    // 24.
    return {std::max(24, int(std::ceil(metrics.horizontalAdvance(text()))) + 8),
            std::max(24, int(std::ceil(metrics.height())))};
}

void YearButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Look look = Look::of(palette(), false);
    painter.setFont(font());
    painter.setPen(m_current || hovering() ? Palette::text(look) : Palette::dim(look));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

}  // namespace quorlen
