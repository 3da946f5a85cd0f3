/*
 * Shows a month calendar, the tag its selected day would write, and two buttons, and hands the
 * outcome to one callback. The constructor builds the parts and selects a day; from then on a
 * change of selection renews the tag line. Both buttons and the hiding of a popup end in `answer`,
 * which lets one outcome through for each showing. The colours are set on the child widgets by
 * hand and again when the palette changes.
 */
#include "TaskRows/SnoozeDatePicker.h"

#include "Cards/ChoiceRow.h"
#include "Panel/Metrics.h"
#include "Panel/Palette.h"
#include "Panel/Typeface.h"

#include "Panel/Symbols.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorlen {

namespace {

constexpr int kWidth = 240;
constexpr int kArrow = 14;

// A month arrow: the panel's chevron turned to point back or forward.
QIcon arrow(bool forward, const QColor& colour, qreal ratio)
{
    // The pixmap holds device pixels while the painting below is in logical ones: at a ratio of 2
    // it is 28 pixels wide and is still drawn on as 14.
    QPixmap pixmap(QSize(kArrow, kArrow) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // With the origin in the middle, the chevron's box, from -4 to 4 and -2.5 to 2.5, turns about
    // its own centre and stays centred in the icon.
    painter.translate(kArrow / 2.0, kArrow / 2.0);
    painter.rotate(forward ? -90 : 90);
    painter.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(Symbols::chevron(QRectF(-4, -2.5, 8, 5)));
    return QIcon(pixmap);
}

}  // namespace

SnoozeDatePicker::SnoozeDatePicker(std::function<void(std::optional<SnoozeDay>)> done,
                                   const QDateTime& now, Calendar calendar, QWidget* parent)
    : QWidget(parent), m_done(std::move(done)), m_calendar(std::move(calendar))
{
    setObjectName(QStringLiteral("snoozeDatePicker"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Metrics::cardMargins());
    column->setSpacing(Metrics::scaled(8));

    // A moment that is no date leaves the picker at that moment's own day.
    const QDate today = now.isValid() ? m_calendar.day(now) : QDate::currentDate();
    m_picker = new QCalendarWidget(this);
    m_picker->setObjectName(QStringLiteral("snoozeCalendar"));
    m_picker->setAccessibleName(QStringLiteral("Snooze until"));
    m_picker->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_picker->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    m_picker->setGridVisible(false);
    // With today at 10 May, the first day to choose is 11 May and the one selected at the start is
    // 17 May.
    m_picker->setMinimumDate(today.addDays(1));
    // Must be set before `paintColours`, which draws the days up to this one faint.
    m_today = today;
    m_picker->setSelectedDate(today.addDays(7));
    column->addWidget(m_picker);

    m_writes = new QLabel(this);
    m_writes->setObjectName(QStringLiteral("snoozeWrites"));
    m_writes->setFont(Typeface::sized(11));
    column->addWidget(m_writes);

    m_choices = new ChoiceRow(
        {Choice{QStringLiteral("Cancel"), [this] { answer(std::nullopt); }, true, {}, {}},
         Choice{QStringLiteral("Snooze"),
                [this] {
                    const QDate day = date();
                    answer(SnoozeDay{day.year(), day.month(), day.day()});
                },
                true,
                {},
                {}}},
        true, this);
    column->addWidget(m_choices, 0, Qt::AlignRight);

    connect(m_picker, &QCalendarWidget::selectionChanged, this, [this] { showTag(); });
    // The first day was selected before the signal was connected, so the tag line is filled by
    // hand once.
    showTag();
    paintColours();
}

// Changing the window flags hides a widget that is showing, so this has to come before `show`.
void SnoozeDatePicker::makePopup()
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
}

void SnoozeDatePicker::popUp(const QPoint& at)
{
    makePopup();
    adjustSize();
    move(at);
    show();
}

void SnoozeDatePicker::answer(std::optional<SnoozeDay> day)
{
    if (m_answered) return;
    // Set before the callback runs: if `done` closes the popup, `hideEvent` comes back here with
    // no day, and that second answer must be dropped.
    m_answered = true;
    if (m_done) m_done(day);
}

void SnoozeDatePicker::showEvent(QShowEvent* event)
{
    // A picker that is shown again may answer again.
    m_answered = false;
    QWidget::showEvent(event);
}

// After "Snooze" or "Cancel" the hide adds no second answer. A card that is no popup answers only
// through its buttons, so hiding it tells the owner nothing.
void SnoozeDatePicker::hideEvent(QHideEvent* event)
{
    // A popup closed by a click outside it or by Escape was cancelled: the owner hears so and
    // stops picking, as with "Cancel".
    if (windowFlags().testFlag(Qt::Popup)) answer(std::nullopt);
    QWidget::hideEvent(event);
}

QDate SnoozeDatePicker::date() const
{
    return m_picker->selectedDate();
}

void SnoozeDatePicker::setDate(QDate date)
{
    m_picker->setSelectedDate(date);
}

// Builds the day from `date()` just as the "Snooze" button does, so the line names the day that
// button would hand over.
void SnoozeDatePicker::showTag()
{
    const QDate day = date();
    m_writes->setText(QStringLiteral("Writes #") +
                      SnoozeDay{day.year(), day.month(), day.day()}.tag());
}

void SnoozeDatePicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const Look look = Look::of(palette(), false);
    painter.setPen(QPen(Palette::edge(look), 1));
    painter.setBrush(Palette::raised(look));
    // Moved in by half a pixel, the one-pixel pen covers whole pixels: on a card 240 wide the
    // outline runs from 0.5 to 239.5 and is not cut at the edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Metrics::sheetRadius(),
                            Metrics::sheetRadius());
}

