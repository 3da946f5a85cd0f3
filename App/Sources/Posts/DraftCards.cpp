/*
 * Turns groups of drafts into a column of cards, one for each distinct group name. The groups are
 * first flattened into pairs of name and draft; the constructor then walks the distinct names and
 * picks out the pairs that carry each, which is how groups of the same name end up on one card.
 * All of it is built once, in the constructor, so a changed list needs a new widget.
 */
#include "Posts/DraftCards.h"

#include "Panel/Palette.h"
#include "Panel/Typeface.h"
#include "Posts/DraftRow.h"
#include "Rows/GroupCard.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

constexpr int kCardGap = 12;

}  // namespace

DraftCards::DraftCards(const std::vector<PostsController::DraftGroup>& groups,
                       PostsController& posts, PanelState& state, bool cold,
                       std::function<QDateTime()> now, QWidget* parent)
    : QWidget(parent), m_pairs(flattened(groups))
{
    setObjectName(u"draftCards"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kCardGap);
    const Look look = Look::of(palette(), false);
    // Groups A (1, 2), B (3) and A (4) give card A with 1, 2, 4 and card B with 3. `m_rows` then
    // runs 1, 2, 4, 3 while `m_pairs` runs 1, 2, 3, 4, so the two must not be matched by index.
    for (const QString& name : names(m_pairs)) {
        auto* title = new QLabel(name);
        title->setObjectName(u"draftGroupName"_s);
        title->setFont(Typeface::sized(13, QFont::DemiBold));
        // A name that happens to look like markup is shown as typed.
        title->setTextFormat(Qt::PlainText);
        QPalette colours = title->palette();
        colours.setColor(QPalette::WindowText, Palette::text(look));
        title->setPalette(colours);

        auto* stack = new QWidget;
        auto* rows = new QVBoxLayout(stack);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (const Pair& pair : m_pairs) {
            if (pair.name != name) continue;
            // `now` is copied rather than moved, since the rows after this one need it too.
            auto* row = new DraftRow(pair.draft, posts, state, cold, now, stack);
            rows->addWidget(row);
            m_rows.push_back(row);
        }
        auto* card = new GroupCard({title}, nullptr, {stack}, this);
        card->setAccessibleName(name);
        column->addWidget(card);
        m_cards.push_back(card);
    }
}

std::vector<DraftCards::Pair> DraftCards::flattened(
    const std::vector<PostsController::DraftGroup>& groups)
{
    // A group without drafts adds no pair, so its name gets no card.
    std::vector<Pair> pairs;
    for (const PostsController::DraftGroup& group : groups)
        for (const PostsController::Draft& draft : group.drafts)
            pairs.push_back(Pair{group.name, draft});
    return pairs;
}

QStringList DraftCards::names(const std::vector<Pair>& pairs)
{
    QStringList found;
    for (const Pair& pair : pairs)
        if (!found.contains(pair.name)) found << pair.name;
    return found;
}

}  // namespace quorlen
