/*
 * Classifies characters, cuts text into scalars and grapheme clusters, and changes its case,
 * normal form and surrogates. Positions and lengths are in UTF-16 units throughout, so they can be
 * used directly on the text they came from. ASCII input is answered by plain comparisons or short
 * loops; other input goes to ICU, through `toIcu` and `fromIcu` for whole strings, or to Qt for
 * cluster boundaries. `folded` chains several of the other functions, and their order matters.
 */
#include "Unicode.h"

#include "Text/IcuText.h"

#include <QLocale>

#include <QTextBoundaryFinder>

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

namespace quorlen::Unicode {

namespace {

bool isAsciiWhiteSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20;
}

QString foldedAscii(QStringView text)
{
    // The storage starts uninitialised, which is fine because the loop writes every unit. The
    // caller must have checked for ASCII: other letters pass through unchanged.
    QString out(text.size(), Qt::Uninitialized);
    QChar* to = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        to[i] = QChar(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
    }
    return out;
}

// Turkish and Azerbaijani fold the dotted and dotless i by their own rules. Read each time:
// the locale may change while the app runs.
uint32_t caseFoldOptions()
{
    const QLocale::Language language = QLocale().language();
    return language == QLocale::Turkish || language == QLocale::Azerbaijani
               ? U_FOLD_CASE_EXCLUDE_SPECIAL_I
               : U_FOLD_CASE_DEFAULT;
}

// The full-width forms of ASCII (U+FF01 to U+FF5E) and the ideographic space as their plain
// counterparts.
QString plainWidth(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (const Scalar& s : scalars(text)) {
        // The two ranges run in parallel, 0xFEE0 apart: U+FF21 becomes 0x41, "A".
        char32_t c = s.value;
        if (c >= 0xFF01 && c <= 0xFF5E)
            c -= 0xFEE0;
        else if (c == 0x3000)
            c = U' ';
        out.append(QString::fromUcs4(&c, 1));
    }
    return out;
}

QString withoutNonspacingMarks(QStringView text)
{
    QString out;
    out.reserve(text.size());
    // The text must be decomposed first: a precomposed é is a single letter and would keep its
    // accent. Spacing and enclosing marks are of other categories and stay.
    for (const Scalar& s : scalars(text)) {
        if (u_charType(static_cast<UChar32>(s.value)) != U_NON_SPACING_MARK)
            out.append(text.mid(s.offset, s.width));
    }
    return out;
}

}  // namespace

using IcuText::fromIcu;
using IcuText::toIcu;

// An empty text counts as ASCII, so it takes the short path in the functions that ask this first.
bool isAscii(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80) return false;
    }
    return true;
}

bool isWhiteSpace(char32_t c)
{
    if (c < 0x80) return isAsciiWhiteSpace(c);
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE);
}

bool isAlphabetic(char32_t c)
{
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}

// Wider than the decimal digits: ½ has a numeric type too, though `wholeNumberValue` gives nothing
// for it.
bool hasNumericType(char32_t c)
{
    if (c < 0x80) return c >= '0' && c <= '9';
    return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

std::optional<long long> wholeNumberValue(char32_t c)
{
    if (c < 0x80) {
        if (c >= '0' && c <= '9') return static_cast<long long>(c - '0');
        return std::nullopt;
    }
    const double v = u_getNumericValue(static_cast<UChar32>(c));
    // The marker for "no value" is itself a whole number, so the comparison further down would let
    // it through.
    if (v == U_NO_NUMERIC_VALUE) return std::nullopt;
    const auto whole = static_cast<long long>(v);
    // Converting there and back finds fractions: ½ is 0.5, becomes 0 and no longer matches, while
    // the Roman numeral Ⅻ gives 12.
    if (static_cast<double>(whole) != v) return std::nullopt;
    return whole;
}

bool isUppercaseLetter(char32_t c)
{
    if (c < 0x80) return c >= 'A' && c <= 'Z';
    return u_charType(static_cast<UChar32>(c)) == U_UPPERCASE_LETTER;
}

// Narrower than `isWhiteSpace`: tabs, line breaks and U+2028 are not space separators.
bool isSpaceSeparator(char32_t c)
{
    if (c < 0x80) return c == 0x20;
    return u_charType(static_cast<UChar32>(c)) == U_SPACE_SEPARATOR;
}

Scalar scalarAt(QStringView text, qsizetype i)
{
    Q_ASSERT(i >= 0 && i < text.size());
    const char16_t u = text[i].unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() &&
        QChar::isLowSurrogate(text[i + 1].unicode())) {
        return {QChar::surrogateToUcs4(u, text[i + 1].unicode()), i, 2};
    }
    // An unpaired surrogate comes back as its own value with width 1, so a caller that advances by
    // the width makes progress on malformed text too.
    return {u, i, 1};
}

