/*
 * Lays out a priority strip and a row of choices side by side when both fit the width, else one
 * above the other. One width test, `fits`, decides both the height reported for a width and the
 * placement after a resize, so the two must go on sharing it. A pick in the strip goes out as a
 * write through the task intents.
 */
#include "TaskRows/RowActions.h"

#include "Cards/ChoiceRow.h"
#include "Panel/Metrics.h"
#include "TaskRows/TierStrip.h"
#include "Tasks/TaskIntents.h"

using namespace Qt::StringLiterals;

namespace quorlen {

std::optional<Priority> RowActions::currentPriority(const Item& item)
{
    if (const auto own = Item::priority(item.tags)) return own;
    return Item::priority(item.inheritedTags);
}

RowActions::RowActions(const IndexedItem& item, TasksHandle tasks, std::vector<Choice> choices,
                       QWidget* parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The strip's callback keeps this bare pointer and its own copy of the item, so the intents
    // must outlive the strip.
    TaskIntents* acting = &tasks.intents();
    m_strip = new TierStrip(
        currentPriority(item.item),
        [acting, item](std::optional<Priority> priority) {
            acting->write(u"Set Priority"_s, item, Mutation::setPriority(priority));
        },
        this);
    m_choices = new ChoiceRow(std::move(choices), true, this);
}

// The limit is inclusive: with a strip of 200, a scaled gap of 12 and choices of 150, a width of
// 362 fits and 361 does not.
bool RowActions::fits(int width) const
{
    return m_strip->sizeHint().width() + Metrics::scaled(kRowSpacing) +
               m_choices->sizeHint().width() <=
           width;
}

int RowActions::heightForWidth(int width) const
{
    const int strip = m_strip->sizeHint().height();
    if (fits(width)) return std::max(strip, m_choices->sizeHint().height());
    return strip + Metrics::scaled(kColumnSpacing) + m_choices->heightForWidth(width);
}

QSize RowActions::sizeHint() const
{
    const int width =
        m_strip->sizeHint().width() + Metrics::scaled(kRowSpacing) + m_choices->sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize RowActions::minimumSizeHint() const
{
    // Stacked, the bar needs only the width of its wider part, so the choices count here with
    // their minimum width and the gap between the two does not count.
    const int width = std::max(m_strip->sizeHint().width(), m_choices->minimumSizeHint().width());
    return {width, heightForWidth(width)};
}

void RowActions::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void RowActions::arrange()
{
    const QSize strip = m_strip->sizeHint();
    m_stacked = !fits(width());
    if (!m_stacked) {
        // Both parts are centred on the row's height: a strip 24 high in a row of 40 starts at 8.
        const int rowHeight = height();
        m_strip->setGeometry(0, (rowHeight - strip.height()) / 2, strip.width(), strip.height());
        const QSize choices = m_choices->sizeHint();
        m_choices->setGeometry(strip.width() + Metrics::scaled(kRowSpacing),
                               (rowHeight - choices.height()) / 2, choices.width(),
                               choices.height());
        return;
    }
    m_strip->setGeometry(0, 0, strip.width(), strip.height());
    // Leading-aligned below the strip: as wide as the answers need, or the whole width when
    // they must stand in a column.
    const int top = strip.height() + Metrics::scaled(kColumnSpacing);
    const int wide = std::min(width(), m_choices->sizeHint().width());
    m_choices->setGeometry(0, top, wide, m_choices->heightForWidth(wide));
}

}  // namespace quorlen
