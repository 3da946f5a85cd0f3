/*
 * Checks the JSON form of KeptFocus, the keys it yields and how it narrows to a set of roots, then
 * how TestFolderSuggestion picks test-like folders from a project's open items. The two subjects
 * share no state, and each test builds its own values.
 */
#include "Snapshot/TestFolderSuggestion.h"
#include "TaskList/KeptFocus.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// Text that is not JSON and JSON of the wrong shape both come back as an error, so a case expected
// to fail must itself be well-formed JSON to test the decoding.
std::expected<KeptFocus, QString> decode(const char* json)
{
    auto value = JsonValue::parse(QByteArray(json));
    if (!value) return std::unexpected(value.error());
    return KeptFocus::fromJson(*value);
}

}  // namespace

TEST(KeptFocus, RoundTripsThroughJson)
{
    const KeptFocus kept{{{"R", "p"}, {"S", ""}},
                         {{"R", "p/a.md"}},
                         {FailedTests{{"R", "TESTS.md"}, {"logs in", "logs out"}}},
                         true};
    const QByteArray written = *kept.toJson().write();
    EXPECT_EQ(decode(written.constData()), kept);
}

TEST(KeptFocus, Decoding)
{
    EXPECT_EQ(decode("{}"), KeptFocus{});
    // An entry under "tests" needs both its file and its list of tests, though the list may be
    // empty. Missing top-level parts simply take their defaults.
    EXPECT_FALSE(decode(R"({"tests": [{"tests": ["a"]}]})"));
    EXPECT_FALSE(decode(R"({"tests": [{"file": {"root": "R", "path": "T.md"}}]})"));
    EXPECT_FALSE(decode(R"({"p0s": "yes"})"));
    EXPECT_TRUE(decode(R"({"tests": [{"file": {"root": "R", "path": "T.md"}, "tests": []}]})"));
}

TEST(KeptFocus, KeysAndWithin)
{
    EXPECT_TRUE(KeptFocus{}.keys().isEmpty());
    KeptFocus kept;
    kept.p0s = true;
    EXPECT_EQ(kept.keys(), QSet<TaskListKey>{TaskListKey::p0()});
    kept.projects = {{"R", "a"}};
    kept.files = {{"R", "a"}, {"S", "b.md"}};
    kept.tests = {FailedTests{{"S", "TESTS.md"}, {}}};
    const QSet<TaskListKey> keys = kept.keys();
    // Five entries make four keys: p0, R/a, S/b.md and the failed tests of S/TESTS.md.
    EXPECT_EQ(keys.size(), 4);  // the project and the file at R/a make one key
    EXPECT_TRUE(keys.contains(TaskListKey::tests({"S", "TESTS.md"})));
    // The leading null character keeps this heading apart from any without one. It is added as a
    // QChar because a C string would end at it.
    EXPECT_EQ(TaskListKey::tests({"S", "T"}).heading, QString(QChar(0)) + "failed tests");

    // With no roots left, everything tied to a root goes, but the p0 flag belongs to none and
    // stays.
    const KeptFocus none = kept.within({});
    EXPECT_EQ(none, (KeptFocus{{}, {}, {}, true}));
    const KeptFocus onlyS = kept.within({"S"});
    EXPECT_EQ(onlyS.files, (QSet<RootPath>{RootPath{"S", "b.md"}}));
    EXPECT_EQ(onlyS.tests.size(), 1u);
    EXPECT_TRUE(onlyS.projects.isEmpty());
}

TEST(TestFolderSuggestion, Find)
{
    const auto open = [](const char* path, ItemStatus status = ItemStatus::open) {
        IndexedItem indexed;
        indexed.item.path = QString::fromUtf8(path);
        indexed.item.status = status;
        return indexed;
    };
    // Finished items do not count towards a suggestion.
    EXPECT_EQ(TestFolderSuggestion::find({"R", "p"}, {open("p/tests/a.md", ItemStatus::done)}),
              std::nullopt);
    // Neither path counts: the all-capitals "TESTS" is not recognised, and in "p/tests" the name
    // is the last part of the path, not a folder holding a file.
    EXPECT_EQ(TestFolderSuggestion::find({"R", "p"}, {open("p/TESTS/a.md"), open("p/tests")}),
              std::nullopt);
    const auto found = TestFolderSuggestion::find(
        {"R", ""}, {open("tests/fixtures/notes.md"), open("examples/a.md"), open("Tests/b.md")});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->count, 3);
    // Names keep their spelling and are sorted with capitals first, so "Tests" and "tests" are
    // listed separately. For tests/fixtures/notes.md only the outer folder is listed.
    EXPECT_EQ(found->folders, (QStringList{"Tests", "examples", "tests"}));
    EXPECT_TRUE(found->hasTests() && found->hasExamples());
    // Folder names are given relative to the project, so the "p/" is gone.
    const auto nested = TestFolderSuggestion::find({"R", "p"}, {open("p/fixtures/x/y.md")});
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->folders, QStringList{"fixtures"});
    EXPECT_FALSE(nested->hasExamples());
}
