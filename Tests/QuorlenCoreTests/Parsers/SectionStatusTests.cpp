/*
 * Checks two ways of reading a status out of a heading. The classify method searches for status
 * words anywhere in the text, while sectionStatus answers when nothing is left once status words
 * and decoration are taken away. Both give true for done, false for open and nullopt for no
 * verdict.
 */
#include "Parsers/SectionStatus.h"

#include "Support/TestText.h"

#include <QString>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

TEST(SectionStatus, ClassifyByContainedWords)
{
    const std::vector<std::pair<QString, std::optional<bool>>> cases = {
        {"Done", true},
        {"Fixed in 2.0", true},
        {"Unresolved", true},  // substrings count
        {"RESOLVED", true},
        {"Closed.", true},
        {"Completed work", true},
        {"Open", false},
        {"Todos", false},
        {"Active", false},
        {"Future enhancements", false},
        {"Open but done", true},  // done words win
        {"To do", std::nullopt},
        {"Notes", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [heading, expected] : cases)
        EXPECT_EQ(SectionStatus::classify(heading), expected) << heading.toStdString();
}

TEST(SectionStatus, StrictStatusNeedsOnlyWordsAndDecoration)
{
    // "Fixed in 2.0" is done for classify, but here "in 2.0" is left over, so the result is
    // nullopt. Stars, underscores, colons, full stops, dashes and check marks pass as decoration;
    // an exclamation mark does not.
    const std::vector<std::pair<QString, std::optional<bool>>> cases = {
        {"Done", true},
        {s(u"Fixed \u2705"), true},
        {s(u"\u2713 Done"), true},
        {"**Open:**", false},
        {"Closed.", true},
        {"_Todo_ - Active", false},
        {"Done\tFixed", true},
        {"Fixed in 2.0", std::nullopt},
        {"Open questions", std::nullopt},
        {"Future enhancements", std::nullopt},  // the "s" is left over
        {"Future enhancement", false},
        {"Notes", std::nullopt},
        {"Done!", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [heading, expected] : cases)
        EXPECT_EQ(SectionStatus::sectionStatus(heading), expected) << heading.toStdString();
}
