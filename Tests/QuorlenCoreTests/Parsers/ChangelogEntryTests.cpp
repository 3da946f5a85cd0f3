/*
 * Checks how a Markdown changelog becomes the short entry shown to the user. `gist` shortens one
 * bullet, `latest` gathers the bullets of the newest version, and `whatsNew` collects those under
 * Added across several versions, falling back to the result of `latest` when it finds none. The
 * flag in the entry records which of the two it was and decides the title.
 */
#include "Parsers/ChangelogEntry.h"

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

const QString changelog =
    "# Changelog\n"
    "## 2.1.0\n"
    "### Added\n"
    "- Export to CSV. Works on any list.\n"
    "- Debug menu for support\n"
    "### Fixed\n"
    "- Crash on launch\n"
    "## 2.0.0\n"
    "### Added\n"
    "- Dark mode: follows the system\n";

}  // namespace

TEST(ChangelogEntry, GistKeepsTheFirstSentenceOrLabel)
{
    // The text is cut after a full stop followed by a space, or before a colon followed by a
    // space. The stop in 1.2 has no space after it, so that text stays whole. Bold marks and
    // backticks are removed.
    const std::vector<std::pair<QString, QString>> cases = {
        {"Adds **CSV** import. Also faster.", "Adds CSV import."},
        {"Importer: reads csv files", "Importer"},
        {"Supports 1.2 and up", "Supports 1.2 and up"},
        {"Uses `--flag`: now quiet", "Uses --flag"},
        {"  \tPadded text\t ", "Padded text"},
        {"Ends with a stop.", "Ends with a stop."},
        {"", ""},
    };
    for (const auto& [bullet, gist] : cases)
        EXPECT_EQ(ChangelogEntry::gist(bullet), gist) << bullet.toStdString();
}

TEST(ChangelogEntry, LatestReadsTheNewestVersionAndAllItsBullets)
{
    EXPECT_EQ(
        ChangelogEntry::latest(changelog),
        ChangelogEntry("2.1.0", {"Export to CSV.", "Debug menu for support", "Crash on launch"}));

    struct Case {
        QString text;
        std::optional<ChangelogEntry> entry;
    };
    // A version heading without a name is passed over, and only the first word of the name is
    // kept, so the date after 1.4.0 is lost. A version without bullets still gives an entry, while
    // a text without a version gives none.
    const std::vector<Case> cases = {
        {"# Changelog\n- loose bullet\n", std::nullopt},
        {"", std::nullopt},
        {"##   \n## 1.4.0 - 2025-03-01\n- A\n", ChangelogEntry("1.4.0", {"A"})},
        {"## [Unreleased]\r\n- A\r\n", ChangelogEntry("[Unreleased]", {"A"})},
        {"## 1.0\nNo bullets here.\n", ChangelogEntry("1.0", {})},
        // Indented bullets, asterisk bullets and indented headings are not read.
        {"## 1.0\n  - indented\n* star\n - spaced\n- kept\n  ## 2.0\n- also\n",
         ChangelogEntry("1.0", {"kept", "also"})},
        {"### Added\n- early\n## 1.0\n", ChangelogEntry("1.0", {})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChangelogEntry::latest(c.text), c.entry) << c.text.toStdString();
}

TEST(ChangelogEntry, WhatsNewGathersAddedBulletsOfRecentVersions)
{
    struct Case {
        QString text;
        int count;
        int reach;
        std::optional<ChangelogEntry> entry;
    };
    const ChangelogEntry newest("2.1.0",
                                {"Export to CSV.", "Debug menu for support", "Crash on launch"});
    // The first number limits the bullets, and zero or less means no limit. The second is how many
    // versions are searched, starting at the newest: 1 never gets to Dark mode in 2.0.0, and 0
    // searches none and so falls back. The two Added bullets that begin with Debug are left out of
    // the gathered list but appear in the fallback. The subsection name is matched by case, so
    // `### added` ends the gathering and B is not taken.
    const std::vector<Case> cases = {
        {changelog, 4, 10, ChangelogEntry("2.1.0", {"Export to CSV.", "Dark mode"}, true)},
        {changelog, 4, 1, ChangelogEntry("2.1.0", {"Export to CSV."}, true)},
        {changelog, 1, 10, ChangelogEntry("2.1.0", {"Export to CSV."}, true)},
        {changelog, 0, 10, ChangelogEntry("2.1.0", {"Export to CSV.", "Dark mode"}, true)},
        {changelog, -3, 10, ChangelogEntry("2.1.0", {"Export to CSV.", "Dark mode"}, true)},
        {changelog, 4, 0, newest},
        {"# Changelog\n### Added\n- Early\n", 4, 10, std::nullopt},
        // Added bullets above the first version heading are not gathered.
        {"### Added\n- Early\n## 1.0\n- Fix\n", 4, 10, ChangelogEntry("1.0", {"Fix"})},
        {"## 1.0\n### Fixed\n- Fix\n## 0.9\n### Added\n- Old\n", 4, 1,
         ChangelogEntry("1.0", {"Fix"})},
        // Other lines neither end the subsection nor add; a "### Added " heading with padding
        // counts.
        {"## 1.0\n###  Added \t\ntext\n- A\n### added\n- B\n", 4, 10,
         ChangelogEntry("1.0", {"A"}, true)},
        {"## 1.0\n### Added\n- Debug only\n", 4, 10, ChangelogEntry("1.0", {"Debug only"})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChangelogEntry::whatsNew(c.text, c.count, c.reach), c.entry)
            << c.text.toStdString() << " count " << c.count << " reach " << c.reach;
    }
}

TEST(ChangelogEntry, Title)
{
    EXPECT_EQ(ChangelogEntry("2.1.0", {}).title(),
              QStringView(u"What\u2019s new in 2.1.0").toString());
    EXPECT_EQ(ChangelogEntry("2.1.0", {"A"}, true).title(), "Recently added");
}
