#include "Clipboard/PreviewText.h"

#include "Panel/ChromeLook.h"

#include <QEnterEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorlen {

namespace {

// What a screen reader reads of a long copy: its start.
constexpr qsizetype kSpokenLength = 1000;
// The width a preview that was never given one asks for.
constexpr int kNaturalWidth = 240;

}  // namespace

PreviewText::PreviewText(Open open, QWidget* parent)
    : Clickable(parent, Form::view),
      m_open(std::move(open)),
      m_links(std::make_shared<const LinkDetector::Links>()),
      m_layout(std::make_unique<PreviewTextLayout>())
{
    setObjectName(QStringLiteral("previewText"));
    setMouseTracking(true);
    // The tile's own menu shows over the text; the text has none of its own.
    setContextMenuPolicy(Qt::NoContextMenu);
    // Scrollers and layouts ask a widget for its height for a width only when its policy says so.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(this, &QAbstractButton::clicked, this, &PreviewText::pressed);
    m_layout->setText(m_value.text, font());
}

PreviewText::~PreviewText() = default;

void PreviewText::setValue(Value value)
{
    const bool same = value.text == m_value.text && value.font == m_value.font &&
                      value.colour == m_value.colour && value.link == m_value.link && m_given;
    m_given = true;
    m_value.click = std::move(value.click);
    if (value.help != m_value.help) {
        m_value.help = value.help;
        setToolTip(m_value.help);
        setAccessibleName(m_value.help);
    }
    if (same) return;
    m_value.text = std::move(value.text);
    m_value.font = std::move(value.font);
    m_value.colour = value.colour;
    m_value.link = value.link;
    m_hovered.reset();
    m_keyed.reset();
    m_links = LinkDetector::shared().links(m_value.text);
    m_layout->setText(m_value.text, m_value.font);
    setAccessibleDescription(m_value.text.left(kSpokenLength));
    updateGeometry();
    update();
}

std::optional<QSize> PreviewText::sizeThatFits(std::optional<qreal> width) const
{
    if (!width || !std::isfinite(*width)) return std::nullopt;
    const qreal used = m_layout->heightFor(*width - 2 * insetX);
    return QSize(int(std::lround(*width)), int(std::ceil(used)) + 2 * insetY);
}

int PreviewText::heightForWidth(int width) const
{
    return sizeThatFits(qreal(width))->height();
}

QSize PreviewText::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : kNaturalWidth;
    return {width, heightForWidth(width)};
}

QSize PreviewText::minimumSizeHint() const
{
    return {2 * insetX + 1, 2 * insetY};
}

std::optional<PreviewText::Found> PreviewText::link(QPointF point) const
{
    if (m_value.text.isEmpty()) return std::nullopt;
    m_layout->layout(std::max<qreal>(1, width() - 2 * insetX));
    const auto index = m_layout->characterAt(point - QPointF(insetX, insetY));
    if (!index) return std::nullopt;
    const LinkDetector::Links& all = *m_links;
    const auto found = std::upper_bound(
        all.begin(), all.end(), *index,
        [](qsizetype at, const LinkDetector::Link& link) { return at < link.end(); });
    if (found == all.end() || found->start > *index || !LinkDetector::live(found->url))
        return std::nullopt;
    return Found{found->url, found->start, found->length};
}

std::optional<QRectF> PreviewText::characterBox(qsizetype index) const
{
    m_layout->layout(std::max<qreal>(1, width() - 2 * insetX));
    const auto box = m_layout->characterBox(index);
    if (!box) return std::nullopt;
    return box->translated(insetX, insetY);
}

void PreviewText::hover(QPointF point)
{
    const std::optional<Found> found = link(point);
    underline(found ? std::optional<Range>(Range{found->start, found->length}) : std::nullopt);
    setCursor(found ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void PreviewText::underline(std::optional<Range> range)
{
    if (range == m_hovered) return;
    m_hovered = range;
    update();
}

void PreviewText::pressed()
{
    // The action may give this view a new value, and with it a new action, while it runs.
    const std::function<void()> click = m_value.click;
    if (click) click();
}

bool PreviewText::event(QEvent* event)
{
    switch (event->type()) {
        case QEvent::Enter:
            hover(static_cast<QEnterEvent*>(event)->position());
            break;
        case QEvent::Leave:
            // The cursor is left to the view under the pointer.
            underline(std::nullopt);
            break;
        default:
            break;
    }
    return Clickable::event(event);
}

void PreviewText::mousePressEvent(QMouseEvent* event)
{
    // Nothing starts on a press: no selection, no drag of the panel, and the tile under the
    // text does not take it for a click of its own.
    event->accept();
}

void PreviewText::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (event->buttons() == Qt::NoButton) hover(event->position());
}

void PreviewText::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Each release acts once; a second press is only a press.
    event->accept();
}

void PreviewText::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton) return;
    // A press dragged out of the text and released elsewhere does nothing.
    if (!QRectF(rect()).contains(event->position())) return;
    if (const std::optional<Found> found = link(event->position())) {
        const Open open = m_open;
        if (open) open(found->url);
        return;
    }
    pressed();
}

void PreviewText::stepLink(int step)
{
    const LinkDetector::Links& all = *m_links;
    if (all.empty()) return;
    const auto count = std::ptrdiff_t(all.size());
    // From no link, Right chooses the first and Left the last.
    const std::ptrdiff_t from = m_keyed ? std::ptrdiff_t(*m_keyed) : (step > 0 ? -1 : count);
    const std::ptrdiff_t to = from + step;
    if (to < 0 || to >= count) {
        m_keyed.reset();
        underline(std::nullopt);
        return;
    }
    m_keyed = std::size_t(to);
    const LinkDetector::Link& chosen = all[*m_keyed];
    underline(Range{chosen.start, chosen.length});
    // A preview that scrolls brings the chosen link into its box.
    if (const auto box = characterBox(chosen.start)) {
        for (QWidget* above = parentWidget(); above; above = above->parentWidget())
            if (auto* scroller = qobject_cast<QScrollArea*>(above)) {
                const QPoint at = mapTo(scroller->widget(), box->center().toPoint());
                scroller->ensureVisible(at.x(), at.y(), 0, int(box->height()));
                break;
            }
    }
}

void PreviewText::keyPressEvent(QKeyEvent* event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Right || event->key() == Qt::Key_Left)) {
        event->accept();
        stepLink(event->key() == Qt::Key_Right ? 1 : -1);
        return;
    }
    if (plain && m_keyed && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        const Open open = m_open;
        if (open) open((*m_links)[*m_keyed].url);
        return;
    }
    Clickable::keyPressEvent(event);
}

void PreviewText::focusOutEvent(QFocusEvent* event)
{
    if (m_keyed) {
        m_keyed.reset();
        underline(std::nullopt);
    }
    Clickable::focusOutEvent(event);
}

void PreviewText::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    m_layout->layout(std::max<qreal>(1, width() - 2 * insetX));
    const Look look = chromeLook(*this);
    const QColor linkColour = Palette::color(m_value.link, look);
    std::vector<PreviewTextLayout::Run> runs;
    runs.reserve(m_links->size());
    for (const LinkDetector::Link& link : *m_links) {
        if (!LinkDetector::live(link.url)) continue;
        const bool hovered = m_hovered && m_hovered->start == link.start;
        runs.push_back({link.start, link.length, linkColour, hovered});
    }
    painter.setFont(m_value.font);
    const QPointF origin(insetX, insetY);
    m_layout->draw(painter, origin, QRectF(event->rect()).translated(-origin),
                   Palette::color(m_value.colour, look), runs);
}

}  // namespace quorlen
