#pragma once

#include "Cards/Choice.h"
#include "TaskList/TaskList.h"

#include <functional>
#include <optional>
#include <vector>

namespace quorlen {

// The answers of a focus offer, the preferred one last: "Not Now", "Make It the Focus" when
// there is a candidate, and the failed-tests choice when there are failed tests.
namespace FocusOfferChoices {

struct Answers {
    std::function<void()> decline;
    std::function<void()> take;
    // The failed-tests choice: the offer as it stands when chosen (it may have gone since
    // the card was drawn), answering it, and making the tests the focus.
    std::function<std::optional<TaskList::Offer>()> current;
    std::function<void()> answer;
    std::function<void(const FailedTests&)> focusTests;
};

// "Focus the Failed Test", or "Focus the 3 Failed Tests".
QString failedTitle(qsizetype count);
std::vector<Choice> make(const TaskList::Offer& offer, Answers answers);

}  // namespace FocusOfferChoices

}  // namespace quorlen
