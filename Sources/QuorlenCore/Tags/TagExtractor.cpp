#include "TagExtractor.h"

#include "Text/KnownWords.h"
#include "Text/UnitScan.h"

#include <QVarLengthArray>

namespace quorlen::TagExtractor {

namespace {

// The masks only look for ASCII characters (backticks, brackets, "!", "\"), each one UTF-16
// unit and one scalar. So they read the same over a text's scalars as over its UTF-16 units: a
// surrogate pair is two units that are never special, and a range from one special character
// to another covers whole pairs. `tags` works on units and allocates nothing per text; the
// public masks work on the scalars they are given.
struct ScalarSequence {
    std::span<const Unicode::Scalar> scalars;
    qsizetype size() const { return static_cast<qsizetype>(scalars.size()); }
    char32_t operator[](qsizetype i) const { return scalars[static_cast<size_t>(i)].value; }
};

struct UnitSequence {
    QStringView text;
    qsizetype size() const { return text.size(); }
    char32_t operator[](qsizetype i) const { return text[i].unicode(); }
};

// The first place from `from` on that holds `c`, or the end; over UTF-16 units, eight at a time.
qsizetype nextAt(const ScalarSequence& s, qsizetype from, char32_t c)
{
    while (from < s.size() && s[from] != c) ++from;
    return from;
}

qsizetype nextAt(const UnitSequence& s, qsizetype from, char32_t c)
{
    const char16_t* const units = s.text.utf16();
    return UnitScan::find(units + from, units + s.size(), char16_t(c)) - units;
}

// A mask of one flag per element, all clear: a std::vector<bool> for the public functions, a
// buffer on the stack for `tags`.
using Buffer = QVarLengthArray<bool, 512>;

template <typename Mask>
Mask clearMask(qsizetype size)
{
    if constexpr (std::is_same_v<Mask, Buffer>) {
        Buffer mask(size);
        std::fill(mask.begin(), mask.end(), false);
        return mask;
    } else {
        return Mask(static_cast<size_t>(size), false);
    }
}

template <typename Mask>
bool flagged(const Mask& mask, qsizetype i)
{
    return mask[static_cast<typename Mask::size_type>(i)];
}

template <typename Mask>
void flag(Mask& mask, qsizetype from, qsizetype through)
{
    for (qsizetype i = from; i <= through; ++i)
        mask[static_cast<typename Mask::size_type>(i)] = true;
}

template <typename Sequence>
qsizetype backtickRun(const Sequence& s, qsizetype from)
{
    qsizetype end = from;
    while (end < s.size() && s[end] == U'`') ++end;
    return end - from;
}

// The bracket that closes the one at `open`: counts openers up and closers down, passes over
// code spans and lets a backslash escape the scalar after it. -1 when there is none.
template <typename Sequence, typename Mask>
qsizetype matching(const Sequence& s, const Mask& code, qsizetype open, char32_t opener,
                   char32_t closer)
{
    int depth = 1;
    for (qsizetype j = open + 1; j < s.size(); ++j) {
        if (flagged(code, j)) continue;
        const char32_t c = s[j];
        if (c == U'\\') {
            ++j;
            continue;
        }
        if (c == opener) {
            ++depth;
        } else if (c == closer && --depth == 0) {
            return j;
        }
    }
    return -1;
}

template <typename Sequence, typename Mask>
void flagCodeSpans(const Sequence& s, Mask& mask)
{
    qsizetype i = 0;
    while (i < s.size()) {
        if (s[i] != U'`') {
            i = nextAt(s, i, U'`');
            continue;
        }
        const qsizetype k = backtickRun(s, i);
        bool closed = false;
        for (qsizetype j = i + k; j < s.size();) {
            if (s[j] != U'`') {
                j = nextAt(s, j, U'`');
                continue;
            }
            const qsizetype run = backtickRun(s, j);
            if (run == k) {
                flag(mask, i, j + run - 1);
                i = j + run;
                closed = true;
                break;
            }
            j += run;  // a run of another length is passed over whole
        }
        if (!closed) i += k;
    }
}

template <typename Sequence, typename Mask>
void flagLinks(const Sequence& s, const Mask& code, Mask& mask)
{
    qsizetype i = 0;
    while (i < s.size()) {
        if (s[i] != U'[') {
            i = nextAt(s, i, U'[');
            continue;
        }
        if (flagged(code, i) || (i > 0 && s[i - 1] == U'\\')) {
            ++i;
            continue;
        }
        const qsizetype close = matching(s, code, i, U'[', U']');
        if (close < 0 || close + 1 >= s.size()) {
            ++i;
            continue;
        }
        const qsizetype target = close + 1;
        const char32_t opener = s[target];
        if (opener != U'(' && opener != U'[') {
            ++i;
            continue;
        }
        const qsizetype end = matching(s, code, target, opener, opener == U'(' ? U')' : U']');
        if (end < 0) {
            ++i;
            continue;
        }
        if (i > 0 && s[i - 1] == U'!' && !flagged(code, i - 1)) {
            // An image: its alternative text is hidden too.
            flag(mask, i - 1, end);
            i = end + 1;
        } else {
            // The link text stays visible; only the destination or label is hidden.
            flag(mask, target, end);
            ++i;
        }
    }
}

template <typename Sequence, typename Mask>
void flagWikiLinks(const Sequence& s, const Mask& code, Mask& mask)
{
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i + 1 < n) {
        if (s[i] != U'[') {
            i = nextAt(s, i, U'[');
            continue;
        }
        if (s[i + 1] != U'[' || flagged(code, i)) {
            ++i;
            continue;
        }
        // Fewer than four scalars left cannot hold "[[" and "]]"; over units the search below
        // finds no "]]" there either.
        if (n - i < 4) break;
        qsizetype close = -1;
        for (qsizetype j = i + 2; j + 1 < n; ++j) {
            if (s[j] == U']' && s[j + 1] == U']') {
                close = j;
                break;
            }
        }
        if (close < 0) break;  // an unclosed "[[" ends the scan for the whole text
        flag(mask, i, close + 1);
        if (i > 0 && s[i - 1] == U'!') flag(mask, i - 1, i - 1);
        i = close + 2;
    }
}

// The three masks joined into `skip`, which must be clear.
template <typename Sequence, typename Mask>
void flagSkipped(const Sequence& s, Mask& skip)
{
    Mask code = clearMask<Mask>(s.size());
    flagCodeSpans(s, code);
    flagLinks(s, code, skip);
    flagWikiLinks(s, code, skip);
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (flagged(code, i)) flag(skip, i, i);
    }
}

