/*
 * Drives the waiting page from one self-repeating step. The constructor builds two labels and a
 * bar, all hidden, then calls `tick`, which measures the time since launch, shows or hides each
 * part, fills in the text and schedules itself again. What is shown is worked out afresh each time
 * from the clock and the source, and the text getters read it back from the widgets.
 */
#include "Panel/LaunchWait.h"

#include "Model/Library.h"
#include "Panel/ChromeLook.h"
#include "Panel/Metrics.h"
#include "Panel/Typeface.h"
#include "Panel/WaitBar.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace quorlen {

namespace {

constexpr qint64 tickMs = 250;

QLabel* faintLabel(double points, QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont font = Typeface::sized(points);
    font.setStyleHint(QFont::SansSerif);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, chromeColor(*parent, Palette::Name::faint));
    label->setPalette(colours);
    label->hide();
    return label;
}

}  // namespace

LaunchWait::Source LaunchWait::Source::of(const Library& library)
{
    // The launch moment is copied once, while both functions keep a reference to the library and
    // ask it at every tick, so the library must outlive the source.
    return {library.launchedAt(), [&library] { return library.granted(); },
            [&library]() -> const ScanProgress* { return library.progress(); }};
}

LaunchWait::LaunchWait(Source source, const Clock& clock, TimerSource& timers, bool reduceMotion,
                       QWidget* parent)
    : QWidget(parent), m_source(std::move(source)), m_clock(clock), m_timers(timers)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(Metrics::noteMargins());
    column->setSpacing(Metrics::scaled(8));
    column->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_reading = faintLabel(12, this);
    m_bar = new WaitBar(!reduceMotion, this);
    m_bar->hide();
    m_opening = faintLabel(11, this);
    column->addWidget(m_reading);
    column->addWidget(m_bar);
    column->addWidget(m_opening);
    column->addStretch(1);
    tick();
}

LaunchWait::~LaunchWait() = default;

QString LaunchWait::reading(int count)
{
    if (count == 1) return u"Reading 1 folder…"_s;
    return u"Reading "_s + QString::number(count) + u" folders…"_s;
}

QString LaunchWait::opening(const ScanProgress::Opening& opening)
{
    return opening.name + u" · "_s + QString::number(opening.number) + u" of "_s +
           QString::number(opening.of);
}

QString LaunchWait::readingText() const
{
    // `isVisibleTo` asks about the label's own state, so the answer is right even while the page
    // itself is not on screen.
    return m_reading->isVisibleTo(this) ? m_reading->text() : QString();
}

QString LaunchWait::openingText() const
{
    return m_opening->isVisibleTo(this) ? m_opening->text() : QString();
}

bool LaunchWait::barShown() const
{
    return m_bar->isVisibleTo(this);
}

void LaunchWait::tick()
{
    const qint64 elapsedMs = m_source.launchedAt.msecsTo(m_clock.now());
    const bool shown = elapsedMs >= 500;
    m_reading->setVisible(shown);
    m_bar->setVisible(shown);
    if (shown) m_reading->setText(reading(m_source.granted ? m_source.granted() : 0));

    // Stays empty before 3 s, without a progress object or when nothing is being opened, and the
    // line is then hidden.
    std::optional<ScanProgress::Opening> now;
    if (shown && elapsedMs >= 3000 && m_source.progress)
        if (const ScanProgress* progress = m_source.progress()) now = progress->currentOpening();
    m_opening->setVisible(now.has_value());
    if (now) m_opening->setText(opening(*now));

    // The next tick on the 0.25 s grid that starts at the launch.
    const qint64 into = elapsedMs < 0 ? -elapsedMs : tickMs - elapsedMs % tickMs;
    // At 620 ms the remainder is 120, so the wait is 130 ms and ends at 750. A clock that reads
    // earlier than the launch waits until the launch itself.
    m_next = m_timers.after(std::chrono::milliseconds(into), [this] { tick(); });
}

}  // namespace quorlen
