/*
 * Shows a title as a one-line link and runs its action on a click. The constructor sets the font,
 * and the size hint, the text and the underline are all measured from it, so they must go on using
 * the same one.
 */
#include "Cards/LinkButton.h"

#include "Panel/ChromeLook.h"
#include "Panel/Typeface.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorlen {

LinkButton::LinkButton(const QString& title, const QString& help, bool mono,
                       std::function<void()> action, QWidget* parent)
    : Clickable(parent), m_action(std::move(action))
{
    setText(title);
    setToolTip(help);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    if (mono) {
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // The family is the system's fixed-width one, but the size comes from the panel's own type
        // scale.
        font.setPointSizeF(Typeface::sized(11).pointSizeF());
        setFont(font);
    } else {
        setFont(Typeface::sized(12, QFont::Medium));
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action) m_action();
    });
}

QSize LinkButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Rounded up with one to spare, so that fractions never cut the last letter: 80.3 asks for 82.
    return QSize(int(std::ceil(metrics.horizontalAdvance(text()))) + 1,
                 int(std::ceil(metrics.height())));
}

void LinkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font());
    const QColor sage = chromeColor(*this, Palette::Name::sage);
    painter.setPen(sage);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
    if (!underlined()) return;
    QColor line = sage;
    line.setAlphaF(0.5f);
    const QFontMetricsF metrics(font());
    // The text is centred vertically, so the line is found from its top, down to the baseline and
    // on to the underline. With height 20, text height 16, ascent 12 and offset 1 it is 2 + 12 + 1
    // = 15.
    const qreal y = (height() - metrics.height()) / 2 + metrics.ascent() + metrics.underlinePos();
    painter.setPen(QPen(line, 1));
    painter.drawLine(QPointF(0, y), QPointF(metrics.horizontalAdvance(text()), y));
}

}  // namespace quorlen