bool isBodyScalar(char32_t c)
{
    if (c < 0x80) {
        return c == U'-' || c == U'/' || c == U'_' || (c >= U'0' && c <= U'9') ||
               (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    }
    return Unicode::isAlphabetic(c) || Unicode::hasNumericType(c);
}

// `before` is a scalar or, after a surrogate pair, its low half: no White_Space scalar lies
// outside the Basic Multilingual Plane, so the half answers as the pair would.
bool opensTag(char32_t before)
{
    return before == U'(' || before == U'[' || Unicode::isWhiteSpace(before);
}

// The scalar that starts at unit `i` and its width in units.
std::pair<char32_t, qsizetype> scalarAt(QStringView text, qsizetype i)
{
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text[i + 1]), 2};
    return {c.unicode(), 1};
}

// The text of a tag's body. Most tags carry one of the names the app gives a meaning to (roles
// are decided on the lower-cased name, so they are mostly written lower case): those share one
// static string each, and a line's tag costs no allocation for its text.
QString bodyText(QStringView body)
{
    static const QString known[] = {
        QStringLiteral("todo"),     QStringLiteral("idea"),   QStringLiteral("p1"),
        QStringLiteral("p2"),       QStringLiteral("p0"),     QStringLiteral("p3"),
        QStringLiteral("p4"),       QStringLiteral("todos"),  QStringLiteral("ideas"),
        QStringLiteral("todone"),   QStringLiteral("focus"),  QStringLiteral("bug"),
        QStringLiteral("fail"),     QStringLiteral("triage"), QStringLiteral("snooze"),
        QStringLiteral("principle")};
    if (body.size() <= 9) {
        if (const QString* name = KnownWords::find(body, known)) return *name;
    }
    return body.toString();
}

}  // namespace

std::vector<bool> codeSpanMask(std::span<const Unicode::Scalar> scalars)
{
    const ScalarSequence s{scalars};
    auto mask = clearMask<std::vector<bool>>(s.size());
    flagCodeSpans(s, mask);
    return mask;
}

std::vector<bool> linkMask(std::span<const Unicode::Scalar> scalars, const std::vector<bool>& code)
{
    const ScalarSequence s{scalars};
    auto mask = clearMask<std::vector<bool>>(s.size());
    flagLinks(s, code, mask);
    return mask;
}

std::vector<bool> wikiLinkMask(std::span<const Unicode::Scalar> scalars,
                               const std::vector<bool>& code)
{
    const ScalarSequence s{scalars};
    auto mask = clearMask<std::vector<bool>>(s.size());
    flagWikiLinks(s, code, mask);
    return mask;
}

std::vector<bool> skipMask(std::span<const Unicode::Scalar> scalars)
{
    const ScalarSequence s{scalars};
    auto mask = clearMask<std::vector<bool>>(s.size());
    flagSkipped(s, mask);
    return mask;
}

std::vector<Tag> tags(QStringView text)
{
    std::vector<Tag> found;
    const char16_t* const units = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = UnitScan::find(units, units + n, u'#') - units;
    if (i == n) return found;
    // Room for a tag at every "#": a line's few tags are gathered without growing the vector.
    found.reserve(size_t(UnitScan::count(units + i, units + n, u'#')));
    // Every skipped place starts at a backtick or a bracket; most lines have neither.
    const bool masked = UnitScan::containsEither(text, u'`', u'[');
    Buffer skip;
    if (masked) {
        skip = clearMask<Buffer>(n);
        flagSkipped(UnitSequence{text}, skip);
    }
    const auto skipped = [&](qsizetype at) { return masked && skip[at]; };

    while (i < n) {
        if (text[i] != u'#') {
            i = UnitScan::find(units + i, units + n, u'#') - units;
            continue;
        }
        if (skipped(i) || (i > 0 && !opensTag(text[i - 1].unicode()))) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        bool allDigits = true;
        while (end < n && !skipped(end)) {
            const auto [c, width] = scalarAt(text, end);
            if (!isBodyScalar(c)) break;
            if (c < U'0' || c > U'9') allDigits = false;
            end += width;
        }
        // An empty body, or ASCII digits only (#123, #2024), is no tag.
        if (end == i + 1 || allDigits) {
            ++i;
            continue;
        }
        found.push_back(Tag{bodyText(text.mid(i + 1, end - i - 1)), {i, end}});
        i = end;
    }
    return found;
}

}  // namespace quorlen::TagExtractor
