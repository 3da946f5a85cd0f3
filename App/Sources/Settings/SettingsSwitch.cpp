/*
 * Draws a checkable button as wrapped text on the left and a switch on the right, and presents it
 * to assistive technologies as a check box. The geometry starts from a width: textWidth() leaves
 * room for the switch, labelRect() and captionRect() wrap the text in what remains, and
 * heightForWidth() and paintEvent() both build on those rectangles. Checked state, clicks and keys
 * are left to QAbstractButton; the class itself holds just the caption and whether the label is
 * hidden.
 */
#include "Settings/SettingsSwitch.h"

#include "Panel/ChromeLook.h"
#include "Settings/SettingsType.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QPainterPath>

#include <climits>
#include <mutex>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

constexpr int captionGap = 2;

// What assistive technologies see: a check box named by the label, described by the caption,
// whose one action flips it.
class SwitchAccessible final : public QAccessibleWidget {
public:
    explicit SwitchAccessible(SettingsSwitch* button)
        : QAccessibleWidget(button, QAccessible::CheckBox)
    {
    }

    // A name or description set explicitly on the widget wins, through the base class; the label
    // and caption only fill in when it is empty.
    QString text(QAccessible::Text kind) const override
    {
        const auto* button = static_cast<const SettingsSwitch*>(widget());
        if (kind == QAccessible::Name && button->accessibleName().isEmpty()) return button->text();
        if (kind == QAccessible::Description && button->accessibleDescription().isEmpty())
            return button->caption().value_or(QString());
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const auto* button = static_cast<const SettingsSwitch*>(widget());
        // The base class knows nothing of checking, so both flags are added here.
        state.checkable = true;
        state.checked = button->isChecked();
        return state;
    }

    QStringList actionNames() const override { return {toggleAction(), pressAction()}; }

    // Both action names lead to click(), which emits the usual button signals and does nothing
    // while the switch is disabled.
    void doAction(const QString& name) override
    {
        if (name == toggleAction() || name == pressAction())
            static_cast<SettingsSwitch*>(widget())->click();
    }
};

// Qt offers objects of all kinds to an installed factory, so the class name is checked before the
// cast; null lets Qt go on to other factories.
QAccessibleInterface* switchInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String(SettingsSwitch::staticMetaObject.className()) &&
        object->isWidgetType())
        return new SwitchAccessible(static_cast<SettingsSwitch*>(object));
    return nullptr;
}

}  // namespace

SettingsSwitch::SettingsSwitch(const QString& label, std::optional<QString> caption,
                               QWidget* parent)
    : QAbstractButton(parent), m_caption(std::move(caption))
{
    // The factory serves the whole process, so the first switch installs it and later ones must
    // not add it again.
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(switchInterface); });
    setText(label);
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setObjectName(label);
}

void SettingsSwitch::setCaption(std::optional<QString> caption)
{
    if (caption == m_caption) return;
    m_caption = std::move(caption);
    updateGeometry();
    update();
}

void SettingsSwitch::setLabelHidden(bool hidden)
{
    if (hidden == m_labelHidden) return;
    m_labelHidden = hidden;
    setSizePolicy(hidden ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Preferred);
    updateGeometry();
    update();
}

QSize SettingsSwitch::switchSize() const
{
    return {int(SettingsType::settings(34)), int(SettingsType::settings(20))};
}

int SettingsSwitch::textWidth(int width) const
{
    // At a base of 13 a row of 300 leaves 300 − 34 − 12 = 254 for text. The floor of 1 keeps the
    // wrapping rectangle valid in a row narrower than the switch.
    return std::max(1, width - switchSize().width() - int(SettingsType::settings(12)));
}

QFont SettingsSwitch::captionFont() const
{
    QFont small = font();
    small.setPointSizeF(SettingsType::settings(12));
    return small;
}

QRect SettingsSwitch::labelRect(int width) const
{
    // The practically endless height lets the text wrap to as many lines as it needs. Only the
    // measured height is used; the full text width is kept so that drawing wraps at the same
    // places.
    const QRect wrapped = fontMetrics().boundingRect(QRect(0, 0, textWidth(width), INT_MAX),
                                                     Qt::TextWordWrap, text());
    return {0, 0, textWidth(width), wrapped.height()};
}

