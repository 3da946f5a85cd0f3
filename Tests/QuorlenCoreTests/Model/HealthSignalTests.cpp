/*
 * Checks the signals about a project's health: how recent its activity is, whether a document lags
 * behind that activity, and which setup files are missing. The Health functions build signals from
 * dates or file names, and the tests compare them with signals made by hand, along with their
 * tone. Drift and missing setup give nothing when all is well, while recency gives a signal either
 * way. The remaining tests cover equality, hashing and the JSON form, which holds exactly one kind
 * of signal.
 */
#include "Model/HealthSignal.h"

#include "Support/Printers.h"

#include <QSet>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace quorlen;
using Tone = HealthSignal::Tone;

namespace {

// Passed to the recency checks as the current time, so the results do not depend on the clock.
const QDateTime now(QDate(2025, 3, 10), QTime(12, 0), QTimeZone::utc());
// In seconds. The 64-bit type matters where days are turned into milliseconds: 30 * day * 1000 is
// 2,592,000,000, more than a 32-bit int can hold.
constexpr qint64 day = 86'400;

}  // namespace

TEST(HealthSignal, RecencyThreshold)
{
    struct Case {
        qint64 secondsBefore;  // last activity this long before now
        qint64 threshold;
        bool stale;
    };
    // The threshold is in days and must be passed, not just reached: exactly 30 days is still
    // fresh, one second more is stale. With a threshold of -1 even activity at this very moment is
    // stale. The last two cases use the limits of qint64, which would overflow if multiplied by
    // 86,400.
    const std::vector<Case> cases = {
        {30 * day, 30, false},
        {30 * day + 1, 30, true},
        {-5 * day, 30, false},  // in the future
        {0, 0, false},
        {1, 0, true},
        {0, -1, true},
        {400 * day, 365, true},
        {1000 * day, std::numeric_limits<qint64>::max(), false},
        {-1000 * day, std::numeric_limits<qint64>::min(), true},
    };
    for (const Case& c : cases) {
        // A negative secondsBefore puts the last activity after now.
        const QDateTime last = now.addSecs(-c.secondsBefore);
        const HealthSignal signal = Health::recency(last, now, c.threshold);
        EXPECT_EQ(signal, HealthSignal(HealthSignal::Recency{last, c.stale}))
            << c.secondsBefore << " " << c.threshold;
        EXPECT_EQ(signal.tone(), c.stale ? Tone::attention : Tone::healthy);
    }
    // A millisecond past the threshold counts too.
    const HealthSignal justOver = Health::recency(now.addMSecs(-30 * day * 1000 - 1), now);
    // Leaving out the threshold uses the default of 30 days. std::get throws if the signal holds
    // another kind.
    EXPECT_TRUE(std::get<HealthSignal::Recency>(justOver.value).stale);
}

TEST(HealthSignal, DocumentDrift)
{
    // Drift is the time from the review to the last activity; the current time plays no part. A
    // gap of 31 days gives a signal, 30 days does not, and neither does a review made after the
    // activity.
    const QDateTime last = now.addDays(-2);
    EXPECT_EQ(Health::docDrift("PLAN.md", last.addDays(-31), last),
              HealthSignal(HealthSignal::DocDrift{"PLAN.md", last.addDays(-31), last}));
    const auto drift = Health::docDrift("PLAN.md", last.addDays(-31), last);
    ASSERT_TRUE(drift.has_value());
    EXPECT_EQ(drift->tone(), Tone::attention);
    EXPECT_EQ(Health::docDrift("PLAN.md", last.addDays(-30), last), std::nullopt);
    EXPECT_EQ(Health::docDrift("PLAN.md", last.addDays(1), last), std::nullopt);
    // With its own threshold of 2 days, a gap of 3 is enough.
    EXPECT_TRUE(Health::docDrift("README.md", last.addDays(-3), last, 2).has_value());
    EXPECT_EQ(Health::defaultDriftDays, 30);
    EXPECT_EQ(Health::defaultStaleDays, 30);
}

TEST(HealthSignal, MissingSetupFiles)
{
    struct Case {
        QStringList names;
        QStringList missing;  // empty: no signal
    };
    // Case and endings do not matter: claude.local.md counts as CLAUDE, and even .readme counts as
    // README. Other spellings do not count, so LICENCE, COPYING and LICENSE-MIT together still
    // leave LICENSE missing. The missing names are expected in the order README, LICENSE,
    // CHANGELOG, CLAUDE, whatever the order of the input.
    const std::vector<Case> cases = {
        {{"README.md", "license", "CHANGELOG.md", "CLAUDE.md"}, {}},
        {{"README.md", "license", "CHANGELOG.md"}, {"CLAUDE"}},
        {{}, {"README", "LICENSE", "CHANGELOG", "CLAUDE"}},
        {{"LICENSE.txt", "Readme.markdown", "changelog", "claude.local.md"}, {}},
        {{"LICENCE", "COPYING", "LICENSE-MIT", "README"}, {"LICENSE", "CHANGELOG", "CLAUDE"}},
        {{".github", "...", ".readme"}, {"LICENSE", "CHANGELOG", "CLAUDE"}},
    };
    for (const Case& c : cases) {
        const auto signal = Health::missingSetup(c.names);
        // When nothing is missing there must be no signal at all, not one with an empty list, and
        // the checks below would have nothing to look at.
        if (c.missing.isEmpty()) {
            EXPECT_EQ(signal, std::nullopt) << c.names.join(',').toStdString();
            continue;
        }
        ASSERT_TRUE(signal.has_value()) << c.names.join(',').toStdString();
        EXPECT_EQ(*signal, HealthSignal(HealthSignal::MissingSetup{c.missing}));
        EXPECT_EQ(signal->tone(), Tone::suggestion);
    }
}

