#pragma once

#include "Posts/PostsController.h"

#include <QDateTime>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace quorlen {

class DraftRow;
class GroupCard;
class PanelState;

// The Today page's block of unfinished writing: one card per site or shelf name, each listing
// its drafts newest first. Sources that share a name share a card, their drafts in the order
// the list gives them. An empty list shows no card; the page says what stands in its place.
class DraftCards final : public QWidget {
    Q_OBJECT

public:
    struct Pair {
        QString name;
        PostsController::Draft draft;
    };

    // `groups` as `PostsController::allDrafts` gives them; `cold`: they are shown as stale.
    DraftCards(const std::vector<PostsController::DraftGroup>& groups, PostsController& posts,
               PanelState& state, bool cold, std::function<QDateTime()> now = {},
               QWidget* parent = nullptr);

    // One pair per draft, in the groups' order.
    static std::vector<Pair> flattened(const std::vector<PostsController::DraftGroup>& groups);
    // The distinct names in the order they first come.
    static QStringList names(const std::vector<Pair>& pairs);

    const std::vector<Pair>& pairs() const { return m_pairs; }
    const std::vector<GroupCard*>& cards() const { return m_cards; }
    const std::vector<DraftRow*>& rows() const { return m_rows; }

private:
    std::vector<Pair> m_pairs;
    std::vector<GroupCard*> m_cards;
    std::vector<DraftRow*> m_rows;
};

}  // namespace quorlen