QRect SettingsSwitch::captionRect(int width) const
{
    if (!m_caption) return {};
    const QRect wrapped =
        QFontMetrics(captionFont())
            .boundingRect(QRect(0, 0, textWidth(width), INT_MAX), Qt::TextWordWrap, *m_caption);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a label 16 high ends at
    // row 15, and the caption starts at 15 + 1 + 2 = 18.
    return {0, labelRect(width).bottom() + 1 + captionGap, textWidth(width), wrapped.height()};
}

int SettingsSwitch::heightForWidth(int width) const
{
    if (m_labelHidden) return switchSize().height();
    const int text = m_caption ? captionRect(width).bottom() + 1 : labelRect(width).height();
    return std::max(switchSize().height(), text);
}

QSize SettingsSwitch::sizeHint() const
{
    if (m_labelHidden) return switchSize();
    // The extra 1 is slack so the label stays on one line: an advance of 100 gives 147, of which
    // textWidth() returns 101. A caption longer than the label doesn't widen the hint; it wraps.
    const int width = fontMetrics().horizontalAdvance(text()) + switchSize().width() +
                      int(SettingsType::settings(12)) + 1;
    return {width, heightForWidth(width)};
}

QSize SettingsSwitch::minimumSizeHint() const
{
    if (m_labelHidden) return switchSize();
    // The layout asks the height for the width it gives; the least height is that of the
    // unwrapped label.
    return {switchSize().width() + int(SettingsType::settings(12)) + 40,
            heightForWidth(sizeHint().width())};
}

QRect SettingsSwitch::switchRect() const
{
    const QSize size = switchSize();
    // Level with the label's first line when a caption follows it, else centred.
    const int line = std::max(size.height(), fontMetrics().height());
    // With a caption, a switch 20 high beside a font 26 high starts at (26 − 20) / 2 = 3. Without
    // one, in a row 40 high, it starts at (40 − 20) / 2 = 10.
    const int top =
        m_caption && !m_labelHidden ? (line - size.height()) / 2 : (height() - size.height()) / 2;
    return {width() - size.width(), top, size.width(), size.height()};
}

bool SettingsSwitch::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

void SettingsSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(0.45);

    const int line = std::max(switchSize().height(), fontMetrics().height());
    const QRect label = m_labelHidden ? QRect() : labelRect(width());
    const int labelTop = m_caption ? 0 : (height() - label.height()) / 2;
    painter.setPen(palette().color(QPalette::WindowText));
    if (!m_labelHidden)
        painter.drawText(
            label.translated(0, m_caption ? (line - fontMetrics().height()) / 2 : labelTop),
            Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text());
    if (m_caption && !m_labelHidden) {
        painter.setFont(captionFont());
        painter.setPen(chromeColor(*this, Palette::Name::dim));
        // fontMetrics() is still that of the widget's own font, not the caption font just set on
        // the painter, so the caption moves down by the same amount as the label and the gap
        // between them holds.
        painter.drawText(captionRect(width()).translated(0, (line - fontMetrics().height()) / 2),
                         Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, *m_caption);
    }

    const QRectF track = switchRect();
    const double radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? chromeColor(*this, Palette::Name::sage)
                                 : chromeColor(*this, Palette::Name::faint));
    painter.drawRoundedRect(track, radius, radius);
    const double inset = 2;
    const double knob = track.height() - 2 * inset;
    // QRectF::right() is left plus width, with no − 1 as in QRect. For a track of 34 by 20 at x
    // 266 the knob is 16 wide and sits at 268 when off, and at 300 − 2 − 16 = 282 when on.
    const double x = isChecked() ? track.right() - inset - knob : track.left() + inset;
    painter.setBrush(QColor(Qt::white));
    painter.drawEllipse(QRectF(x, track.top() + inset, knob, knob));
    if (hasFocus()) {
        QColor ring = chromeColor(*this, Palette::Name::sage);
        ring.setAlphaF(0.6f);
        painter.setPen(QPen(ring, 2));
        painter.setBrush(Qt::NoBrush);
        // The radius grows by the same 2 as the rectangle, so the ring's curve runs parallel to
        // the track's.
        painter.drawRoundedRect(track.adjusted(-2, -2, 2, 2), radius + 2, radius + 2);
    }
}

}  // namespace quorlen
