/*
 * Shows years as buttons that call back with the year clicked, either folded to one line or
 * unfolded over several. A toggle flips the state, then place() chooses and positions the buttons,
 * while tweens drive the height through heightForWidth() and the opacity through a graphics
 * effect. Two flags carry the state: m_open is where the row is heading, m_showsOpen is which set
 * of buttons stands now, and they differ only while the row folds. A running move is brought to
 * its end before another begins.
 */
#include "Cards/YearRow.h"

#include "Cards/WrappingRow.h"
#include "Cards/YearButton.h"
#include "Panel/Tween.h"

#include <QGraphicsOpacityEffect>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {
constexpr int kSpacing = 2;
constexpr int kInset = 8;
}  // namespace

YearRow::YearRow(QStringList years, std::function<void(const QString&)> jump, QWidget* parent)
    : QWidget(parent), m_years(std::move(years)), m_jump(std::move(jump))
{
    setObjectName(u"yearRow"_s);
    setAccessibleName(u"Jump to year"_s);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The buttons stand on one surface, so the unfolded row fades as one.
    m_content = new QWidget(this);
    // The effect is switched on only while fading, so at rest the buttons paint directly; fade()
    // relies on this and reports 1 when it is off.
    m_fade = new QGraphicsOpacityEffect(m_content);
    m_fade->setOpacity(1);
    m_fade->setEnabled(false);
    m_content->setGraphicsEffect(m_fade);
    for (const QString& year : m_years) {
        auto* button = new YearButton(year, std::nullopt, false, m_content);
        connect(button, &QAbstractButton::clicked, this, [this, year] {
            m_picked = year;
            // Buttons are matched by their text, which is the year itself. "…" and "less" are not
            // in m_buttons, so a pick never marks them.
            for (YearButton* other : m_buttons) other->setCurrent(other->text() == year);
            if (m_jump) m_jump(year);
        });
        m_buttons.push_back(button);
    }
    m_more = new YearButton(u"…"_s, std::nullopt, false, m_content);
    connect(m_more, &QAbstractButton::clicked, this, [this] { toggle(); });
    m_less = new YearButton(u"less"_s, u"Show fewer years"_s, false, m_content);
    connect(m_less, &QAbstractButton::clicked, this, [this] { toggle(); });
    place();
}

YearRow::~YearRow() = default;

void YearRow::setMotion(TimerSource* timers, bool reduceMotion)
{
    // Moves under way were started on the earlier timers, so they are finished before those are
    // replaced.
    settle();
    m_timers = timers;
    m_reduceMotion = reduceMotion;
}

double YearRow::fade() const
{
    return m_fade->isEnabled() ? m_fade->opacity() : 1.0;
}

bool YearRow::moving() const
{
    return (m_fold && m_fold->running()) || (m_fadeTween && m_fadeTween->running());
}

void YearRow::settle()
{
    if (m_fold) m_fold->finish();
    if (m_fadeTween) m_fadeTween->finish();
}

int YearRow::fitting(int width, const std::vector<int>& years, int ellipsis, int spacing)
{
    const int count = int(years.size());
    int all = 0;
    // The spacing counts before every button but the first: three years 40 wide with spacing 2
    // need 40 + 42 + 42 = 124.
    for (int i = 0; i < count; ++i) all += years[size_t(i)] + (i ? spacing : 0);
    if (all <= width || count <= 1) return count;
    for (int n = count - 1; n >= 1; --n) {
        // n years and the ellipsis have n gaps between them. With width 100, years 40 wide,
        // ellipsis 24 and spacing 2, two years need 24 + 4 + 80 = 108 and one needs 24 + 2 + 40 =
        // 66, so one is shown.
        int used = ellipsis + spacing * n;
        for (int i = 0; i < n; ++i) used += years[size_t(i)];
        if (used <= width) return n;
    }
    // Reached when not even one year fits beside the ellipsis; one is shown all the same.
    return 1;
}

