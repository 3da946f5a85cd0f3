#pragma once

#include "Model/StateKey.h"

#include <QStringList>

// Every key the panel and its tabs keep about their views, the one place each is spelled. The
// table's order is the order a reset removes them in.
namespace quorlen::StateKeys {

using O = StateKey::Owner;
using K = StateKey::Kind;

// clang-format off
// The window's place.
inline constexpr StateKey edge{u"panel.edge", O::placement};
inline constexpr StateKey width{u"panel.width", O::placement};
inline constexpr StateKey wasShown{u"panel.wasShown", O::placement};
inline constexpr StateKey wasFloating{u"panel.wasFloating", O::placement};
inline constexpr StateKey floatingFrame{u"panel.floatingFrame", O::placement};
inline constexpr StateKey dockedTop{u"panel.dockedTop", O::placement, K::obsolete};
inline constexpr StateKey dockedHeight{u"panel.dockedHeight", O::placement, K::obsolete};
// The panel state shared by every view.
inline constexpr StateKey tab{u"panel.tab", O::panel};
inline constexpr StateKey scopes{u"panel.scopes", O::panel};  // an older form, read when "panel.pick" is missing
inline constexpr StateKey pick{u"panel.pick", O::panel};
inline constexpr StateKey filters{u"panel.filters", O::panel};
inline constexpr StateKey postsShow{u"panel.postsShow", O::panel};
inline constexpr StateKey fileChoice{u"panel.fileChoice", O::panel};
inline constexpr StateKey snoozedChoice{u"panel.snoozedChoice", O::panel};
inline constexpr StateKey clipShow{u"panel.clipShow", O::panel};
inline constexpr StateKey barShown{u"panel.barShown", O::panel};
inline constexpr StateKey projectCardOpen{u"panel.projectCardOpen", O::panel};
inline constexpr StateKey todayShow{u"panel.todayShow", O::panel};
inline constexpr StateKey recent{u"panel.recent", O::panel, K::obsolete};
// The Today and Tasks tabs.
inline constexpr StateKey focusPrompts{u"focusPrompts", O::tasks};
inline constexpr StateKey focusCardOpen{u"focusCardOpen", O::tasks};
inline constexpr StateKey focusCardsOpen{u"focusCardsOpen", O::tasks};  // an older form of "focusCardOpen"
inline constexpr StateKey focusOffers{u"focusOffers", O::tasks};
inline constexpr StateKey focusOfferLeading{u"focusOfferLeading", O::tasks};
inline constexpr StateKey newTaskSections{u"newTaskSections", O::tasks};
inline constexpr StateKey openPlanFolds{u"openPlanFolds", O::tasks};
inline constexpr StateKey planPhaseStates{u"planPhaseStates", O::tasks};
inline constexpr StateKey healthTasks{u"healthTasks", O::tasks};
inline constexpr StateKey focusKept{u"focusKept", O::tasks, K::kept};
inline constexpr StateKey postTasksTakenOut{u"postTasksTakenOut", O::tasks, K::kept};
// The projects board.
inline constexpr StateKey projectsLooked{u"projects.looked", O::projects};
inline constexpr StateKey projectsLookedSince{u"projects.lookedSince", O::projects};
inline constexpr StateKey projectsReviewedFlags{u"projects.reviewedFlags", O::projects};
// The Obsidian plugin hint (also read and written as a preference).
inline constexpr StateKey obsidianHintDone{u"obsidianHintDone", O::obsidianHint};
// The Clipboard tab.
inline constexpr StateKey clipboardAccessCardSeen{u"clipboard.accessCardSeen", O::clipboard};
inline constexpr StateKey clipboardLastFile{u"clipboard.lastFile", O::clipboard};
// The Posts tab.
inline constexpr StateKey postsDetail{u"posts.detail", O::posts};
// clang-format on

// Every key above, in this order.
// clang-format off
inline constexpr StateKey table[] = {
    edge, width, wasShown, wasFloating, floatingFrame, dockedTop, dockedHeight,
    tab, scopes, pick, filters, postsShow, fileChoice, snoozedChoice, clipShow, barShown,
    projectCardOpen, todayShow, recent,
    focusPrompts, focusCardOpen, focusCardsOpen, focusOffers, focusOfferLeading, newTaskSections,
    openPlanFolds, planPhaseStates, healthTasks, focusKept, postTasksTakenOut,
    projectsLooked, projectsLookedSince, projectsReviewedFlags,
    obsidianHintDone,
    clipboardAccessCardSeen, clipboardLastFile,
    postsDetail,
};
// clang-format on

// The keys of one kind, in the table's order; of one owner only when given.
QStringList named(StateKey::Kind kind);
QStringList named(StateKey::Kind kind, StateKey::Owner owner);

}  // namespace quorlen::StateKeys
