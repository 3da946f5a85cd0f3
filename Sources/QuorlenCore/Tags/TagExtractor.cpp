#include "TagExtractor.h"

namespace quorlen::TagExtractor {

namespace {

using Scalars = std::span<const Unicode::Scalar>;

qsizetype count(Scalars s)
{
    return static_cast<qsizetype>(s.size());
}

char32_t at(Scalars s, qsizetype i)
{
    return s[static_cast<size_t>(i)].value;
}

bool flagged(const std::vector<bool>& mask, qsizetype i)
{
    return mask[static_cast<size_t>(i)];
}

void flag(std::vector<bool>& mask, qsizetype from, qsizetype through)
{
    for (qsizetype i = from; i <= through; ++i) mask[static_cast<size_t>(i)] = true;
}

qsizetype backtickRun(Scalars s, qsizetype from)
{
    qsizetype end = from;
    while (end < count(s) && at(s, end) == U'`') ++end;
    return end - from;
}

// The bracket that closes the one at `open`: counts openers up and closers down, passes over
// code spans and lets a backslash escape the scalar after it. -1 when there is none.
qsizetype matching(Scalars s, const std::vector<bool>& code, qsizetype open, char32_t opener,
                   char32_t closer)
{
    int depth = 1;
    for (qsizetype j = open + 1; j < count(s); ++j) {
        if (flagged(code, j)) continue;
        const char32_t c = at(s, j);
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

bool isBodyScalar(char32_t c)
{
    if (c < 0x80) {
        return c == U'-' || c == U'/' || c == U'_' || (c >= U'0' && c <= U'9') ||
               (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    }
    return Unicode::isAlphabetic(c) || Unicode::hasNumericType(c);
}

bool opensTag(char32_t before)
{
    return before == U'(' || before == U'[' || Unicode::isWhiteSpace(before);
}

}  // namespace

std::vector<bool> codeSpanMask(Scalars s)
{
    std::vector<bool> mask(s.size(), false);
    qsizetype i = 0;
    while (i < count(s)) {
        if (at(s, i) != U'`') {
            ++i;
            continue;
        }
        const qsizetype k = backtickRun(s, i);
        bool closed = false;
        for (qsizetype j = i + k; j < count(s);) {
            if (at(s, j) != U'`') {
                ++j;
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
    return mask;
}

std::vector<bool> linkMask(Scalars s, const std::vector<bool>& code)
{
    std::vector<bool> mask(s.size(), false);
    qsizetype i = 0;
    while (i < count(s)) {
        if (at(s, i) != U'[' || flagged(code, i) || (i > 0 && at(s, i - 1) == U'\\')) {
            ++i;
            continue;
        }
        const qsizetype close = matching(s, code, i, U'[', U']');
        if (close < 0 || close + 1 >= count(s)) {
            ++i;
            continue;
        }
        const qsizetype target = close + 1;
        const char32_t opener = at(s, target);
        if (opener != U'(' && opener != U'[') {
            ++i;
            continue;
        }
        const qsizetype end = matching(s, code, target, opener, opener == U'(' ? U')' : U']');
        if (end < 0) {
            ++i;
            continue;
        }
        if (i > 0 && at(s, i - 1) == U'!' && !flagged(code, i - 1)) {
            // An image: its alternative text is hidden too.
            flag(mask, i - 1, end);
            i = end + 1;
        } else {
            // The link text stays visible; only the destination or label is hidden.
            flag(mask, target, end);
            ++i;
        }
    }
    return mask;
}

std::vector<bool> wikiLinkMask(Scalars s, const std::vector<bool>& code)
{
    std::vector<bool> mask(s.size(), false);
    const qsizetype n = count(s);
    qsizetype i = 0;
    while (i + 1 < n) {
        if (at(s, i) != U'[' || at(s, i + 1) != U'[' || flagged(code, i)) {
            ++i;
            continue;
        }
        if (n - i < 4) break;
        qsizetype close = -1;
        for (qsizetype j = i + 2; j + 1 < n; ++j) {
            if (at(s, j) == U']' && at(s, j + 1) == U']') {
                close = j;
                break;
            }
        }
        if (close < 0) break;  // an unclosed "[[" ends the scan for the whole text
        flag(mask, i, close + 1);
        if (i > 0 && at(s, i - 1) == U'!') flag(mask, i - 1, i - 1);
        i = close + 2;
    }
    return mask;
}

std::vector<bool> skipMask(Scalars s)
{
    const std::vector<bool> code = codeSpanMask(s);
    std::vector<bool> mask = linkMask(s, code);
    const std::vector<bool> wiki = wikiLinkMask(s, code);
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = mask[i] || code[i] || wiki[i];
    return mask;
}

std::vector<Tag> tags(QStringView text)
{
    std::vector<Tag> found;
    if (!text.contains(u'#')) return found;
    const std::vector<Unicode::Scalar> s = Unicode::scalars(text);
    const std::vector<bool> skip = skipMask(s);
    const qsizetype n = count(s);
    const auto offset = [&](qsizetype i) {
        return i < n ? s[static_cast<size_t>(i)].offset : text.size();
    };

    qsizetype i = 0;
    while (i < n) {
        if (at(s, i) != U'#' || flagged(skip, i) || (i > 0 && !opensTag(at(s, i - 1)))) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        bool allDigits = true;
        while (end < n && !flagged(skip, end) && isBodyScalar(at(s, end))) {
            const char32_t c = at(s, end);
            if (c < U'0' || c > U'9') allDigits = false;
            ++end;
        }
        // An empty body, or ASCII digits only (#123, #2024), is no tag.
        if (end == i + 1 || allDigits) {
            ++i;
            continue;
        }
        const qsizetype lower = offset(i);
        const qsizetype upper = offset(end);
        found.push_back(Tag{text.mid(lower + 1, upper - lower - 1).toString(), {lower, upper}});
        i = end;
    }
    return found;
}

}  // namespace quorlen::TagExtractor
