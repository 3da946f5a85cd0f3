/*
 * Checks the JSON form of a focus record: a moment and, if there is one, a focus with a title and
 * optional details. Encoding is compared byte for byte, then decoded and encoded again. Other
 * tests cover which departures from the written form decoding accepts and which it refuses.
 * Records compare by instant, and the written form keeps only whole seconds, so a record with a
 * fraction does not survive the trip unchanged.
 */
#include "Model/FocusFile.h"

#include "Support/Printers.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace quorlen;
using Focus = FocusFile::Focus;

namespace {

// Most records below share this moment, written as 2025-03-07T09:30:00Z.
const QDateTime at(QDate(2025, 3, 7), QTime(9, 30), QTimeZone::utc());

// Meant for moments that can be written: value() throws if encoding gave nothing. The test of
// refused moments therefore calls encoded() directly.
QByteArray encode(const FocusFile& record)
{
    return record.encoded().value();
}

}  // namespace

TEST(FocusFile, ExactBytes)
{
    struct Case {
        FocusFile record;
        QByteArray bytes;
    };
    // Keys come out in alphabetical order, while the Focus constructor takes title, project,
    // folder, file and line. Absent details are left out rather than written as null. The Berlin
    // moment, 10:30:05.999, becomes 09:30:05Z: one hour back, with the fraction cut off and not
    // rounded up to 06.
    const std::vector<Case> cases = {
        {FocusFile(at), R"({"at":"2025-03-07T09:30:00Z"})"},
        {FocusFile(at, Focus("Ship it")),
         R"({"at":"2025-03-07T09:30:00Z","focus":{"title":"Ship it"}})"},
        {FocusFile(at, Focus("Phase 2: parser", "Quill", "/Users/me/code/quill",
                             "/Users/me/code/quill/PLAN.md", 12)),
         R"({"at":"2025-03-07T09:30:00Z","focus":{"file":"/Users/me/code/quill/PLAN.md",)"
         R"("folder":"/Users/me/code/quill","line":12,"project":"Quill","title":"Phase 2: parser"}})"},
        {FocusFile(at, Focus("t", std::nullopt, std::nullopt, "/a/b.md")),
         R"({"at":"2025-03-07T09:30:00Z","focus":{"file":"/a/b.md","title":"t"}})"},
        // Standard escaping for quotes and backslashes; other scripts stay UTF-8.
        {FocusFile(at, Focus(QString::fromUtf8("Say \"hi\" \\ Привет 日本"))),
         QByteArray(R"({"at":"2025-03-07T09:30:00Z","focus":{"title":"Say \"hi\" \\ )") +
             QByteArray("Привет 日本\"}}")},
        // Another zone and a fraction of a second: written in UTC, whole seconds.
        {FocusFile(QDateTime(QDate(2025, 3, 7), QTime(10, 30, 5, 999), QTimeZone("Europe/Berlin"))),
         R"({"at":"2025-03-07T09:30:05Z"})"},
        {FocusFile(QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc()),
                   Focus("x", {}, {}, {}, -3)),
         R"({"at":"0001-01-01T00:00:00Z","focus":{"line":-3,"title":"x"}})"},
    };
    // The second check compares bytes, not records, because the case with 999 milliseconds reads
    // back as a different moment.
    for (const Case& c : cases) {
        EXPECT_EQ(encode(c.record), c.bytes);
        const auto back = FocusFile::decoded(c.bytes);
        ASSERT_TRUE(back.has_value()) << c.bytes.toStdString();
        EXPECT_EQ(encode(*back), c.bytes);
    }
}

TEST(FocusFile, RoundTripsAndFractions)
{
    // With whole seconds and every detail set, the record read back equals the one written.
    const FocusFile full(at, Focus("A", "P", "/f", "/f/x.md", 3));
    EXPECT_EQ(FocusFile::decoded(encode(full)), full);
    const FocusFile none(at);
    const auto noneBack = FocusFile::decoded(encode(none));
    ASSERT_TRUE(noneBack.has_value());
    EXPECT_EQ(*noneBack, none);
    EXPECT_FALSE(noneBack->focus.has_value());

    // The fraction is not written, so the record read back is not the record written.
    const FocusFile fractional(at.addMSecs(250), Focus("A"));
    // 250 milliseconds are lost in writing, so only the moment differs: it comes back as the plain
    // 09:30:00, while the focus is unchanged.
    const auto back = FocusFile::decoded(encode(fractional));
    ASSERT_TRUE(back.has_value());
    EXPECT_NE(*back, fractional);
    EXPECT_EQ(back->at, at);
    EXPECT_EQ(back->focus, fractional.focus);
}

