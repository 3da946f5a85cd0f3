#include "MarkdownDocument.h"

#include "Text/LineSplit.h"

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

std::optional<LineRange> frontMatter(const QStringList& lines)
{
    if (lines.size() < 2) return std::nullopt;
    const QString open = trimmingWhitespace(lines[0]);
    if (open != u"---" && open != u"+++") return std::nullopt;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = trimmingWhitespace(lines[i]);
        if (line == open || (open == u"---" && line == u"...")) return LineRange{0, i + 1};
    }
    return std::nullopt;  // an unclosed block is no front matter at all
}

}  // namespace

MarkdownDocument::MarkdownDocument() : m_lines(std::make_shared<const std::vector<MarkdownLine>>())
{
}

MarkdownDocument::MarkdownDocument(QStringView text)
{
    // The lines `TextLines` would give, each copied once from the text.
    if (!text.isEmpty() && text.front() == QChar(0xFEFF)) text = text.mid(1);
    QStringList lines;
    LineSplit::forEachLine(
        text, {.empty = LineSplit::Empty::notLast},
        [&](const LineSplit::Line& line) { lines.append(line.content.toString()); });
    *this = fromLines(lines);
}

MarkdownDocument MarkdownDocument::fromLines(const QStringList& texts)
{
    using Region = MarkdownLine::Region;
    MarkdownDocument document;
    document.m_frontMatterRange = frontMatter(texts);
    auto lines = std::make_shared<std::vector<MarkdownLine>>();
    lines->reserve(static_cast<size_t>(texts.size()));

    std::optional<FenceRun> open;  // the fence's character and length; info unused
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString& text = texts[i];
        Region region = Region::body;
        if (document.m_frontMatterRange && document.m_frontMatterRange->contains(i)) {
            region = Region::frontMatter;
        } else if (open) {
            region = Region::code;
            const std::optional<FenceRun> run = fenceRun(text);
            if (run && run->character == open->character && run->length >= open->length &&
                trimmingWhitespace(run->info).isEmpty()) {
                open.reset();
            }
        } else if (const std::optional<FenceRun> run = fenceRun(text);
                   run && !(run->character == u'`' && run->info.contains(u'`'))) {
            region = Region::code;
            open = FenceRun{run->character, run->length, {}};
        }
        lines->emplace_back(i, text, region);
    }
    document.m_lines = std::move(lines);
    return document;
}

}  // namespace quorlen
