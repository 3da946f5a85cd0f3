/*
 * Checks whole sample copies against stored results. Each parameter names a folder under
 * clipboard/: its input.txt is analysed, the analysis is written out as text and compared with
 * analysis.txt, and the transforms it suggests are then applied and compared with output.txt. The
 * second half runs on the first half's analysis, so one wrong suggestion can fail both
 * comparisons.
 */
#include "Clipboard/ClipAnalysis.h"
#include "Clipboard/ClipTransform.h"
#include "Clipboard/LinkCleaner.h"

#include "Support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

namespace {

QString joined(const std::vector<ClipTransform>& transforms)
{
    QStringList names;
    for (ClipTransform t : transforms) names.append(ClipTransforms::toRaw(t));
    return names.join(QStringLiteral(", "));
}

// The analysis written the way the fixtures write it; the suggested set in apply order.
QString described(const ClipAnalysis& a)
{
    std::vector<ClipTransform> suggested;
    // Walking allCases() instead of the set gives the names a fixed order, so the text compares
    // equal however the set iterates.
    for (ClipTransform t : ClipTransforms::allCases()) {
        if (a.suggested.contains(t)) suggested.push_back(t);
    }
    return QStringLiteral("hint: ") + a.hint.value_or(QStringLiteral("(none)")) +
           QStringLiteral("\noffered: ") + joined(a.offered) + QStringLiteral("\nsuggested: ") +
           joined(suggested) + QStringLiteral("\nlooksLikeCode: ") +
           (a.looksLikeCode ? QStringLiteral("true") : QStringLiteral("false")) +
           QStringLiteral("\nunindent: ") + a.unindent.toRaw() + u'\n';
}

class ClipFixtures : public testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(ClipFixtures, AnalysisAndSuggestedOutput)
{
    const QString dir = QStringLiteral("clipboard/") + QString::fromUtf8(GetParam());
    const QString input = readFixture(dir + QStringLiteral("/input.txt"));
    // Stops the case before an empty input can be compared with anything.
    ASSERT_FALSE(input.isEmpty());

    const ClipAnalysis analysis =
        ClipAnalysis::of(input, false, false, true, UnindentMode::common, LinkCleaner::defaults());
    EXPECT_EQ(described(analysis).toStdString(),
              readFixture(dir + QStringLiteral("/analysis.txt")).toStdString());

    // The stored output carries one final line break that is not part of the expected text. Just
    // one is cut, so an output that itself ends in a break needs two in the file.
    QString expected = readFixture(dir + QStringLiteral("/output.txt"));
    ASSERT_TRUE(expected.endsWith(u'\n'));
    expected.chop(1);
    const QString output = ClipTransforms::apply(analysis.suggested, input, MarkdownStyle::standard,
                                                 analysis.unindent, LinkCleaner::defaults());
    EXPECT_EQ(output.toStdString(), expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Copies, ClipFixtures,
                         testing::Values("terminal-prompts", "hard-wrapped", "tracking-link",
                                         "callout-note", "code-first-line-at-margin", "line-art"));
