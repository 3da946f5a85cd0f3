/*
 * Maps triage choices to raw strings, to display titles and back from text. fromRaw accepts only
 * the exact raw spelling, while triageChoiceFromWord first tidies a written word and then relies
 * on fromRaw for the lookup.
 */
#include "Model/TriageChoice.h"

#include "Text/Unicode.h"

#include <array>

namespace quorlen {

namespace {

constexpr std::array kAllChoices = {TriageChoice::plan, TriageChoice::later, TriageChoice::drop};

// Spaces and tabs: the space separators and U+0009, never line breaks.
bool isHorizontalBlank(QChar c)
{
    return c == u'\t' || Unicode::isSpaceSeparator(c.unicode());
}

}  // namespace

QString toRaw(TriageChoice choice)
{
    switch (choice) {
        case TriageChoice::plan:
            return QStringLiteral("plan");
        case TriageChoice::later:
            return QStringLiteral("later");
        case TriageChoice::drop:
            return QStringLiteral("drop");
    }
    return {};
}

template <>
std::optional<TriageChoice> fromRaw<TriageChoice>(QStringView raw)
{
    for (const TriageChoice choice : kAllChoices) {
        if (raw == toRaw(choice)) return choice;
    }
    return std::nullopt;
}

template <>
std::span<const TriageChoice> allCases<TriageChoice>()
{
    return kAllChoices;
}

QString title(TriageChoice choice)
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

// Narrows a range from both ends, then lower-cases it for the exact lookup. For " Later" followed
// by a tab, start stops at 1 and end at 6, which leaves "later". A word of blanks ends with start
// equal to end, and the empty text names no choice.
std::optional<TriageChoice> triageChoiceFromWord(QStringView word)
{
    qsizetype start = 0;
    qsizetype end = word.size();
    while (start < end && isHorizontalBlank(word.at(start))) ++start;
    while (end > start && isHorizontalBlank(word.at(end - 1))) --end;
    return fromRaw<TriageChoice>(Unicode::lowercased(word.mid(start, end - start)));
}

}  // namespace quorlen