void SnoozeDatePicker::changeEvent(QEvent* event)
{
    // `paintColours` sets palettes only on child widgets, so it does not bring this event about
    // again for the card.
    if (event->type() == QEvent::PaletteChange) paintColours();
    QWidget::changeEvent(event);
}

void SnoozeDatePicker::resizeEvent(QResizeEvent* event)
{
    // Without a compositor the corners outside the card would show black: cut them off.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), Metrics::sheetRadius(), Metrics::sheetRadius());
    // A mask keeps the shape it was given, so it is cut again for each new size, with the same
    // radius as the painted card.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
    QWidget::resizeEvent(event);
}

void SnoozeDatePicker::paintColours()
{
    const Look look = Look::of(palette(), false);
    QPalette faint = m_writes->palette();
    faint.setColor(QPalette::WindowText, Palette::faint(look));
    m_writes->setPalette(faint);

    // The calendar in the card's colours: a quiet month bar, weekends like other days, and the
    // days that cannot be chosen faint.
    QWidget* bar = m_picker->findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
    // The bar and the arrow buttons are found by the names Qt gives them inside its calendar. If a
    // name is not found, that part keeps its own look and nothing else fails.
    if (bar) {
        QPalette plain = bar->palette();
        plain.setColor(QPalette::Window, Palette::raised(look));
        plain.setColor(QPalette::Button, Palette::raised(look));
        plain.setColor(QPalette::ButtonText, Palette::text(look));
        plain.setColor(QPalette::WindowText, Palette::text(look));
        // The bar is filled with the highlight colour and titled in its text colour.
        plain.setColor(QPalette::Highlight, Palette::raised(look));
        plain.setColor(QPalette::HighlightedText, Palette::text(look));
        bar->setPalette(plain);
        for (QToolButton* button : bar->findChildren<QToolButton*>()) button->setPalette(plain);
    }
    // The arrows are drawn for the screen's present pixel ratio and in a fixed colour, so they are
    // made again with each change of palette.
    const qreal ratio = devicePixelRatioF();
    for (const auto& [name, forward] :
         {std::pair{"qt_calendar_prevmonth", false}, std::pair{"qt_calendar_nextmonth", true}})
        if (auto* button = m_picker->findChild<QToolButton*>(QString::fromLatin1(name))) {
            button->setIcon(arrow(forward, Palette::dim(look), ratio));
            button->setIconSize(QSize(kArrow, kArrow));
        }
    QPalette days = m_picker->palette();
    days.setColor(QPalette::Base, Palette::raised(look));
    days.setColor(QPalette::AlternateBase, Palette::raised(look));
    days.setColor(QPalette::Text, Palette::text(look));
    // Days of the months before and after are drawn in the disabled text colour.
    days.setColor(QPalette::Disabled, QPalette::Text, Palette::faint(look));
    m_picker->setPalette(days);
    QTextCharFormat day;
    day.setForeground(Palette::text(look));
    // Qt gives weekend days a colour of their own; a format for each weekday replaces it.
    for (int weekday = Qt::Monday; weekday <= Qt::Sunday; ++weekday)
        m_picker->setWeekdayTextFormat(Qt::DayOfWeek(weekday), day);
    // A format for a date wins over the one for its weekday. With today at 10 May, the loop covers
    // 29 March to 10 May, today included, since the first day to choose is tomorrow.
    QTextCharFormat gone;
    gone.setForeground(Palette::faint(look));
    // The page that holds tomorrow shows at most six weeks before it.
    for (QDate past = m_today.addDays(-42); past <= m_today; past = past.addDays(1))
        m_picker->setDateTextFormat(past, gone);
}

}  // namespace quorlen
