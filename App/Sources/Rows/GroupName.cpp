/*
 * Draws a group's name after an optional health dot, and opens the group on a click when the name
 * is a link. The constructor fixes which kind it is: a tag group hands its text to a child label,
 * while other names are painted here. Dot, name area and size hint share the same left offset, so
 * painting, child placement and layout agree.
 */
#include "Rows/GroupName.h"

#include "Panel/Metrics.h"
#include "Panel/Typeface.h"
#include "Rows/TaggedText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace quorlen {

namespace {

constexpr int kDot = 7;

}  // namespace

GroupName::GroupName(QString name, std::optional<Palette::Name> health,
                     std::function<void()> onOpen, QWidget* parent)
    : Clickable(parent, Form::view),
      m_name(std::move(name)),
      m_health(health),
      m_onOpen(std::move(onOpen))
{
    setObjectName(QStringLiteral("groupName"));
    if (isTagGroup()) {
        m_tagged = new TaggedText(this);
        m_tagged->setText(m_name);
        m_tagged->setSize(13, QFont::Normal);
        m_tagged->setLineLimit(1);
        // Never a link: the click passes to the header.
        m_tagged->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    }
    if (isLink()) {
        setToolTip(QStringLiteral("Show ") + m_name);
        setCursor(Qt::PointingHandCursor);
        setAccessibleRole(QAccessible::Link);
        // Connected only for a link, which implies that m_onOpen is set, so the call needs no
        // test.
        connect(this, &QAbstractButton::clicked, this, [this] { m_onOpen(); });
    } else {
        setAccessibleRole(QAccessible::StaticText);
        // A name that does nothing on a click is also left out of the Tab order.
        setFocusPolicy(Qt::NoFocus);
    }
    setAccessibleName(m_name);
    setAccessibleDescription(isLink() ? QStringLiteral("link") : QString());
}

QFont GroupName::nameFont() const
{
    return Typeface::sized(13, QFont::DemiBold);
}

QRect GroupName::dotRect() const
{
    if (!m_health) return {};
    // Centred with whole-number division: at a height of 20 the 7 wide dot starts at 6.
    return QRect(0, (height() - kDot) / 2, kDot, kDot);
}

QRect GroupName::nameRect() const
{
    const int left = m_health ? kDot + Metrics::itemGap() : 0;
    // A widget narrower than the dot and its gap gets an empty name area instead of a negative
    // width.
    return QRect(left, 0, std::max(0, width() - left), height());
}

QSize GroupName::sizeHint() const
{
    const int left = m_health ? kDot + Metrics::itemGap() : 0;
    if (m_tagged) {
        const QSize hint = m_tagged->sizeHint();
        return QSize(left + hint.width(), hint.height());
    }
    const QFontMetricsF metrics(nameFont());
    // Rounded up, as a width cut from 52.3 to 52 would make paintEvent shorten a name that was
    // given its full hint.
    return QSize(left + int(std::ceil(metrics.horizontalAdvance(m_name))),
                 int(std::ceil(metrics.height())));
}

void GroupName::paintEvent(QPaintEvent*)
{
    const Look look = Look::of(palette(), false);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (m_health) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::color(*m_health, look));
        painter.drawEllipse(dotRect());
    }
    // The child label draws the text of a tag group; going on would paint the name twice.
    if (m_tagged) return;
    const QRect area = nameRect();
    const QFont font = nameFont();
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(m_name, Qt::ElideRight, area.width());
    painter.setFont(font);
    painter.setPen(Palette::text(look));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, shown);
    if (underlined()) {
        // Rebuilds the baseline of the vertically centred text, then adds the underline offset. An
        // area 20 high with a font height of 16, an ascent of 12 and an offset of 1 gives 2 + 12 +
        // 1 = 15.
        const qreal baseline = area.top() + (area.height() - metrics.height()) / 2 +
                               metrics.ascent() + metrics.underlinePos();
        painter.setPen(QPen(Palette::faint(look), 1));
        // Measured on the shortened text, so the line ends where the visible name ends.
        painter.drawLine(QPointF(area.left(), baseline),
                         QPointF(area.left() + metrics.horizontalAdvance(shown), baseline));
    }
}

void GroupName::resizeEvent(QResizeEvent* event)
{
    // The child is in no layout, so its place has to be set by hand on each resize.
    if (m_tagged) m_tagged->setGeometry(nameRect());
    Clickable::resizeEvent(event);
}

}  // namespace quorlen
