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

std::optional<LineRange> frontMatter(const std::vector<MarkdownLine>& lines)
{
    if (lines.size() < 2) return std::nullopt;
    const QString open = trimmingWhitespace(lines[0].text);
    if (open != u"---" && open != u"+++") return std::nullopt;
    for (size_t i = 1; i < lines.size(); ++i) {
        const QString line = trimmingWhitespace(lines[i].text);
        if (line == open || (open == u"---" && line == u"..."))
            return LineRange{0, qsizetype(i) + 1};
    }
    return std::nullopt;  // an unclosed block is no front matter at all
}

// The part of `whole` from `from`, `length` units long, sharing its buffer. Every piece handed
// out ends where a terminator was overwritten with a NUL (or at the text's own end), so each
// piece is terminated as any string's data is.
QString piece(const QString& whole, qsizetype from, qsizetype length)
{
    if (length == 0) return QString(whole.constData() + from, 0);
    QString::DataPointer shared = whole.data_ptr();
    shared.ptr += from;
    shared.size = length;
    return QString(std::move(shared));
}

}  // namespace

MarkdownDocument::MarkdownDocument() : m_lines(std::make_shared<const std::vector<MarkdownLine>>())
{
}

MarkdownDocument::MarkdownDocument(QStringView text) : MarkdownDocument(text.toString()) {}

MarkdownDocument::MarkdownDocument(QString&& text)
{
    const qsizetype skip = !text.isEmpty() && text.front() == QChar(0xFEFF) ? 1 : 0;
    const LineSplit::Options options{.empty = LineSplit::Empty::notLast};
    size_t count = 0;
    LineSplit::forEachLine(QStringView(text).mid(skip), options,
                           [&](const LineSplit::Line&) { ++count; });
    // The text's own buffer, written in place (detached first, should it be shared): each
    // line's terminator becomes the NUL that ends that line's piece.
    QChar* const data = text.data();
    std::vector<MarkdownLine> lines;
    lines.reserve(count);
    LineSplit::forEachLine(QStringView(text).mid(skip), options, [&](const LineSplit::Line& line) {
        const qsizetype from = line.content.data() - data;
        if (!line.terminator.isEmpty()) data[line.terminator.data() - data] = QChar(0);
        lines.emplace_back(qsizetype(lines.size()), piece(text, from, line.content.size()),
                           MarkdownLine::Region::code);
    });
    text = QString();
    *this = classified(std::move(lines));
}

MarkdownDocument MarkdownDocument::fromLines(const QStringList& texts)
{
    std::vector<MarkdownLine> lines;
    lines.reserve(static_cast<size_t>(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i)
        lines.emplace_back(i, texts[i], MarkdownLine::Region::code);
    return classified(std::move(lines));
}

QString MarkdownDocument::ownCopy(const QString& text)
{
    return QString(text.constData(), text.size());
}

// The lines come with their texts and indexes only (read as code, so nothing was parsed yet);
// here each gets its region, and body lines their heading, list item and tags.
MarkdownDocument MarkdownDocument::classified(std::vector<MarkdownLine> lines)
{
    using Region = MarkdownLine::Region;
    MarkdownDocument document;
    document.m_frontMatterRange = frontMatter(lines);

    std::optional<FenceRun> open;  // the fence's character and length; info unused
    for (MarkdownLine& line : lines) {
        const qsizetype i = line.index;
        Region region = Region::body;
        if (document.m_frontMatterRange && document.m_frontMatterRange->contains(i)) {
            region = Region::frontMatter;
        } else if (open) {
            region = Region::code;
            const std::optional<FenceRun> run = fenceRun(line.text);
            if (run && run->character == open->character && run->length >= open->length &&
                trimmingWhitespace(run->info).isEmpty()) {
                open.reset();
            }
        } else if (const std::optional<FenceRun> run = fenceRun(line.text);
                   run && !(run->character == u'`' && run->info.contains(u'`'))) {
            region = Region::code;
            open = FenceRun{run->character, run->length, {}};
        }
        if (region == Region::body) {
            line = MarkdownLine(i, std::move(line.text), region);
        } else {
            line.region = region;
        }
    }
    document.m_lines = std::make_shared<const std::vector<MarkdownLine>>(std::move(lines));
    return document;
}

}  // namespace quorlen