std::vector<Scalar> scalars(QStringView text)
{
    std::vector<Scalar> out;
    out.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size();) {
        const Scalar s = scalarAt(text, i);
        out.push_back(s);
        i += s.width;
    }
    return out;
}

std::vector<Grapheme> graphemes(QStringView text)
{
    std::vector<Grapheme> out;
    out.reserve(static_cast<size_t>(text.size()));
    if (isAscii(text)) {
        // In ASCII every character is one cluster, except CR LF.
        for (qsizetype i = 0; i < text.size(); ++i) {
            // "a\r\nb" gives the clusters {0, 1}, {1, 2} and {3, 1}; the extra step keeps the line
            // feed from being listed twice.
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
                out.push_back({i, 2});
                ++i;
            } else {
                out.push_back({i, 1});
            }
        }
        return out;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype previous = 0;
    for (qsizetype next = finder.toNextBoundary(); next != -1; next = finder.toNextBoundary()) {
        // Each cluster starts where the one before it ended, and the comparison keeps out empty
        // ones.
        if (next > previous) out.push_back({previous, next - previous});
        previous = next;
    }
    return out;
}

qsizetype graphemeCount(QStringView text)
{
    if (isAscii(text)) {
        // Starts from one cluster per unit and takes one off for each CR LF, without building the
        // list: "a\r\nb" has 4 units and 3 clusters.
        qsizetype n = text.size();
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text[i] == u'\r' && text[i + 1] == u'\n') --n;
        }
        return n;
    }
    return static_cast<qsizetype>(graphemes(text).size());
}

QString lastCharacters(const QString& text, qsizetype count)
{
    // A cluster takes at least one unit, so a text with no more than `count` units cannot have
    // more clusters than that, and the costly split is skipped.
    if (text.size() <= count) return text;
    const std::vector<Grapheme> characters = graphemes(text);
    if (static_cast<qsizetype>(characters.size()) <= count) return text;
    return text.mid(characters[characters.size() - static_cast<size_t>(count)].start);
}

QString lowercased(QStringView text)
{
    if (isAscii(text)) return text.toString().toLower();
    icu::UnicodeString s = toIcu(text);
    s.toLower(icu::Locale::getRoot());
    return fromIcu(s);
}

QString uppercased(QStringView text)
{
    if (isAscii(text)) return text.toString().toUpper();
    icu::UnicodeString s = toIcu(text);
    // The result can be longer than the text, as ß becomes SS, so offsets into one do not hold for
    // the other.
    s.toUpper(icu::Locale::getRoot());
    return fromIcu(s);
}

QString nfc(QStringView text)
{
    if (isAscii(text)) return text.toString();
    UErrorCode status = U_ZERO_ERROR;
    // ICU owns this shared instance, so it must not be deleted. If ICU reports an error, here or
    // while normalising, the text comes back as it was and the caller is not told.
    const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return text.toString();
    const icu::UnicodeString out = n->normalize(toIcu(text), status);
    if (U_FAILURE(status)) return text.toString();
    return fromIcu(out);
}

// Decomposing can lengthen the text: é becomes e and U+0301.
QString nfd(QStringView text)
{
    if (isAscii(text)) return text.toString();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* n = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) return text.toString();
    const icu::UnicodeString out = n->normalize(toIcu(text), status);
    if (U_FAILURE(status)) return text.toString();
    return fromIcu(out);
}

