#include "TaskRows/SnoozeDatePicker.h"

#include "Cards/ChoiceRow.h"
#include "Panel/Palette.h"
#include "Panel/Typeface.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quorlen {

namespace {

constexpr int kWidth = 240;
constexpr int kInset = 12;
constexpr int kSpacing = 8;
constexpr qreal kRadius = 10;

}  // namespace

SnoozeDatePicker::SnoozeDatePicker(std::function<void(std::optional<SnoozeDay>)> done,
                                   const QDateTime& now, Calendar calendar, QWidget* parent)
    : QWidget(parent), m_done(std::move(done)), m_calendar(std::move(calendar))
{
    setObjectName(QStringLiteral("snoozeDatePicker"));
    setFixedWidth(kWidth);
    setAttribute(Qt::WA_TranslucentBackground, true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kInset, kInset, kInset, kInset);
    column->setSpacing(kSpacing);

    // A moment that is no date leaves the picker at that moment's own day.
    const QDate today = now.isValid() ? m_calendar.day(now) : QDate::currentDate();
    m_picker = new QCalendarWidget(this);
    m_picker->setObjectName(QStringLiteral("snoozeCalendar"));
    m_picker->setAccessibleName(QStringLiteral("Snooze until"));
    m_picker->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_picker->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    m_picker->setGridVisible(false);
    m_picker->setMinimumDate(today.addDays(1));
    m_picker->setSelectedDate(today.addDays(7));
    column->addWidget(m_picker);

    m_writes = new QLabel(this);
    m_writes->setObjectName(QStringLiteral("snoozeWrites"));
    m_writes->setFont(Typeface::sized(11));
    column->addWidget(m_writes);

    m_choices = new ChoiceRow({Choice{QStringLiteral("Cancel"),
                                      [this] {
                                          if (m_done) m_done(std::nullopt);
                                      },
                                      true,
                                      {},
                                      {}},
                               Choice{QStringLiteral("Snooze"),
                                      [this] {
                                          const QDate day = date();
                                          if (m_done)
                                              m_done(SnoozeDay{day.year(), day.month(), day.day()});
                                      },
                                      true,
                                      {},
                                      {}}},
                              true, this);
    column->addWidget(m_choices, 0, Qt::AlignRight);

    connect(m_picker, &QCalendarWidget::selectionChanged, this, [this] { showTag(); });
    showTag();
    paintColours();
}

void SnoozeDatePicker::popUp(const QPoint& at)
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    adjustSize();
    move(at);
    show();
}

QDate SnoozeDatePicker::date() const
{
    return m_picker->selectedDate();
}

void SnoozeDatePicker::setDate(QDate date)
{
    m_picker->setSelectedDate(date);
}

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
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

void SnoozeDatePicker::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange) paintColours();
    QWidget::changeEvent(event);
}

void SnoozeDatePicker::paintColours()
{
    QPalette palette = m_writes->palette();
    palette.setColor(QPalette::WindowText, Palette::faint(Look::of(this->palette(), false)));
    m_writes->setPalette(palette);
}

}  // namespace quorlen
