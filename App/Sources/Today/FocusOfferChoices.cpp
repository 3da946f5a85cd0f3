/*
 * Maps an offer to its answers, leaving every effect to the callbacks in Answers, so it needs no
 * widget or controller.
 */
#include "Today/FocusOfferChoices.h"

namespace quorlen::FocusOfferChoices {

QString failedTitle(qsizetype count)
{
    if (count == 1) return QStringLiteral("Focus the Failed Test");
    return QStringLiteral("Focus the %1 Failed Tests").arg(count);
}

std::vector<Choice> make(const TaskList::Offer& offer, Answers answers)
{
    std::vector<Choice> made;
    made.push_back(Choice{QStringLiteral("Not Now"), answers.decline, true, std::nullopt, {}});
    if (offer.candidate)
        made.push_back(
            Choice{QStringLiteral("Make It the Focus"), answers.take, true, std::nullopt, {}});
    if (offer.failed) {
        // The callbacks are captured by copy, as the choice is run long after this function
        // returns. An offer that has gone makes the press do nothing. The tests focused are those
        // of the current offer, though the title keeps the count from when the row was made.
        auto choose = [answers] {
            const std::optional<TaskList::Offer> now =
                answers.current ? answers.current() : std::nullopt;
            if (!now || !now->failed) return;
            // Taken out before the offer is answered, so answering cannot change which tests
            // become the focus.
            const FailedTests tests = *now->failed;
            if (answers.answer) answers.answer();
            if (answers.focusTests) answers.focusTests(tests);
        };
        made.push_back(
            Choice{failedTitle(offer.failed->tests.size()), choose, true, std::nullopt, {}});
    }
    return made;
}

}  // namespace quorlen::FocusOfferChoices