TEST(HealthSignal, EqualityAndHash)
{
    // The order of the missing files is part of the value, so the same two names swapped make a
    // different signal.
    const HealthSignal a(HealthSignal::MissingSetup{{"README", "CLAUDE"}});
    const HealthSignal b(HealthSignal::MissingSetup{{"CLAUDE", "README"}});
    EXPECT_NE(a, b);
    EXPECT_EQ(a, HealthSignal(HealthSignal::MissingSetup{{"README", "CLAUDE"}}));
    EXPECT_EQ(qHash(a), qHash(HealthSignal(HealthSignal::MissingSetup{{"README", "CLAUDE"}})));
    const HealthSignal r1(HealthSignal::Recency{now, false});
    // 12:00 in UTC and 13:00 in Berlin are one instant, so the two signals are equal and must hash
    // alike for QSet to merge them.
    const HealthSignal r2(HealthSignal::Recency{now.toTimeZone(QTimeZone("Europe/Berlin")), false});
    EXPECT_EQ(r1, r2);
    EXPECT_EQ(qHash(r1), qHash(r2));
    EXPECT_NE(r1, HealthSignal(HealthSignal::Recency{now.addMSecs(1), false}));
    EXPECT_NE(r1, HealthSignal(HealthSignal::Recency{now, true}));
    QSet<HealthSignal> set{a, b, r1, r2};
    // Four signals go in, but r1 and r2 are equal, which leaves 3.
    EXPECT_EQ(set.size(), 3);
    EXPECT_EQ(qHash(Tone::healthy), qHash(Tone::healthy));
}

TEST(HealthSignal, JsonRoundTrip)
{
    // 40 days before 10 March 2025 is 29 January. The 123 milliseconds show that fractions are
    // written and read back here.
    const QDateTime reviewed = now.addDays(-40).addMSecs(123);
    // The single outer key names the kind of signal and its fields sit inside, sorted by key.
    // Times carry three digits of milliseconds even when these are zero, and the file list keeps
    // its own order.
    const std::vector<std::pair<HealthSignal, QByteArray>> cases = {
        {HealthSignal(HealthSignal::Recency{now, true}),
         R"({"recency":{"lastActivity":"2025-03-10T12:00:00.000Z","stale":true}})"},
        {HealthSignal(HealthSignal::DocDrift{"docs/PLAN.md", reviewed, now}),
         R"({"docDrift":{"doc":"docs/PLAN.md","lastActivity":"2025-03-10T12:00:00.000Z",)"
         R"("reviewed":"2025-01-29T12:00:00.123Z"}})"},
        {HealthSignal(HealthSignal::MissingSetup{{"LICENSE", "CLAUDE"}}),
         R"({"missingSetup":{"files":["LICENSE","CLAUDE"]}})"},
    };
    for (const auto& [signal, text] : cases) {
        EXPECT_EQ(signal.toJson().write().value(), text);
        const auto read = HealthSignal::fromJson(JsonValue::parse(text).value());
        ASSERT_TRUE(read.has_value()) << text.toStdString();
        EXPECT_EQ(*read, signal);
    }
}

TEST(HealthSignal, JsonReadingIsStrict)
{
    // value() throws on text that is not JSON, so each refusal below comes from fromJson and not
    // from the parser.
    const auto read = [](const char* text) {
        return HealthSignal::fromJson(JsonValue::parse(QByteArray(text)).value());
    };
    // Unknown keys beside the one case are not counted; zone offsets are read.
    const auto ok = read(R"({"note":1,"recency":{"lastActivity":"2025-03-10T13:00:00+01:00",)"
                         R"("stale":false,"x":2}})");
    ASSERT_TRUE(ok.has_value());
    // 13:00 at +01:00 is 12:00 in UTC, the same instant as now. A time without a fraction is read
    // as well.
    EXPECT_EQ(*ok, HealthSignal(HealthSignal::Recency{now, false}));

    // Each of the two parts would be valid alone; having both is what is refused. An object with
    // only an unknown key counts as having none and gives the same error.
    const auto both = read(R"({"recency":{"lastActivity":"2025-03-10T12:00:00Z","stale":true},)"
                           R"("docDrift":{"doc":"a","reviewed":"2025-03-10T12:00:00Z",)"
                           R"("lastActivity":"2025-03-10T12:00:00Z"}})");
    ASSERT_FALSE(both.has_value());
    EXPECT_EQ(both.error(), "Invalid number of keys found, expected one.");
    EXPECT_EQ(read(R"({"other":{}})").error(), "Invalid number of keys found, expected one.");

    // Every field of a signal is required and must have the right type. A time without a zone is
    // refused because it names no definite instant, and one entry that is not a string refuses the
    // whole file list.
    const std::vector<const char*> bad = {
        R"([])",
        R"({"recency":[]})",
        R"({"recency":{"stale":true}})",
        R"({"recency":{"lastActivity":"2025-03-10T12:00:00Z"}})",
        R"({"recency":{"lastActivity":"2025-03-10T12:00:00Z","stale":"yes"}})",
        R"({"recency":{"lastActivity":"2025-03-10T12:00:00","stale":true}})",
        R"({"recency":{"lastActivity":12,"stale":true}})",
        R"({"docDrift":{"reviewed":"2025-03-10T12:00:00Z","lastActivity":"2025-03-10T12:00:00Z"}})",
        R"({"docDrift":{"doc":"a","lastActivity":"2025-03-10T12:00:00Z"}})",
        R"({"missingSetup":{}})",
        R"({"missingSetup":{"files":[1]}})",
    };
    for (const char* text : bad) EXPECT_FALSE(read(text).has_value()) << text;
}
