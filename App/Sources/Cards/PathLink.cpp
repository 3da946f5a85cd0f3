/*
 * Shows a path as text that wraps to the width it is given and runs an action on a click.
 * textBox() lays the text out for a width; the height asked for and the number of underlines both
 * come from it. Measuring and painting must share the same font and flags, or the lines would not
 * fall where they were counted.
 */
#include "Cards/PathLink.h"

#include "Panel/ChromeLook.h"
#include "Panel/Typeface.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Breaking anywhere matters because a long path may have no space to break at.
constexpr int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere;

}  // namespace

PathLink::PathLink(const QString& title, const QString& help, bool mono,
                   std::function<void()> action, QWidget* parent)
    : Clickable(parent), m_action(std::move(action))
{
    setText(title);
    setToolTip(help);
    setAccessibleName(spoken(title, help));
    setCursor(Qt::PointingHandCursor);
    if (mono) {
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSizeF(Typeface::sized(11).pointSizeF());
        setFont(font);
    } else {
        setFont(Typeface::sized(12));
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action) m_action();
    });
}

QString PathLink::spoken(const QString& title, const QString& help)
{
    // Title "a.txt" with help "Show in folder" and a second line is spoken as "a.txt. Show in
    // folder".
    return title + u". "_s + help.section(u'\n', 0, 0);
}

QRectF PathLink::textBox(int width) const
{
    const QFontMetricsF metrics(font());
    // The width is kept at 1 or more and the height is practically unlimited, so only the width
    // shapes the text.
    return metrics.boundingRect(QRectF(0, 0, std::max(width, 1), 1e6), textFlags, text());
}

QSize PathLink::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // The preferred size is the whole text on one line.
    return QSize(int(std::ceil(metrics.horizontalAdvance(text()))) + 1,
                 int(std::ceil(metrics.height())));
}

QSize PathLink::minimumSizeHint() const
{
    const QFontMetricsF metrics(font());
    // Room for about four characters is enough, so a long path does not force its column wide.
    return QSize(int(std::ceil(metrics.averageCharWidth() * 4)), int(std::ceil(metrics.height())));
}

int PathLink::heightForWidth(int width) const
{
    return int(std::ceil(textBox(width).height()));
}

void PathLink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font());
    painter.setPen(chromeColor(*this, Palette::Name::text));
    painter.drawText(rect(), textFlags, text());
    if (!underlined()) return;
    // The underline is drawn under each laid-out line, in the faint colour rather than the
    // text's own, so the path stays readable.
    const QFontMetricsF metrics(font());
    painter.setPen(QPen(chromeColor(*this, Palette::Name::faint), 1));
    const qreal lineHeight = metrics.lineSpacing();
    const QRectF box = textBox(width());
    // Rounding absorbs small differences between the box and whole lines: 47.6 at a spacing of 16
    // gives 3. Empty text still counts as one line.
    const int lines = std::max(1, int(std::round(box.height() / lineHeight)));
    for (int line = 0; line < lines; ++line) {
        const qreal y = line * lineHeight + metrics.ascent() + metrics.underlinePos();
        // A single line is underlined as far as its text goes; wrapped lines are underlined over
        // the widget's width.
        const qreal right = lines == 1 ? box.width() : width();
        painter.drawLine(QPointF(0, y), QPointF(right, y));
    }
}

}  // namespace quorlen
