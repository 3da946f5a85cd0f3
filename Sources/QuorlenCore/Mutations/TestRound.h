#pragma once

#include "Mutations/Refusal.h"
#include "Mutations/TestRoundSummary.h"
#include "Mutations/TestRoundTest.h"
#include "Text/TextLines.h"

#include <QString>
#include <QStringView>

#include <expected>
#include <optional>
#include <utility>
#include <vector>

namespace quorlen {

class MarkdownDocument;
struct Item;

// Rounds of a test plan (TESTING.md, TESTS.md or TEST.md): its summary, starting a new round
// (log line under the title, passed tests unticked, results cleared on request), and logging
// failed tests as bug entries into a bugs or todo file.
namespace TestRound {

// The refusal sentence, shown to users word for word.
inline constexpr QStringView kNoTests = u"There are no tests in it.";

// The tests of a test plan read by its path's built-in format, and the version of its round.
Summary summary(QStringView text, const QString& path);

// The plan with a new round for `version` begun on `date` ("yyyy-MM-dd").
std::expected<QString, Refusal> newRound(QStringView text, const QString& path, QStringView version,
                                         QStringView date, bool clearResults);

// The bugs file's new text with an entry for each test not logged there yet; `text` is none when
// the file does not exist. The result always ends with a line break (unless nothing was added).
QString logging(const std::vector<Test>& tests, const std::optional<QString>& ran,
                const std::optional<QString>& text, const QString& path);

// Whether the bugs file already holds an open item for the test's failure.
bool isLogged(const Test& test, QStringView text, const QString& path);

// The item's id, else its name.
QString label(const Item& item);
// The item's id ("T" and digits at the start of its text) and name.
std::pair<std::optional<QString>, QString> idAndName(const Item& item);

// The text of the indented "Result:" line under the line, or none.
std::optional<QString> result(qsizetype after, const MarkdownDocument& document);

// The first level-2 section whose heading is an open status heading, heading line included.
std::optional<LineRange> openSection(const MarkdownDocument& document);

// Whether new entries in the range (or the whole file) get boxes: yes when its top-level list
// items have none or one of them has a box.
bool usesBoxes(const MarkdownDocument& document, std::optional<LineRange> range);

// "- [ ] **T3 failed: Sync keeps both edits (1.2.0).** The second edit was lost"
QString entry(const Test& test, const std::optional<QString>& ran, bool boxed);

}  // namespace TestRound
}  // namespace quorlen
