#include "Rows/ItemRow.h"

#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/Typeface.h"
#include "Rows/ItemMarker.h"
#include "Rows/RowStamp.h"
#include "Rows/SnoozedMark.h"
#include "Rows/TaggedText.h"
#include "Rows/TaggedTextParsed.h"
#include "Settings/SettingsType.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quorlen {

namespace {

// `kPadX`, `kPadY`, `kDetailGap`: written at the standard body size and scaled where
// used (`Metrics`).
constexpr int kPadX = 4;          // outside the fills' inner part
constexpr int kPadY = 5;          // above and below the content
constexpr int kMarkerFrame = 18;  // the marker's column
constexpr int kDetailGap = 6;     // above the detail

QColor withAlpha(QColor colour, qreal alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

}  // namespace

ItemRow::ItemRow(Item item, Options options, QWidget* parent)
    : Clickable(parent, Form::view),
      m_item(std::move(item)),
      m_options(std::move(options)),
      m_text(new TaggedText(this)),
      m_stampView(new RowStamp(this))
{
    setObjectName(QStringLiteral("itemRow"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    const bool done = m_item.status == ItemStatus::done;
    if (m_options.onUnsnooze) {
        m_snoozed = new SnoozedMark(m_item.kind, m_options.onUnsnooze, this);
    } else {
        m_marker = new ItemMarker(m_item.kind, done, m_item.testState(), m_options.onToggle, this);
    }
    m_text->setText(m_item.displayText());
    // A row built for the tick that made it done still shows the tick's lag; one built
    // again while done shows the done look at once.
    m_text->startDone(done && !m_options.ticked);
    if (done && m_options.ticked) m_text->setDone(true);
    m_text->setHidesLifecycle(false);
    m_text->setSize(13, QFont::Normal);
    m_text->setDim(m_options.dim);
    m_text->setLineLimit(2);
    m_stampView->hide();
    describe();
    connect(this, &QAbstractButton::clicked, this, &ItemRow::singleClick);
}

void ItemRow::describe()
{
    const QString words = shownWords();
    setAccessibleName(words);
    if (m_marker) m_marker->setSubject(words);
    if (m_marker && m_marker->takesClicks() && !m_options.onPick) {
        setAccessibleRole(QAccessible::CheckBox);
        setAccessibleChecked(m_item.status == ItemStatus::done);
    } else {
        setAccessibleRole(QAccessible::ListItem);
    }
}

bool ItemRow::setItem(Item item, Options options)
{
    // A snoozed item's moon goes one way only: a row that shows one is made anew.
    if (m_snoozed || options.onUnsnooze) return false;
    const bool wasDone = m_item.status == ItemStatus::done;
    m_item = std::move(item);
    const bool expanded = m_expanded;
    // The detail was made from the options before: it goes, and comes back made anew.
    if (m_detail) {
        setExpanded(false);
        m_detail->hide();
        m_detail->setParent(nullptr);
        m_detail->deleteLater();
        m_detail = nullptr;
    }
    m_options = std::move(options);
    const bool done = m_item.status == ItemStatus::done;
    m_marker->setState(m_item.kind, done, m_item.testState());
    m_marker->setOnToggle(m_options.onToggle);
    m_text->setText(m_item.displayText());
    // Ticked now, the done look sets in after the tick's lag; any other change shows at once.
    if (done && m_options.ticked && !wasDone)
        m_text->setDone(true);
    else if (!(done && m_options.ticked))
        m_text->startDone(done);
    m_text->setDim(m_options.dim);
    describe();
    if (expanded && m_options.detail) setExpanded(true);
    place();
    updateGeometry();
    update();
    return true;
}

QString ItemRow::shownWords() const
{
    return TaggedTextParsed::spoken(m_item.displayText());
}

void ItemRow::accessibleToggle()
{
    if (m_options.onToggle) m_options.onToggle();
}

void ItemRow::setSelected(bool selected)
{
    if (m_options.selected == selected) return;
    m_options.selected = selected;
    if (!selected && m_expanded) setExpanded(false);
    update();
}

void ItemRow::setStamp(std::optional<TaskListStamp> stamp)
{
    m_stamp = std::move(stamp);
    if (m_stamp) m_stampView->setStamp(*m_stamp);
    m_stampView->setVisible(bool(m_stamp));
    place();
    updateGeometry();
    update();
}

void ItemRow::setRefused(bool refused)
{
    if (m_marker) m_marker->setRefused(refused);
}

void ItemRow::setSearch(const SearchQuery& search)
{
    m_text->setSearch(search);
    place();
    updateGeometry();
}

void ItemRow::setWikiNotes(std::optional<WikiNotes> notes)
{
    m_text->setWikiNotes(std::move(notes));
    place();
    updateGeometry();
}

bool ItemRow::event(QEvent* event)
{
    // The row lays its parts out itself: when one of them asks for another size (the text
    // wrapping anew, the detail unfolding), the row measures again and tells the layout above.
    // A change made while the row was hidden reached no one, so showing measures again too.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show) {
        place();
        updateGeometry();
    }
    return Clickable::event(event);
}

std::optional<QColor> ItemRow::background(Look look) const
{
    if (m_stamp && m_stamp->kind == TaskListStamp::Kind::unsnoozed)
        return withAlpha(Palette::sage(look), 0.09);
    return std::nullopt;
}

std::optional<QColor> ItemRow::hoverFill(Look look) const
{
    if (hovering() && !m_options.onPick) return Palette::overlay(look);
    return std::nullopt;
}

std::optional<QColor> ItemRow::border(Look look) const
{
    if (!((hovering() && m_options.onPick) || m_options.selected)) return std::nullopt;
    return withAlpha(m_options.onPick ? Palette::leaf(look) : Palette::sage(look), 0.6);
}

QString ItemRow::shownContext() const
{
    if (!m_options.context) return {};
    const int width = geometryFor(this->width()).context.width();
    return QFontMetricsF(contextFont()).elidedText(*m_options.context, Qt::ElideMiddle, width);
}

QFont ItemRow::contextFont() const
{
    return Typeface::sized(11);
}

ItemRow::Geometry ItemRow::geometryFor(int width) const
{
    Geometry g;
    const int left = Metrics::scaled(kPadX);
    const int right = std::max(left, width - Metrics::scaled(kPadX));
    const int top = Metrics::scaled(kPadY);
    int stampWidth = 0;
    int stampHeight = 0;
    if (m_stamp) {
        const QSize hint = m_stampView->sizeHint();
        stampWidth = hint.width();
        stampHeight = hint.height();
        const int drop = int(std::lround(SettingsType::scaled(2)));
        g.stamp = QRect(right - stampWidth, top + drop, stampWidth, stampHeight);
        stampHeight += drop;
    }
    int markerHeight = 0;
    if (m_marker) {
        const QSize hint = m_marker->sizeHint();
        const int reach = int(ItemMarker::kReach);
        g.marker = QRect(left - reach, top - reach, hint.width(), hint.height());
        markerHeight = hint.height() - 2 * reach;
    } else if (m_snoozed) {
        g.marker = QRect(QPoint(left, top), m_snoozed->sizeHint());
        markerHeight = g.marker.height();
    }
    const int columnLeft = left + kMarkerFrame + Metrics::itemGap();
    const int columnRight =
        std::max(columnLeft + 1, right - (m_stamp ? stampWidth + Metrics::itemGap() : 0));
    const int columnWidth = columnRight - columnLeft;

    // The text view keeps room around its lines for chip boxes; the room overlaps its
    // neighbours rather than pushing them apart.
    const int bleedX = int(TaggedText::kBleedX);
    const int bleedY = int(TaggedText::kBleedY);
    const int textWidth = columnWidth + 2 * bleedX;
    const int textHeight = m_text->heightForWidth(textWidth);
    g.text = QRect(columnLeft - bleedX, top - bleedY, textWidth, textHeight);
    int y = top + textHeight - 2 * bleedY;
    if (m_options.context) {
        const int height = int(std::ceil(QFontMetricsF(contextFont()).height()));
        y += 1;
        g.context = QRect(columnLeft, y, columnWidth, height);
        y += height;
    }
    if (m_expanded && m_detail) {
        y += 1 + Metrics::scaled(kDetailGap);
        const int height = m_detail->hasHeightForWidth() ? m_detail->heightForWidth(columnWidth)
                                                         : m_detail->sizeHint().height();
        g.detail = QRect(columnLeft, y, columnWidth, std::max(0, height));
        y += g.detail.height();
    }
    const int content = std::max({y - top, markerHeight, stampHeight});
    g.height = content + 2 * Metrics::scaled(kPadY);
    return g;
}

void ItemRow::place()
{
    const Geometry g = geometryFor(width());
    if (m_marker) m_marker->setGeometry(g.marker);
    if (m_snoozed) m_snoozed->setGeometry(g.marker);
    m_text->setGeometry(g.text);
    if (m_stamp) m_stampView->setGeometry(g.stamp);
    if (m_detail) m_detail->setGeometry(g.detail);
}

int ItemRow::heightForWidth(int width) const
{
    return geometryFor(width).height;
}

QSize ItemRow::sizeHint() const
{
    const int width = std::max(this->width(), 240);
    return QSize(width, heightForWidth(width));
}

QSize ItemRow::minimumSizeHint() const
{
    return QSize(Metrics::scaled(kPadX) * 2 + kMarkerFrame + Metrics::itemGap() + 20,
                 heightForWidth(width()));
}

void ItemRow::setExpanded(bool expanded)
{
    if (m_expanded == expanded) return;
    m_expanded = expanded;
    if (expanded && !m_detail && m_options.detail) {
        m_detail = m_options.detail();
        if (m_detail) m_detail->setParent(this);
    }
    if (m_detail) m_detail->setVisible(expanded);
    // Unfolded, the whole text shows; folded, at most two lines.
    m_text->setLineLimit(expanded ? std::nullopt : std::optional<int>(2));
    place();
    updateGeometry();
    update();
}

void ItemRow::paintEvent(QPaintEvent*)
{
    const Look look = Look::of(palette(), false);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QRectF outer = QRectF(rect());
    const QRectF inner = outer.adjusted(Metrics::scaled(kPadX), 0, -Metrics::scaled(kPadX), 0);
    if (const auto fill = background(look)) {
        QPainterPath shape;
        shape.addRoundedRect(inner, Metrics::rowRadius(), Metrics::rowRadius());
        painter.fillPath(shape, *fill);
    }
    if (const auto fill = hoverFill(look)) {
        QPainterPath shape;
        shape.addRoundedRect(outer, Metrics::rowRadius(), Metrics::rowRadius());
        painter.fillPath(shape, *fill);
    }
    if (const auto line = border(look)) {
        painter.setPen(QPen(*line, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(outer.adjusted(0.5, 0.5, -0.5, -0.5), Metrics::rowRadius() - 0.5,
                                Metrics::rowRadius() - 0.5);
    }
    if (m_options.context) {
        const Geometry g = geometryFor(width());
        painter.setFont(contextFont());
        painter.setPen(Palette::faint(look));
        painter.drawText(g.context, Qt::AlignLeft | Qt::AlignVCenter, shownContext());
    }
}

void ItemRow::resizeEvent(QResizeEvent* event)
{
    place();
    Clickable::resizeEvent(event);
}

void ItemRow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first press of the pair has already acted as a single click; the second is the
    // double click alone, and its release clicks nothing.
    event->accept();
    if (event->button() == Qt::LeftButton) doubleClick();
}

void ItemRow::focusInEvent(QFocusEvent* event)
{
    Clickable::focusInEvent(event);
    // Tab makes the row the list's selection, so that the list's keys act on it.
    const bool tabbed =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (tabbed && !m_options.selected && !m_options.onPick && m_options.onSelect)
        m_options.onSelect();
}

void ItemRow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        place();
        updateGeometry();
    }
    Clickable::changeEvent(event);
}

void ItemRow::singleClick()
{
    if (m_options.onPick) {
        m_options.onPick();
        return;
    }
    if (m_options.onSelect) m_options.onSelect();
    if (hasDetail()) {
        setExpanded(!m_expanded);
    } else if (m_options.onOpen) {
        m_options.onOpen();
    }
}

void ItemRow::doubleClick()
{
    if (m_options.onPick || !hasDetail()) return;
    if (m_options.onOpen) m_options.onOpen();
}

}  // namespace quorlen
