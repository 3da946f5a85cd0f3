/*
 * Works out what changing a triage decision does to the plan's text, and wraps it as a file
 * change. `sorting` decides whether the plan is touched at all and calls `edited`, which takes the
 * old line out before putting the new one in. Plan and later leave a line in the plan; drop and no
 * decision do not.
 */
#include "Clipboard/CopyTriage.h"

#include "Mutations/TriagePlan.h"

namespace quorlen {

namespace {

bool writes(std::optional<TriageChoice> choice)
{
    return choice == TriageChoice::plan || choice == TriageChoice::later;
}

QString word(TriageChoice choice)
{
    switch (choice) {
        case TriageChoice::plan:
            return QStringLiteral("Plan");
        case TriageChoice::later:
            return QStringLiteral("Later");
        case TriageChoice::drop:
            return QStringLiteral("Drop");
    }
    return {};
}

}  // namespace

std::optional<QString> CopyTriage::edited(std::optional<TriageChoice> previous,
                                          std::optional<TriageChoice> next, const QString& line,
                                          const std::optional<QString>& title,
                                          const std::optional<QString>& phase, const QString& text)
{
    QString current = text;
    // Going from plan to later removes the line first, so the item never stands in the plan twice.
    // The phase is passed only for an earlier plan decision.
    if (writes(previous)) {
        auto removed = TriagePlan::removing(
            line, previous == TriageChoice::plan ? phase : std::nullopt, current);
        if (!removed) return std::nullopt;
        current = *removed;
    }
    if (next == TriageChoice::plan) return TriagePlan::plan(line, title, phase, current).text;
    if (next == TriageChoice::later) return TriagePlan::later(line, current);
    // With drop or no decision next, the text is returned with just the old line gone.
    return current;
}

CopyTriage::Sorting CopyTriage::sorting(std::optional<TriageChoice> previous,
                                        std::optional<TriageChoice> next, const QString& line,
                                        const std::optional<QString>& title,
                                        const std::optional<QString>& phase, const RootPath& file,
                                        const std::optional<QString>& plan)
{
    Sorting sorting{std::nullopt, phase,
                    next ? QStringLiteral("Triage ") + word(*next) : QStringLiteral("Triage")};
    // Going from drop to undecided, for example, leaves the file alone: `change` stays empty, and
    // the title is "Triage".
    if (!writes(previous) && !writes(next)) return sorting;
    if (next == TriageChoice::plan)
        sorting.phase = TriagePlan::plan(line, title, phase, plan.value_or(newPlan)).phase;
    if (plan) {
        auto edit = [=](const QString& text) -> std::expected<QString, Refusal> {
            // The edit works on the text it is handed, not on `plan`, so it refuses if the earlier
            // line has gone in the meantime.
            auto result = edited(previous, next, line, title, phase, text);
            if (!result)
                return std::unexpected(
                    Refusal::notApplicable(QStringLiteral("It's no longer in the plan.")));
            return *result;
        };
        sorting.change = FileChange(file, FileChange::Edit{edit});
    } else if (auto made = edited(previous, next, line, title, phase, newPlan)) {
        sorting.change = FileChange(file, FileChange::Create{*made});
    }
    return sorting;
}

}  // namespace quorlen
