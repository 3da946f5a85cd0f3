/*
 * Sizes, paints and activates a chip that either runs an action or opens a menu. The constructor
 * settles which: with a menu factory, a click ends in a freshly built popup, otherwise in the
 * action. The on state is changed only from outside through `setOn`; a click doesn't flip it here.
 * `sizeHint` and `paintEvent` add up the same insets, title width and chevron from the helpers
 * below, so a length changed in one has to change in the other.
 */
#include "Clipboard/Chip.h"

#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/PopupMenu.h"
#include "Panel/Symbols.h"
#include "Panel/Typeface.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace quorlen {

namespace {

// The chevron's frame is a fixed mark, not a length of the type scale.
constexpr qreal kChevron = 12;
constexpr qreal kTint = 0.14;

int leading()
{
    return Metrics::scaled(8);
}

// The inset on the right is smaller when a chevron ends the chip than when the title does.
int trailing(bool menu)
{
    return Metrics::scaled(menu ? 5 : 8);
}

int vertical()
{
    return Metrics::scaled(4);
}

int chevronGap()
{
    return Metrics::scaled(3);
}

}  // namespace

Chip::Chip(QString title, bool on, Menu menu, std::function<void()> action, QWidget* parent)
    : Clickable(parent),
      m_title(std::move(title)),
      m_on(on),
      m_menu(std::move(menu)),
      m_action(std::move(action))
{
    setObjectName(QStringLiteral("chip"));
    // Named, not given the button's text, which would take "&" for a shortcut mark ("Q&A").
    setAccessibleName(m_title);
    setFont(Typeface::sized(12, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (m_menu) {
        setAccessibleRole(QAccessible::ButtonMenu);
        // A menu opens as the button goes down, as menus do.
        setActsOnPress(true);
    }
    connect(this, &QAbstractButton::clicked, this, &Chip::activated);
}

void Chip::setOn(bool on)
{
    // An unchanged value stops here, so callers may set the state freely without a repaint or a
    // repeated announcement to assistive tools.
    if (on == m_on) return;
    m_on = on;
    // A repaint is enough: the on state has no part in `sizeHint`, so the layout around the chip
    // stays valid.
    update();
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        // The event marks which flag changed, not its new value; that is read back through
        // `describeState`, so `m_on` must already be set.
        changed.selected = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

Palette::Name Chip::tone() const
{
    // On wins over hover, so a chip that is on keeps its colour under the pointer.
    if (m_on) return Palette::Name::sage;
    return hovering() ? Palette::Name::text : Palette::Name::faint;
}

QMenu* Chip::shownMenu() const
{
    return m_shown.data();
}

void Chip::activated()
{
    if (!m_menu) {
        if (m_action) m_action();
        return;
    }
    // The factory runs at each opening, so the menu reflects the state of that moment. The point
    // is the chip's bottom left corner, lowered by the gap, in screen coordinates.
    QMenu* shown = PopupMenu::show(m_menu(), mapToGlobal(QPoint(0, height() + menuGap)));
    if (!shown) return;
    // The chip only watches the menu: the guarded pointer turns null once the menu is destroyed.
    m_shown = shown;
    // The pointer is over the menu now, not the chip.
    connect(shown, &QMenu::aboutToHide, this, [this] { endHover(); });
}

QSize Chip::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Rounded up so that a fractional advance doesn't cut the last letter. With unscaled insets, a
    // title 30.2 wide counts as 31: a plain chip is 8 + 31 + 8 = 47 wide, a menu chip 8 + 31 + 3 +
    // 12 + 5 = 59.
    const qreal title = std::ceil(metrics.horizontalAdvance(m_title));
    const qreal mark = m_menu ? chevronGap() + kChevron : 0;
    const qreal line = std::max(std::ceil(metrics.height()), m_menu ? kChevron : 0);
    return QSize(int(leading() + title + mark + trailing(bool(m_menu))),
                 int(line + 2 * vertical()));
}

void Chip::describeState(QAccessible::State& state) const
{
    state.selectable = true;
    state.selected = m_on;
}

void Chip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Look look = chromeLook(*this);
    const qreal radius = Metrics::chipRadius();
    if (m_on) {
        QColor fill = Palette::sage(look);
        // Multiplied rather than set, so any transparency the palette colour already has is kept.
        fill.setAlphaF(float(kTint * fill.alphaF()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
    } else {
        // A one-point border inside the chip's rectangle.
        painter.setPen(QPen(Palette::overlay(look), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
    const QColor colour = Palette::color(tone(), look);
    const QFontMetricsF metrics(font());
    const qreal title = std::ceil(metrics.horizontalAdvance(m_title));
    painter.setPen(colour);
    painter.setFont(font());
    painter.drawText(QRectF(leading(), 0, title, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     m_title);
    if (!m_menu) return;
    const QRectF box(leading() + title + chevronGap(), (height() - kChevron) / 2, kChevron,
                     kChevron);
    QPen stroke(colour, 1.6);
    stroke.setCapStyle(Qt::RoundCap);
    stroke.setJoinStyle(Qt::RoundJoin);
    painter.setPen(stroke);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(Symbols::chevron(box));
}

}  // namespace quorlen
