/*
 * Draws the snoozed tasks of one file as a single clickable line: the constructor hands the text
 * from label() to the button, sizeHint() and paintEvent() both read it back through text(), and a
 * click runs the stored callback.
 */
#include "Today/SnoozedLine.h"

#include "Panel/Typeface.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorlen {

SnoozedLine::SnoozedLine(const TaskList::Snoozed& snoozed, std::function<void()> open,
                         QWidget* parent)
    : QuietButton(label(snoozed), parent)
{
    setObjectName(u"snoozedLine"_s);
    setFont(Typeface::sized(11));
    setColours(Palette::Name::faint, Palette::Name::dim);
    setToolTip(u"Open "_s + snoozed.file.path.section(u'/', -1));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [open = std::move(open)] {
        if (open) open();
    });
}

QString SnoozedLine::label(const TaskList::Snoozed& snoozed)
{
    return snoozed.title + u" is snoozed · "_s + QString::number(snoozed.count) + u' ' +
           (snoozed.count == 1 ? u"task"_s : u"tasks"_s);
}

QSize SnoozedLine::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Sizes are rounded up, so text 120.3 wide asks for 121 and is not elided for want of a
    // fraction. The height is at least 22, and the fixed vertical policy makes a layout keep to
    // it.
    return {int(std::ceil(metrics.horizontalAdvance(text()))),
            std::max(22, int(std::ceil(metrics.height())))};
}

void SnoozedLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(Palette::color(shownColour(), Look::of(palette(), false)));
    // A long name is cut in the middle, so the count at the end stays readable.
    const QString shown = QFontMetricsF(font()).elidedText(text(), Qt::ElideMiddle, width());
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

}  // namespace quorlen
