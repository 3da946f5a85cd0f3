#include "InlineMarkdown.h"

#include "Markdown/WikiLink.h"
#include "Text/Unicode.h"

#include <algorithm>
#include <array>
#include <span>

namespace quorlen::InlineMarkdown {

namespace {

using Chars = std::span<const QStringView>;

QStringView at(Chars chars, qsizetype i)
{
    return chars[static_cast<size_t>(i)];
}
qsizetype size(Chars chars)
{
    return static_cast<qsizetype>(chars.size());
}

QString joined(Chars chars, qsizetype from, qsizetype to)
{
    QString out;
    for (qsizetype k = from; k < to; ++k) out += at(chars, k);
    return out;
}

// Whether the character is the one code unit `unit` (inline: this runs for every character).
bool is(QStringView c, char16_t unit)
{
    return c.size() == 1 && c[0] == unit;
}

// Whether two characters are the same (inline: almost every character is one code unit).
bool same(QStringView a, QStringView b)
{
    if (a.size() != b.size()) return false;
    return a.size() == 1 ? a[0] == b[0] : a == b;
}

char32_t firstScalar(QStringView c)
{
    return c.isEmpty() ? 0 : Unicode::scalarAt(c, 0).value;
}

bool isWhiteSpace(QStringView c)
{
    return !c.isEmpty() && Unicode::isWhiteSpace(firstScalar(c));
}

bool isLetterOrNumber(QStringView c)
{
    if (c.isEmpty()) return false;
    const char32_t s = firstScalar(c);
    return Unicode::isAlphabetic(s) || Unicode::hasNumericType(s);
}

// Whether the characters from `i` spell `prefix`, one ASCII character each.
bool startsWith(Chars chars, qsizetype i, QStringView prefix)
{
    if (i + prefix.size() > size(chars)) return false;
    for (qsizetype k = 0; k < prefix.size(); ++k) {
        if (!is(at(chars, i + k), prefix[k].unicode())) return false;
    }
    return true;
}

struct Link {
    QString target;
    qsizetype labelFrom = 0;  // the label's characters; empty for autolinks and bare addresses
    qsizetype labelTo = 0;
    qsizetype end = 0;
};

bool holdsSpace(QStringView c)
{
    return c.contains(u' ');
}

// The next character equal to one delimiter (or matching a test), found by a forward scan that
// remembers where it stopped. The parser asks with positions that only grow, so together the
// scans cross every character once instead of once per opener: a run of thousands of "[" or
// "<" without a closer stays linear.
class NextFinder {
public:
    NextFinder(Chars chars, bool (*matches)(QStringView)) : m_chars(chars), m_matches(matches) {}

    // The first position at or after `from` holding the delimiter; the character count when
    // there is none.
    qsizetype from(qsizetype from)
    {
        if (from >= m_scannedFrom && from <= m_found) return m_found;
        const qsizetype n = size(m_chars);
        qsizetype k = from;
        while (k < n && !m_matches(at(m_chars, k))) ++k;
        m_scannedFrom = from;
        m_found = k;
        return k;
    }

private:
    Chars m_chars;
    bool (*m_matches)(QStringView);
    qsizetype m_scannedFrom = 1;  // nothing scanned yet: (1, 0) is an empty window
    qsizetype m_found = 0;
};

// Where emphasis can close, worked out once per run of characters. A position closes emphasis
// of a marker and width when the run of markers stands there on its own after a visible
// character (and, for "_", before no letter or number), and it is not inside a code span. Code
// spans pair the backticks from where the search starts, so there are two pairings (starting at
// an even or an odd backtick); a list of closers is kept for each.
class Closers {
public:
    Closers(Chars chars, QStringView marker)
    {
        const qsizetype n = size(chars);
        m_backticksBefore.resize(static_cast<size_t>(n + 1), 0);
        for (qsizetype k = 0; k < n; ++k) {
            m_backticksBefore[static_cast<size_t>(k + 1)] =
                m_backticksBefore[static_cast<size_t>(k)] + (is(at(chars, k), u'`') ? 1 : 0);
        }
        const qsizetype total = m_backticksBefore.back();
        for (qsizetype j = 1; j < n; ++j) {
            if (!same(at(chars, j), marker)) continue;
            const QStringView before = at(chars, j - 1);
            if (isWhiteSpace(before) || same(before, marker)) continue;
            const qsizetype backticks = m_backticksBefore[static_cast<size_t>(j)];
            for (qsizetype width = 1; width <= 2; ++width) {
                if (j + width > n) break;
                if (width == 2 && !same(at(chars, j + 1), marker)) break;
                const qsizetype after = j + width;
                if (after < n && same(at(chars, after), marker)) continue;
                if (is(marker, u'_') && after < n && isLetterOrNumber(at(chars, after))) continue;
                for (qsizetype parity = 0; parity <= 1; ++parity) {
                    // Inside a code span when an odd number of this pairing's backticks stand
                    // before it and one still follows to close the span.
                    const bool inCode = (backticks - parity) % 2 != 0 && backticks < total;
                    if (!inCode) list(width, parity).push_back(j);
                }
            }
        }
    }

