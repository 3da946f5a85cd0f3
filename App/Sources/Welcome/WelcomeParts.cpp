/*
 * Makes the small building blocks that the welcome's steps share, so that their sizes, colours and
 * spacing agree. Widgets are created under the parent passed in, which owns them; button() and
 * buttons() also place what they make in the given layout, while the other widgets are left for
 * the caller to place. A row of buttons takes two calls: buttons() makes the row, then button()
 * fills it.
 */
#include "Welcome/WelcomeParts.h"

#include "Panel/ChromeLook.h"
#include "Settings/DisplayPath.h"
#include "Settings/SettingsSwitch.h"
#include "Welcome/WelcomeLabel.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// Draws its minus in a circle in the dim colour of the current appearance.
class RemoveButton final : public QToolButton {
public:
    explicit RemoveButton(QWidget* parent) : QToolButton(parent)
    {
        // Auto raise makes QToolButton repaint when the mouse enters or leaves, which the hover
        // colour in paintEvent depends on. The raised frame itself is not seen, as paintEvent
        // replaces the base drawing.
        setAutoRaise(true);
        setFixedSize(24, 24);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor colour = chromeColor(*this, underMouse() ? Palette::Name::text : Palette::Name::dim);
        QPen pen(colour, 1.4);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // The circle's middle is 5.5 + 6.5 = 12, the centre of the fixed 24 pixel square, and the
        // minus runs 3 to each side of it. A change of the button's size has to move these numbers
        // too.
        const QRectF circle(5.5, 5.5, 13, 13);
        painter.drawEllipse(circle);
        painter.drawLine(QPointF(9, 12), QPointF(15, 12));
        // With the base drawing replaced, keyboard focus needs its own mark: a ring 2 pixels
        // outside the circle, from 3.5 to 20.5 and so still within the button.
        if (hasFocus()) {
            painter.setPen(QPen(chromeColor(*this, Palette::Name::sage), 1));
            painter.drawEllipse(circle.adjusted(-2, -2, 2, 2));
        }
    }
};

}  // namespace

QWidget* WelcomeParts::title(const QString& title, const QString& sub, QWidget* parent)
{
    auto* block = new QWidget(parent);
    block->setObjectName(u"stepTitle"_s);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* heading = new WelcomeLabel(title, {20, QFont::DemiBold, Palette::Name::text}, block);
    heading->setObjectName(u"title"_s);
    heading->setAccessibleName(title);
    auto* line = new WelcomeLabel(sub, {14, QFont::Normal, Palette::Name::dim}, block);
    line->setObjectName(u"sub"_s);
    column->addWidget(heading);
    column->addWidget(line);
    return block;
}

QWidget* WelcomeParts::note(const QString& text, QWidget* parent)
{
    return new WelcomeLabel(text, {12, QFont::Normal, Palette::Name::dim}, parent);
}

QHBoxLayout* WelcomeParts::buttons(QBoxLayout& column)
{
    column.addSpacing(4);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // The stretch comes first and takes the spare width, so buttons added later stand at the
    // right, in the order of the calls.
    row->addStretch(1);
    column.addLayout(row);
    return row;
}

QPushButton* WelcomeParts::button(QHBoxLayout& row, const QString& title, const QString& tip,
                                  QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setToolTip(tip);
    // Inside a dialog a push button is auto default unless told otherwise, and Return would press
    // it while it has the focus.
    button->setAutoDefault(false);
    row.addWidget(button);
    return button;
}

QToolButton* WelcomeParts::removeButton(const QString& accessibleName, QWidget* parent)
{
    auto* button = new RemoveButton(parent);
    button->setToolTip(u"Remove"_s);
    button->setAccessibleName(accessibleName);
    return button;
}

SettingsSwitch* WelcomeParts::switchRow(const QString& title, const std::optional<QString>& detail,
                                        QWidget* parent, QWidget** row)
{
    auto* line = new QWidget(parent);
    auto* across = new QHBoxLayout(line);
    across->setContentsMargins(0, 0, 0, 0);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new WelcomeLabel(title, {14, QFont::Normal, Palette::Name::text}, line));
    // Without a detail no second label is made, so the title alone is centred beside the switch.
    if (detail)
        texts->addWidget(new WelcomeLabel(*detail, {12, QFont::Normal, Palette::Name::dim}, line));
    across->addLayout(texts, 1);
    auto* toggle = new SettingsSwitch(title, std::nullopt, line);
    // The switch still gets the title, but its own label is hidden because the text at the left
    // already shows it.
    toggle->setLabelHidden(true);
    toggle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    across->addWidget(toggle, 0, Qt::AlignVCenter);
    // The caller gets the switch back to connect to, and the whole line through `row` if it passed
    // one; the line is what belongs in a layout.
    if (row) *row = line;
    return toggle;
}

QString WelcomeParts::path(const QString& localPath)
{
    return DisplayPath::of(localPath);
}

}  // namespace quorlen