TEST(FocusFile, Equality)
{
    // Equality goes by the instant, not the zone: 09:30 in UTC and 18:30 in Tokyo are the same
    // moment.
    EXPECT_EQ(FocusFile(at), FocusFile(at.toTimeZone(QTimeZone("Asia/Tokyo"))));
    EXPECT_NE(FocusFile(at), FocusFile(at, Focus("A")));
    EXPECT_NE(FocusFile(at, Focus("A")), FocusFile(at, Focus("A", "P")));
    EXPECT_NE(FocusFile(at, Focus("A", {}, {}, {}, 1)), FocusFile(at, Focus("A", {}, {}, {}, 2)));
    EXPECT_EQ(FocusFile(at, Focus("A", "P", "/f", "/f/x", 2)),
              FocusFile(at, Focus("A", "P", "/f", "/f/x", 2)));
}

TEST(FocusFile, DecodingIsLenientAboutWhatItMayBe)
{
    // Offsets are converted to the instant they mean: 04:00 at -05:30 is 09:30 in UTC. Unknown
    // keys are skipped, both at the top and inside the focus, and null counts as absent for the
    // focus and its optional details.
    const std::vector<std::pair<QByteArray, FocusFile>> cases = {
        {R"({"extra":[1,2],"at":"2025-03-07T09:30:00Z"})", FocusFile(at)},
        {R"({"at":"2025-03-07T09:30:00Z","focus":null})", FocusFile(at)},
        {R"({"at":"2025-03-07T10:30:00+01:00"})", FocusFile(at)},
        {R"({"at":"2025-03-07T04:00:00-05:30"})", FocusFile(at)},
        {R"({"at":"2025-03-07T09:30:00Z","focus":{"title":"T","project":null,"folder":null,)"
         R"("file":null,"line":null,"other":true}})",
         FocusFile(at, Focus("T"))},
        {" {\"at\" : \"2025-03-07T09:30:00Z\"}\n", FocusFile(at)},
        // JSON escapes are read as the characters they stand for.
        {R"({"at":"2025-03-07T09:30:00\u005A"})", FocusFile(at)},
    };
    for (const auto& [bytes, record] : cases) {
        EXPECT_EQ(FocusFile::decoded(bytes), record) << bytes.toStdString();
    }
}

TEST(FocusFile, DecodingRefusesWhatItMayNotBe)
{
    const std::vector<QByteArray> cases = {
        "",
        "not json",
        "[]",
        R"("2025-03-07T09:30:00Z")",
        R"({})",
        R"({"focus":{"title":"T"}})",
        R"({"at":null})",
        R"({"at":1741339800})",
        R"({"at":"2025-03-07T09:30:00.000Z"})",
        R"({"at":"2025-03-07T09:30:00"})",
        R"({"at":"2025-03-07 09:30:00Z"})",
        R"({"at":"2025-02-30T09:30:00Z"})",
        R"({"at":"2025-03-07T24:00:00Z"})",
        R"({"at":"2025-03-07T09:30:60Z"})",
        R"({"at":"2025-03-07T09:30:00+25:00"})",
        R"({"at":"2025-03-07"})",
        R"({"at":"2025-03-07T09:30:00Z","focus":"T"})",
        R"({"at":"2025-03-07T09:30:00Z","focus":{}})",
        R"({"at":"2025-03-07T09:30:00Z","focus":{"title":null}})",
        R"({"at":"2025-03-07T09:30:00Z","focus":{"title":7}})",
        R"({"at":"2025-03-07T09:30:00Z","focus":{"title":"T","line":"12"}})",
        R"({"at":"2025-03-07T09:30:00Z","focus":{"title":"T","line":12.5}})",
        R"({"at":"2025-03-07T09:30:00Z","focus":{"title":"T","project":1}})",
        R"({"at":"2025-03-07T09:30:00Z","focus":{"title":"T","folder":false}})",
        R"({"at":"2025-03-07T09:30:00Z","focus":{"title":"T","file":[]}})",
    };
    for (const QByteArray& bytes : cases) {
        EXPECT_EQ(FocusFile::decoded(bytes), std::nullopt) << bytes.toStdString();
    }
    // Digits of other scripts are not date-time digits.
    EXPECT_EQ(FocusFile::decoded(QByteArray(R"({"at":"٢025-03-07T09:30:00Z"})")), std::nullopt);
}

TEST(FocusFile, MomentsTheFormCannotHoldAreRefused)
{
    // The written year has four digits and no sign. Year 1 fits as 0001 in the exact bytes above,
    // but year 10000 and year -5 do not, and an invalid QDateTime has no moment to write.
    EXPECT_FALSE(FocusFile(QDateTime()).encoded().has_value());
    EXPECT_FALSE(FocusFile(QDateTime(QDate(10000, 1, 1), QTime(0, 0), QTimeZone::utc()))
                     .encoded()
                     .has_value());
    EXPECT_FALSE(
        FocusFile(QDateTime(QDate(-5, 1, 1), QTime(0, 0), QTimeZone::utc())).encoded().has_value());
}