    // The start of the run that closes emphasis of `width` markers opened just before `from`.
    std::optional<qsizetype> after(qsizetype from, qsizetype width)
    {
        const qsizetype parity = m_backticksBefore[static_cast<size_t>(from)] % 2;
        const std::vector<qsizetype>& candidates = list(width, parity);
        const auto it = std::upper_bound(candidates.begin(), candidates.end(), from);
        if (it == candidates.end()) return std::nullopt;
        return *it;
    }

private:
    std::vector<qsizetype>& list(qsizetype width, qsizetype parity)
    {
        return m_lists[static_cast<size_t>((width - 1) * 2 + parity)];
    }

    std::vector<qsizetype> m_backticksBefore;
    std::array<std::vector<qsizetype>, 4> m_lists;
};

// The delimiters of one run of characters, each found once.
class Lookahead {
public:
    explicit Lookahead(Chars chars)
        : m_chars(chars),
          m_closeBracket(chars, [](QStringView c) { return is(c, u']'); }),
          m_closeParen(chars, [](QStringView c) { return is(c, u')'); }),
          m_closeAngle(chars, [](QStringView c) { return is(c, u'>'); }),
          m_backtick(chars, [](QStringView c) { return is(c, u'`'); }),
          m_spaceAfterParen(chars, holdsSpace),
          m_spaceAfterAngle(chars, holdsSpace)
    {
    }

    std::optional<Link> link(qsizetype i);
    qsizetype backtick(qsizetype from) { return m_backtick.from(from); }
    std::optional<qsizetype> closing(qsizetype from, QStringView marker, qsizetype width)
    {
        std::optional<Closers>& closers = is(marker, u'*') ? m_stars : m_underscores;
        if (!closers) closers.emplace(m_chars, marker);
        return closers->after(from, width);
    }

private:
    Chars m_chars;
    NextFinder m_closeBracket;
    NextFinder m_closeParen;
    NextFinder m_closeAngle;
    NextFinder m_backtick;
    NextFinder m_spaceAfterParen;
    NextFinder m_spaceAfterAngle;
    std::optional<Closers> m_stars;
    std::optional<Closers> m_underscores;
};

std::optional<Link> Lookahead::link(qsizetype i)
{
    const Chars chars = m_chars;
    const qsizetype n = size(chars);
    const QStringView c = at(chars, i);
    if (is(c, u'[')) {
        const qsizetype close = m_closeBracket.from(i + 1);
        if (close >= n || close + 2 >= n || !is(at(chars, close + 1), u'(')) return std::nullopt;
        const qsizetype paren = m_closeParen.from(close + 2);
        if (paren >= n) return std::nullopt;
        // The target is empty or holds a space: no link (checked before the target is built).
        if (paren == close + 2 || m_spaceAfterParen.from(close + 2) < paren || close == i + 1)
            return std::nullopt;
        return Link{joined(chars, close + 2, paren), i + 1, close, paren + 1};
    }
    if (is(c, u'<')) {
        const qsizetype close = m_closeAngle.from(i + 1);
        if (close >= n) return std::nullopt;
        // The scheme is spelt by the characters right after the "<" (none of them a ">", so
        // all before the closer).
        const bool scheme = startsWith(chars, i + 1, u"http://") ||
                            startsWith(chars, i + 1, u"https://") ||
                            startsWith(chars, i + 1, u"mailto:");
        if (!scheme || m_spaceAfterAngle.from(i + 1) < close) return std::nullopt;
        return Link{joined(chars, i + 1, close), 0, 0, close + 1};
    }
    if (is(c, u'h')) {
        if (i > 0 && !isWhiteSpace(at(chars, i - 1)) && !is(at(chars, i - 1), u'('))
            return std::nullopt;
        if (!startsWith(chars, i, u"http://") && !startsWith(chars, i, u"https://"))
            return std::nullopt;
        qsizetype end = i;
        while (end < n && !isWhiteSpace(at(chars, end))) ++end;
        static constexpr QStringView trailing = u".,;:!?)'\"";
        while (end > i && at(chars, end - 1).size() == 1 &&
               trailing.contains(at(chars, end - 1)[0]))
            --end;
        return Link{joined(chars, i, end), 0, 0, end};
    }
    return std::nullopt;
}

// Hands the spans on as they are made. The latest span is held back until the next one comes,
// since text that follows in the same style still joins it.
class SpanStream {
public:
    explicit SpanStream(const std::function<void(Span&&)>& visit) : m_visit(visit) {}

    Span* last() { return m_holding ? &m_last : nullptr; }
    void push(Span span)
    {
        if (m_holding) m_visit(std::move(m_last));
        m_last = std::move(span);
        m_holding = true;
    }
    void finish()
    {
        if (m_holding) m_visit(std::move(m_last));
        m_holding = false;
    }

private:
    const std::function<void(Span&&)>& m_visit;
    Span m_last;
    bool m_holding = false;
};

class Parser {
public:
    explicit Parser(SpanStream& out) : m_out(out) {}

