#include "Cards/YearRow.h"

#include "Cards/WrappingRow.h"
#include "Cards/YearButton.h"

#include <algorithm>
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
    for (const QString& year : m_years) {
        auto* button = new YearButton(year, std::nullopt, false, this);
        connect(button, &QAbstractButton::clicked, this, [this, year] {
            m_picked = year;
            for (YearButton* other : m_buttons) other->setCurrent(other->text() == year);
            if (m_jump) m_jump(year);
        });
        m_buttons.push_back(button);
    }
    m_more = new YearButton(u"…"_s, std::nullopt, false, this);
    connect(m_more, &QAbstractButton::clicked, this, [this] { toggle(); });
    m_less = new YearButton(u"less"_s, u"Show fewer years"_s, false, this);
    connect(m_less, &QAbstractButton::clicked, this, [this] { toggle(); });
    place();
}

int YearRow::fitting(int width, const std::vector<int>& years, int ellipsis, int spacing)
{
    const int count = int(years.size());
    int all = 0;
    for (int i = 0; i < count; ++i) all += years[size_t(i)] + (i ? spacing : 0);
    if (all <= width || count <= 1) return count;
    for (int n = count - 1; n >= 1; --n) {
        int used = ellipsis + spacing * n;
        for (int i = 0; i < n; ++i) used += years[size_t(i)];
        if (used <= width) return n;
    }
    return 1;
}

void YearRow::toggle()
{
    m_open = !m_open;
    place();
    updateGeometry();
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

int YearRow::heightForWidth(int width) const
{
    if (!m_open) return 24;
    std::vector<QSize> sizes;
    for (YearButton* button : m_buttons) sizes.push_back(button->sizeHint());
    sizes.push_back(m_less->sizeHint());
    return WrappingRow::measure(width - 2 * kInset, sizes, kSpacing).height();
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
    const int room = std::max(0, width() - 2 * kInset);
    std::vector<QSize> sizes;
    std::vector<YearButton*> order;
    if (m_open) {
        order = m_buttons;
        order.push_back(m_less);
    } else {
        std::vector<int> widths;
        for (YearButton* button : m_buttons) widths.push_back(button->sizeHint().width());
        const int n = fitting(room, widths, m_more->sizeHint().width(), kSpacing);
        order.assign(m_buttons.begin(), m_buttons.begin() + n);
        if (n < int(m_buttons.size())) {
            m_more->setToolTip(u"Show "_s + QString::number(m_buttons.size() - size_t(n)) +
                               u" more"_s);
            order.push_back(m_more);
        }
    }
    for (YearButton* button : m_buttons) button->setVisible(false);
    m_more->setVisible(false);
    m_less->setVisible(false);
    for (YearButton* button : order) sizes.push_back(button->sizeHint());
    // Folded, everything stands on one line: the count above was chosen to fit.
    const int lineWidth = m_open ? room : std::numeric_limits<int>::max();
    size_t next = 0;
    int y = 0;
    for (const std::vector<QSize>& line : WrappingRow::lines(lineWidth, sizes, kSpacing)) {
        int x = kInset;
        int height = 0;
        for (const QSize& size : line) {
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
