#include "MarkdownDocument.h"

#include "Markdown/LineRegions.h"
#include "Text/LineSplit.h"
#include "Text/UnitScan.h"

#include <algorithm>

namespace quorlen {

namespace {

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
    // Room for a line a line feed, and one more: the lines are counted in the same pass that
    // makes them (a text broken by carriage returns alone grows the room as it goes).
    const char16_t* const units = reinterpret_cast<const char16_t*>(text.constData());
    const auto count = size_t(UnitScan::count(units + skip, units + text.size(), u'\n')) + 1;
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
    MarkdownDocument document{Unset{}};
    document.m_frontMatterRange = LineRegions::frontMatter(
        qsizetype(lines.size()), [&](qsizetype i) -> QStringView { return lines[size_t(i)].text; });
    LineRegions regions(document.m_frontMatterRange);
    for (MarkdownLine& line : lines) {
        const Region region = regions.next(line.index, line.text);
        if (region == Region::body) {
            line = MarkdownLine(line.index, std::move(line.text), region);
        } else {
            line.region = region;
        }
    }
    document.m_lines = std::make_shared<const std::vector<MarkdownLine>>(std::move(lines));
    return document;
}

}  // namespace quorlen