void YearRow::toggle()
{
    settle();
    // Read after settling, so the new move starts from the height the widget has now.
    m_fromHeight = height();
    m_open = !m_open;
    m_showsOpen = m_open;
    if (!m_timers) {
        place();
        updateGeometry();
        return;
    }
    // Unfolding fades the unfolded row in; folding fades it out before the folded row shows.
    const bool opening = m_open;
    const auto fadeTo = [this, opening](double value) {
        m_fade->setEnabled(true);
        // The tween's value stands for the way gone, so folding turns it round: at 0.25 the row is
        // still 0.75 opaque.
        m_fade->setOpacity(opening ? value : 1 - value);
    };
    const auto faded = [this] {
        m_fade->setEnabled(false);
        m_fade->setOpacity(1);
        // True only after folding: the unfolded buttons have faded out and the folded ones take
        // their place. After unfolding the flags already agree.
        if (m_showsOpen != m_open) {
            m_showsOpen = m_open;
            place();
        }
    };
    if (!opening) m_showsOpen = true;
    if (m_reduceMotion) {
        // Full progress makes heightForWidth() give the resting height at once, leaving only the
        // fade to run.
        m_progress = 1;
        place();
        updateGeometry();
        m_fadeTween =
            std::make_unique<Tween>(*m_timers, std::chrono::milliseconds(200),
                                    Tween::easeOut(std::chrono::milliseconds(200)), fadeTo, faded);
        return;
    }
    // Set before place() and the first tick, so that a height asked for now is still m_fromHeight
    // and the row doesn't jump.
    m_progress = 0;
    place();
    m_fold = std::make_unique<Tween>(
        *m_timers, Tween::springDuration, Tween::spring(),
        [this, fadeTo](double value) {
            m_progress = value;
            // Opacity is held between 0 and 1, while the height uses the curve's value as it
            // comes.
            fadeTo(std::clamp(value, 0.0, 1.0));
            updateGeometry();
        },
        [this, faded] {
            m_progress = 1;
            faded();
            updateGeometry();
        });
}

std::vector<YearButton*> YearRow::shown() const
{
    std::vector<YearButton*> made;
    for (YearButton* button : m_buttons)
        if (!button->isHidden()) made.push_back(button);
    if (!m_more->isHidden()) made.push_back(m_more);
    if (!m_less->isHidden()) made.push_back(m_less);
    return made;
}

int YearRow::restingHeight(bool open, int width) const
{
    // The folded row is a single line as high as YearButton's least height, which is also the
    // minimum in minimumSizeHint().
    if (!open) return 24;
    std::vector<QSize> sizes;
    for (YearButton* button : m_buttons) sizes.push_back(button->sizeHint());
    sizes.push_back(m_less->sizeHint());
    return WrappingRow::measure(width - 2 * kInset, sizes, kSpacing).height();
}

int YearRow::heightForWidth(int width) const
{
    const int resting = restingHeight(m_open, width);
    // Moving from 24 to 72 at progress 0.25 gives 24 + 48 * 0.25 = 36. The maximum with 0 further
    // down keeps the result from going negative.
    if (m_progress >= 1) return resting;
    // On the way, from where the row stood towards its resting height.
    return std::max(0, int(std::lround(m_fromHeight + (resting - m_fromHeight) * m_progress)));
}

QSize YearRow::sizeHint() const
{
    return {200, heightForWidth(200)};
}

QSize YearRow::minimumSizeHint() const
{
    return {2 * kInset + 24, 24};
}

void YearRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void YearRow::place()
{
    // The surface gets the whole unfolded height even while the row is lower, so the lines keep
    // their places and the row's own edge uncovers or covers them as it moves.
    m_content->setGeometry(QRect(0, 0, width(), std::max(height(), restingHeight(true, width()))));
    const int room = std::max(0, width() - 2 * kInset);
    std::vector<QSize> sizes;
    std::vector<YearButton*> order;
    if (m_showsOpen) {
        order = m_buttons;
        order.push_back(m_less);
    } else {
        std::vector<int> widths;
        for (YearButton* button : m_buttons) widths.push_back(button->sizeHint().width());
        const int n = fitting(room, widths, m_more->sizeHint().width(), kSpacing);
        // fitting() never returns more than the number of years, so the range is valid; with no
        // years it is empty and no "…" is added.
        order.assign(m_buttons.begin(), m_buttons.begin() + n);
        if (n < int(m_buttons.size())) {
            m_more->setToolTip(u"Show "_s + QString::number(m_buttons.size() - size_t(n)) +
                               u" more"_s);
            order.push_back(m_more);
        }
    }
    // Everything is hidden first and only the chosen buttons are shown again. shown() reads these
    // flags, so a button left visible here would be listed by it.
    for (YearButton* button : m_buttons) button->setVisible(false);
    m_more->setVisible(false);
    m_less->setVisible(false);
    for (YearButton* button : order) sizes.push_back(button->sizeHint());
    // Folded, everything stands on one line: the count above was chosen to fit.
    const int lineWidth = m_showsOpen ? room : std::numeric_limits<int>::max();
    size_t next = 0;
    int y = 0;
    for (const std::vector<QSize>& line : WrappingRow::lines(lineWidth, sizes, kSpacing)) {
        int x = kInset;
        int height = 0;
        for (const QSize& size : line) {
            // The lines keep the order of the sizes, so one running index finds the button for
            // each.
            YearButton* button = order[next++];
            button->setGeometry(QRect(QPoint(x, y), size));
            button->setVisible(true);
            x += size.width() + kSpacing;
            height = std::max(height, size.height());
        }
        y += height;
    }
}

}  // namespace quorlen
