/*
 * Finds @-handles in one left-to-right pass over the text's scalars, passing over the places that
 * the tag finder's skip mask flags. Positions count scalars during the pass and become UTF-16
 * offsets only when a handle is cut out and its range stored. `mentions` runs the same pass and
 * keeps just the handles.
 */
#include "MentionExtractor.h"

#include "Tags/TagExtractor.h"
#include "Text/Unicode.h"

namespace quorlen::MentionExtractor {

namespace {

bool isDayWord(const QString& handle)
{
    const QString lower = Unicode::lowercased(handle);
    return lower == u"today" || lower == u"tomorrow" || lower == u"yesterday";
}

bool isHandleScalar(char32_t c)
{
    return c == U'-' || c == U'.' || c == U'_' || Unicode::isAlphabetic(c) ||
           Unicode::hasNumericType(c);
}

}  // namespace

std::vector<Match> matches(QStringView text)
{
    std::vector<Match> found;
    if (!text.contains(u'@')) return found;
    const std::vector<Unicode::Scalar> s = Unicode::scalars(text);
    const std::vector<bool> skip = TagExtractor::skipMask(s);
    const auto n = static_cast<qsizetype>(s.size());
    const auto value = [&](qsizetype i) { return s[static_cast<size_t>(i)].value; };
    const auto skipped = [&](qsizetype i) { return bool(skip[static_cast<size_t>(i)]); };
    // One past the last scalar maps to the text's length, so a handle that ends the text still
    // gets a valid upper bound.
    const auto offset = [&](qsizetype i) {
        return i < n ? s[static_cast<size_t>(i)].offset : text.size();
    };

    qsizetype i = 0;
    while (i < n) {
        if (value(i) != U'@' || skipped(i)) {
            ++i;
            continue;
        }
        // The "@" of an e-mail address or of a@b follows a letter: no mention.
        if (i > 0 && value(i - 1) != U'(' && !Unicode::isWhiteSpace(value(i - 1))) {
            ++i;
            continue;
        }
        if (i + 1 >= n || skipped(i + 1) || !Unicode::isAlphabetic(value(i + 1))) {
            ++i;
            continue;
        }
        // In "(@ann." the "@" is at 1: `end` runs from 3 to 6, then is trimmed to 5, giving "ann"
        // with range 1 to 5.
        qsizetype end = i + 2;
        while (end < n && !skipped(end) && isHandleScalar(value(end))) ++end;
        // A handle at the end of a sentence loses its full stop; the first scalar is a letter.
        while (end > i + 2 && (value(end - 1) == U'-' || value(end - 1) == U'.')) --end;

        const QString handle = text.mid(offset(i + 1), offset(end) - offset(i + 1)).toString();
        // Tested after the trim, so "@today." is dropped too, while "@today-ish" stays a mention.
        if (!isDayWord(handle)) found.push_back(Match{handle, {offset(i), offset(end)}});
        i = end;
    }
    return found;
}

QStringList mentions(QStringView text)
{
    QStringList handles;
    for (const Match& match : matches(text)) handles << match.handle;
    return handles;
}

}  // namespace quorlen::MentionExtractor