QString folded(QStringView text, Folding how)
{
    // ASCII has no marks, no full-width forms and nothing to decompose, so only letter case is
    // left to change.
    if (isAscii(text)) return foldedAscii(text);
    QString plain = nfd(text);
    // `nfd` leaves full-width letters alone, since they are only compatibility forms; they need
    // this step of their own.
    if (how.width) plain = plainWidth(plain);
    icu::UnicodeString icu = toIcu(plain);
    // Case folding goes further than lower case: it turns ß into ss, so "Straße" and "STRASSE"
    // both end as "strasse".
    if (how.letterCase == Folding::Case::folded) {
        icu.foldCase(how.localeRules ? caseFoldOptions() : U_FOLD_CASE_DEFAULT);
    }
    // Lower case after folding too: folding takes some scripts (Cherokee) to their capitals.
    icu.toLower(icu::Locale::getRoot());
    // Case mappings can give precomposed letters again: decompose once more before the marks go.
    return nfc(withoutNonspacingMarks(nfd(fromIcu(icu))));
}

QString repairingSurrogates(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            // Passes over the low half of a valid pair, which would look unpaired if it were
            // visited by itself.
            ++i;
        } else if (c.isSurrogate()) {
            // One unit replaces one unit, so offsets stay valid. `text` is the function's own
            // copy, and the caller's string is unchanged.
            text[i] = QChar(0xFFFD);
        }
    }
    return text;
}

// The same scan as `repairingSurrogates`, stopping at the first unpaired half. `TextFile` uses it
// to refuse UTF-16 that is malformed, both when reading and when writing.
bool hasUnpairedSurrogate(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (c.isSurrogate()) {
            return true;
        }
    }
    return false;
}

// Scalars of blocks without any prepended, extending or spacing-mark scalar: whatever stands
// next to them in a text, a space beside them is a cluster of its own.
bool neverJoinsSpace(char16_t u)
{
    // False only means "may join". The gaps hold combining marks, such as U+0300 to U+036F and
    // U+0483 to U+0489, and surrogates are not listed, so a scalar beyond U+FFFF counts as one
    // that may join.
    return u < 0x80 || (u >= 0xA1 && u <= 0x2FF) || (u >= 0x370 && u <= 0x482) ||
           (u >= 0x48A && u <= 0x52F) || (u >= 0x1E00 && u <= 0x1FFF) ||
           (u >= 0x3041 && u <= 0x3096) || (u >= 0x30A1 && u <= 0x30FA) ||
           (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7A3);
}

// White_Space outside ASCII: U+0085, U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F,
// U+205F and U+3000.
bool isOtherWhiteSpace(char16_t u)
{
    // Must agree with `isWhiteSpace`: a character missing here would let `whitespaceTrimmed` take
    // its ASCII path and leave that character untrimmed.
    return u == 0x85 || u == 0xA0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200A) || u == 0x2028 ||
           u == 0x2029 || u == 0x202F || u == 0x205F || u == 0x3000;
}

bool spacesStandAlone(QStringView text)
{
    // Tab to carriage return are controls, which always stand alone; a space joins a prepended
    // scalar before it and an extending one after it. So only units outside ASCII need a look.
    const QChar* data = text.data();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = data[i].unicode();
        if (u < 0x80) continue;
        if (isOtherWhiteSpace(u)) return false;
        // Errs on the careful side: in "é x" with a separate accent, the accent touches the space
        // and the answer is false, although that space does stand alone. This only costs the
        // caller the slower split into clusters.
        if (!neverJoinsSpace(u) &&
            ((i > 0 && data[i - 1] == u' ') || (i + 1 < n && data[i + 1] == u' ')))
            return false;
    }
    return true;
}

bool isWhiteSpaceCharacter(QStringView text, const Grapheme& g)
{
    // An empty cluster has no first scalar, and its start could lie at the end of the text, where
    // `scalarAt` must not read.
    if (g.length <= 0) return false;
    return isWhiteSpace(scalarAt(text, g.start).value);
}

}  // namespace quorlen::Unicode
