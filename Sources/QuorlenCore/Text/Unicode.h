#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace quorlen {

// The one place Unicode character properties, grapheme clusters, casing and normalisation
// come from, so every rule in the app uses the same tables. ASCII input takes a fast path
// and never pays for ICU or grapheme segmentation.
namespace Unicode {

// A grapheme cluster (user-perceived character) as a UTF-16 range of the string it came from.
struct Grapheme {
    qsizetype start = 0;
    qsizetype length = 0;
    qsizetype end() const { return start + length; }
    bool operator==(const Grapheme&) const = default;
};

// A Unicode scalar with the UTF-16 offset and width (1 or 2 units) it has in its string.
struct Scalar {
    char32_t value = 0;
    qsizetype offset = 0;
    qsizetype width = 1;
};

bool isAscii(QStringView text);

// Scalar properties.
bool isWhiteSpace(char32_t c);    // White_Space
bool isAlphabetic(char32_t c);    // Alphabetic (not QChar::isLetter)
bool hasNumericType(char32_t c);  // Numeric_Type is Decimal, Digit or Numeric
// The whole-number value of a scalar whose numeric value is an integer (any script's digits,
// Roman numerals, ...); none for other scalars and for fractions.
std::optional<long long> wholeNumberValue(char32_t c);
bool isUppercaseLetter(char32_t c);  // general category Lu
bool isSpaceSeparator(char32_t c);   // general category Zs

// Scalars of a UTF-16 string; a lone surrogate is returned as itself.
std::vector<Scalar> scalars(QStringView text);
// The scalar that starts at UTF-16 offset i, which must lie in the text (a lone surrogate is
// returned as itself).
Scalar scalarAt(QStringView text, qsizetype i);

// Extended grapheme clusters.
std::vector<Grapheme> graphemes(QStringView text);
qsizetype graphemeCount(QStringView text);

// The last `count` characters (grapheme clusters) of the text, or all of it.
QString lastCharacters(const QString& text, qsizetype count);

// Full default (locale-independent) case mappings.
QString lowercased(QStringView text);
QString uppercased(QStringView text);

// How `folded()` makes texts that differ only in case and marks equal.
struct Folding {
    enum class Case {
        folded,   // full case folding ("Straße" and "STRASSE" fold alike), then lower case
        lowered,  // lower case only ("ß" stays)
    };
    Case letterCase = Case::folded;
    // Full-width forms of ASCII and the ideographic space become their plain counterparts.
    bool width = false;
    // The current locale's rules for the dotted and dotless i (Turkish, Azerbaijani), read on
    // every call; otherwise the default rules.
    bool localeRules = false;
};

// The text decomposed, case-mapped as `how` says, its nonspacing marks (diacritics) dropped and
// composed again (NFC). ASCII text only has its capitals lowered.
QString folded(QStringView text, Folding how = {});

// Canonical composition / decomposition.
QString nfc(QStringView text);
QString nfd(QStringView text);

// Text cut at UTF-16 positions may hold half of a surrogate pair; each such half becomes
// U+FFFD, as a decoder would read it.
QString repairingSurrogates(QString text);
bool hasUnpairedSurrogate(QStringView text);

// Whitespace as the core module means it: a character (grapheme cluster) whose first scalar is
// White_Space.
bool isWhiteSpaceCharacter(QStringView text, const Grapheme& g);

// Whether every white-space character of the text is one ASCII unit that is a grapheme cluster
// of its own (or CR LF): no other White_Space scalar occurs, and no space stands next to a
// scalar that could join it into a longer cluster. Then white space can be trimmed and collapsed
// unit by unit, without segmenting the text. Decides from a short list of scripts known to hold
// no joining scalars, so it may say no where the answer is yes.
bool spacesStandAlone(QStringView text);
// The two questions `spacesStandAlone` asks of each unit outside ASCII, for a caller that reads a
// text unit by unit anyway: whether the unit is White_Space, and whether a space beside it is
// always a cluster of its own.
bool isOtherWhiteSpace(char16_t u);
bool neverJoinsSpace(char16_t u);

}  // namespace Unicode
}  // namespace quorlen
