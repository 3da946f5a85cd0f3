#pragma once

#include "Mutations/Refusal.h"

#include <QString>
#include <QStringView>

#include <expected>

namespace quorlen {

// Changes one field of a Markdown file's front matter in place: the key keeps its line, the
// value keeps its quoting where it can and the blanks before it, and every other byte of the
// file (terminators, byte-order mark) stays. Values are quoted when their plain form would not
// read back exactly through the front-matter reader or would break the YAML or TOML; the
// reader processes no escapes, so a value is never escaped, only put between quotes that it
// does not contain. Each operation gives the whole new text or a refusal; it writes nothing.
namespace FrontMatterEditor {

// The refusal sentences, shown to users word for word.
inline constexpr QStringView kNoFrontMatter = u"It has no front-matter.";
inline constexpr QStringView kAlreadyPublished = u"Already published.";
inline constexpr QStringView kLineBreakInValue = u"A front-matter value can't hold a line break.";
inline constexpr QStringView kLineBreakInKey = u"A front-matter key can't hold a line break.";
inline constexpr QStringView kUnquotableValue =
    u"The value holds both kinds of quote, so the front-matter can't keep it as it is.";
// "Already " + the value + "."
QString alreadySentence(QStringView value);
// "Couldn't read " + the key + "."
QString unreadableSentence(QStringView key);

// Sets the key to the value: changes the first field with that key, or adds the field just
// above the closing delimiter.
std::expected<QString, Refusal> set(QStringView key, QStringView value, QStringView text);
// Sets "reviewed" (or "updated" when only that key exists) to the day, written as given.
std::expected<QString, Refusal> markReviewed(QStringView text, QStringView day);
// Sets "draft" to "false" when it reads as true.
std::expected<QString, Refusal> publish(QStringView text);
// Sets "draft" to "true".
std::expected<QString, Refusal> unpublish(QStringView text);

}  // namespace FrontMatterEditor
}  // namespace quorlen
