#include "InlineMarkdown.h"

#include "Markdown/WikiLink.h"
#include "Text/Unicode.h"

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
        if (at(chars, i + k) != prefix.mid(k, 1)) return false;
    }
    return true;
}

struct Link {
    QString target;
    qsizetype labelFrom = 0;  // the label's characters; empty for autolinks and bare addresses
    qsizetype labelTo = 0;
    qsizetype end = 0;
};

std::optional<Link> link(Chars chars, qsizetype i)
{
    const qsizetype n = size(chars);
    const QStringView c = at(chars, i);
    if (c == u"[") {
        qsizetype close = i + 1;
        while (close < n && at(chars, close) != u"]") ++close;
        if (close >= n || close + 2 >= n || at(chars, close + 1) != u"(") return std::nullopt;
        qsizetype paren = close + 2;
        while (paren < n && at(chars, paren) != u")") ++paren;
        if (paren >= n) return std::nullopt;
        const QString target = joined(chars, close + 2, paren);
        if (target.isEmpty() || target.contains(u' ') || close == i + 1) return std::nullopt;
        return Link{target, i + 1, close, paren + 1};
    }
    if (c == u"<") {
        qsizetype close = i + 1;
        while (close < n && at(chars, close) != u">") ++close;
        if (close >= n) return std::nullopt;
        const QString target = joined(chars, i + 1, close);
        const bool scheme = target.startsWith(u"http://") || target.startsWith(u"https://") ||
                            target.startsWith(u"mailto:");
        if (!scheme || target.contains(u' ')) return std::nullopt;
        return Link{target, 0, 0, close + 1};
    }
    if (c == u"h") {
        if (i > 0 && !isWhiteSpace(at(chars, i - 1)) && at(chars, i - 1) != u"(")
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

// The start of the run that closes emphasis opened with `width` markers, looked for from `from`.
std::optional<qsizetype> closing(Chars chars, qsizetype from, QStringView marker, qsizetype width)
{
    const qsizetype n = size(chars);
    qsizetype j = from;
    while (j + width <= n) {
        if (at(chars, j) == u"`") {
            qsizetype later = j + 1;
            while (later < n && at(chars, later) != u"`") ++later;
            if (later < n) {
                // Emphasis never closes inside a code span.
                j = later + 1;
                continue;
            }
        }
        if (j > from) {
            bool run = true;
            for (qsizetype k = j; k < j + width; ++k) run = run && at(chars, k) == marker;
            const qsizetype after = j + width;
            const bool markerAfter = after < n && at(chars, after) == marker;
            const QStringView before = at(chars, j - 1);
            const bool blankBefore = isWhiteSpace(before) || before == marker;
            const bool wordAfter =
                marker == u"_" && after < n && isLetterOrNumber(at(chars, after));
            if (run && !markerAfter && !blankBefore && !wordAfter) return j;
        }
        ++j;
    }
    return std::nullopt;
}

class Parser {
public:
    explicit Parser(std::vector<Span>& out) : m_out(out) {}

    void parse(Chars chars, bool bold, bool italic, const std::optional<QString>& link)
    {
        QString pending;
        auto flush = [&] {
            if (pending.isEmpty()) return;
            if (!m_out.empty()) {
                Span& last = m_out.back();
                if (!last.code && !last.wiki && last.bold == bold && last.italic == italic &&
                    last.link == link) {
                    last.text += pending;
                    pending.clear();
                    return;
                }
            }
            m_out.emplace_back(pending, bold, italic, false, link);
            pending.clear();
        };

        const qsizetype n = size(chars);
        qsizetype i = 0;
        while (i < n) {
            const QStringView c = at(chars, i);

            if (c == u"\\" && i + 1 < n) {
                const QStringView next = at(chars, i + 1);
                if (next == u"*" || next == u"_" || next == u"`" || next == u"\\") {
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
                        m_out.emplace_back(wiki->shown, bold, italic, false, std::nullopt, note);
                    }
                    i = wiki->end;
                    continue;
                }
                if (const auto found = InlineMarkdown::link(chars, i)) {
                    flush();
                    if (found->labelTo > found->labelFrom) {
                        parse(chars.subspan(static_cast<size_t>(found->labelFrom),
                                            static_cast<size_t>(found->labelTo - found->labelFrom)),
                              bold, italic, found->target);
                    } else {
                        m_out.emplace_back(found->target, bold, italic, false, found->target);
                    }
                    i = found->end;
                    continue;
                }
            }

            if (c == u"`") {
                qsizetype close = i + 1;
                while (close < n && at(chars, close) != u"`") ++close;
                if (close < n && close > i + 1) {
                    flush();
                    m_out.emplace_back(joined(chars, i + 1, close), bold, italic, true, link);
                    i = close + 1;
                    continue;
                }
            }

            if (c == u"*" || c == u"_") {
                const qsizetype width = i + 1 < n && at(chars, i + 1) == c ? 2 : 1;
                const bool styleOn = width == 2 ? bold : italic;
                const qsizetype after = i + width;
                const bool plain = styleOn || after >= n || isWhiteSpace(at(chars, after)) ||
                                   (c == u"_" && i > 0 && isLetterOrNumber(at(chars, i - 1)));
                if (!plain) {
                    if (const auto close = closing(chars, after, c, width)) {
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
    std::vector<Span>& m_out;
};

}  // namespace

std::vector<Span> spans(QStringView text)
{
    std::vector<Span> out;
    const std::vector<QStringView> chars = WikiLink::characters(text);
    Parser(out).parse(chars, false, false, std::nullopt);
    return out;
}

}  // namespace quorlen::InlineMarkdown
