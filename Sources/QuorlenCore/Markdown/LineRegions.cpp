#include "Markdown/LineRegions.h"

namespace quorlen {

namespace {

struct FenceRun {
    QChar character;
    qsizetype length = 0;
    QStringView info;  // the rest of the line after the run, untrimmed
};

// A run of three or more backticks or tildes after any number of leading blanks.
std::optional<FenceRun> fenceRun(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    if (i == text.size() || (text[i] != u'`' && text[i] != u'~')) return std::nullopt;
    const QChar c = text[i];
    const qsizetype start = i;
    while (i < text.size() && text[i] == c) ++i;
    if (i - start < 3) return std::nullopt;
    return FenceRun{c, i - start, text.mid(i)};
}

}  // namespace

MarkdownLine::Region LineRegions::next(qsizetype index, QStringView text)
{
    using Region = MarkdownLine::Region;
    if (m_frontMatter && m_frontMatter->contains(index)) return Region::frontMatter;
    if (m_open) {
        const std::optional<FenceRun> run = fenceRun(text);
        if (run && run->character == m_open->character && run->length >= m_open->length &&
            whitespaceTrimmed(run->info).isEmpty()) {
            m_open.reset();
        }
        return Region::code;
    }
    if (const std::optional<FenceRun> run = fenceRun(text);
        run && !(run->character == u'`' && run->info.contains(u'`'))) {
        m_open = Fence{run->character, run->length};
        return Region::code;
    }
    return Region::body;
}

}  // namespace quorlen