    void parse(Chars chars, bool bold, bool italic, const std::optional<QString>& link)
    {
        QString pending;
        auto flush = [&] {
            if (pending.isEmpty()) return;
            if (Span* last = m_out.last()) {
                if (!last->code && !last->wiki && last->bold == bold && last->italic == italic &&
                    last->link == link) {
                    last->text += pending;
                    pending.clear();
                    return;
                }
            }
            m_out.push(Span(std::move(pending), bold, italic, false, link));
            pending = QString();
        };

        const qsizetype n = size(chars);
        Lookahead ahead(chars);
        qsizetype i = 0;
        // A character that can begin no escape, link, code span or emphasis is copied as it
        // is, together with the ordinary characters after it.
        const auto ordinary = [&](qsizetype k) {
            const QStringView ch = at(chars, k);
            if (ch.size() != 1) return true;
            switch (ch[0].unicode()) {
                case u'\\':
                case u'!':
                case u'[':
                case u'<':
                case u'`':
                case u'*':
                case u'_':
                    return false;
                case u'h':
                    return k + 1 >= n || !is(at(chars, k + 1), u't');
                default:
                    return true;
            }
        };
        while (i < n) {
            if (ordinary(i)) {
                // The characters are views into one text, one after the other.
                qsizetype end = i + 1;
                while (end < n && ordinary(end)) ++end;
                const QStringView last = at(chars, end - 1);
                const QChar* from = at(chars, i).data();
                pending += QStringView(from, last.data() + last.size() - from);
                i = end;
                continue;
            }
            const QStringView c = at(chars, i);

            if (is(c, u'\\') && i + 1 < n) {
                const QStringView next = at(chars, i + 1);
                if (is(next, u'*') || is(next, u'_') || is(next, u'`') || is(next, u'\\')) {
                    pending += next;
                    i += 2;
                    continue;
                }
            }

            if (!link) {
                if (const auto wiki = WikiLink::make(chars, i)) {
                    flush();
                    if (wiki->note) {
                        std::optional<QString> note;
                        if (!wiki->note->isEmpty()) note = *wiki->note;
                        m_out.push(Span(wiki->shown, bold, italic, false, std::nullopt, note));
                    }
                    i = wiki->end;
                    continue;
                }
                if (const auto found = ahead.link(i)) {
                    flush();
                    if (found->labelTo > found->labelFrom) {
                        parse(chars.subspan(static_cast<size_t>(found->labelFrom),
                                            static_cast<size_t>(found->labelTo - found->labelFrom)),
                              bold, italic, found->target);
                    } else {
                        m_out.push(Span(found->target, bold, italic, false, found->target));
                    }
                    i = found->end;
                    continue;
                }
            }

            if (is(c, u'`')) {
                const qsizetype close = ahead.backtick(i + 1);
                if (close < n && close > i + 1) {
                    flush();
                    m_out.push(Span(joined(chars, i + 1, close), bold, italic, true, link));
                    i = close + 1;
                    continue;
                }
            }

            if (is(c, u'*') || is(c, u'_')) {
                const qsizetype width = i + 1 < n && same(at(chars, i + 1), c) ? 2 : 1;
                const bool styleOn = width == 2 ? bold : italic;
                const qsizetype after = i + width;
                const bool plain = styleOn || after >= n || isWhiteSpace(at(chars, after)) ||
                                   (is(c, u'_') && i > 0 && isLetterOrNumber(at(chars, i - 1)));
                if (!plain) {
                    if (const auto close = ahead.closing(after, c, width)) {
                        flush();
                        parse(chars.subspan(static_cast<size_t>(after),
                                            static_cast<size_t>(*close - after)),
                              bold || width == 2, italic || width == 1, link);
                        i = *close + width;
                        continue;
                    }
                }
            }

            pending += c;
            ++i;
        }
        flush();
    }

private:
    SpanStream& m_out;
};

// The spans of the characters, handed to `visit` one at a time.
void parse(Chars chars, const std::function<void(Span&&)>& visit)
{
    SpanStream stream(visit);
    Parser(stream).parse(chars, false, false, std::nullopt);
    stream.finish();
}

// From this length on, `spans` counts the spans before it keeps them.
constexpr qsizetype kLongLine = 2048;

}  // namespace

std::vector<Span> spans(QStringView text)
{
    std::vector<Span> out;
    const std::vector<QStringView> chars = WikiLink::characters(text);
    // A long line can make thousands of spans. Growing the list step by step copies it again and
    // again into fresh memory, which costs far more than the parse itself: such a line is read
    // twice, first only to count its spans.
    if (text.size() >= kLongLine) {
        size_t count = 0;
        parse(chars, [&count](Span&&) { ++count; });
        out.reserve(count);
    }
    parse(chars, [&out](Span&& span) { out.push_back(std::move(span)); });
    return out;
}

void forEachSpan(QStringView text, const std::function<void(Span&&)>& visit)
{
    parse(WikiLink::characters(text), visit);
}

}  // namespace quorlen::InlineMarkdown
