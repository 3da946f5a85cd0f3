#include "Markdown/Utf8Document.h"

#include "Markdown/LineRegions.h"
#include "Tags/TagExtractor.h"

#include <QStringDecoder>

#include <limits>

namespace quorlen {

namespace {

using Region = MarkdownLine::Region;

// A line's facts: its region in the low two bits, then what a body line's read found.
constexpr quint8 kRegionMask = 0x3;
constexpr quint8 kHeading = 0x4;
constexpr quint8 kListItem = 0x8;
constexpr quint8 kTags = 0x10;
// The bytes of the line's break: none (the last line, unended), one, or two for CR LF.
constexpr int kBreakShift = 5;
constexpr quint8 kBreakMask = 0x3 << kBreakShift;

quint8 regionBits(Region region)
{
    return quint8(region);
}

}  // namespace

std::optional<Utf8Document> Utf8Document::read(const QByteArray& bytes)
{
    if (bytes.size() >= qsizetype(std::numeric_limits<quint32>::max())) return std::nullopt;
    const auto byteAt = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    // A UTF-16 mark, or a NUL anywhere: not text read as UTF-8.
    if (bytes.size() >= 2 &&
        ((byteAt(0) == 0xFF && byteAt(1) == 0xFE) || (byteAt(0) == 0xFE && byteAt(1) == 0xFF)))
        return std::nullopt;
    if (bytes.contains('\0')) return std::nullopt;

    Utf8Document document;
    document.m_bytes = bytes;
    // A leading UTF-8 mark is no part of the first line.
    const qsizetype skip =
        bytes.size() >= 3 && byteAt(0) == 0xEF && byteAt(1) == 0xBB && byteAt(2) == 0xBF ? 3 : 0;

    // Line feeds, carriage returns and the pair of them break lines; a final break ends the last
    // line, so an empty text has none.
    const char* const data = bytes.constData();
    const qsizetype n = bytes.size();
    size_t count = 0;
    for (qsizetype i = skip; i < n; ++i) {
        if (data[i] == '\n' || (data[i] == '\r' && (i + 1 == n || data[i + 1] != '\n'))) ++count;
    }
    if (n > skip && data[n - 1] != '\n' && data[n - 1] != '\r') ++count;
    document.m_starts.reserve(count);
    document.m_facts.reserve(count);
    qsizetype start = skip;
    for (qsizetype i = skip; i < n; ++i) {
        if (data[i] != '\n' && data[i] != '\r') continue;
        const bool pair = data[i] == '\r' && i + 1 < n && data[i + 1] == '\n';
        document.m_starts.push_back(quint32(start));
        document.m_facts.push_back(quint8((pair ? 2 : 1) << kBreakShift));
        if (pair) ++i;
        start = i + 1;
    }
    if (start < n) {
        document.m_starts.push_back(quint32(start));
        document.m_facts.push_back(0);
    }

    // Every line decoded once, as a whole decode would: a sequence never spans a line break (the
    // breaks are ASCII), so the file decodes without error exactly when each line does.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                     QStringConverter::Flag::Stateless);
    const auto decoded = [&](size_t i) {
        const Span line = document.span(i);
        return decoder.decode(QByteArrayView(data + line.start, line.length));
    };
    document.m_frontMatterRange = LineRegions::frontMatter(
        document.count(), [&](qsizetype i) -> QString { return decoded(size_t(i)); });
    LineRegions regions(document.m_frontMatterRange);
    for (size_t i = 0; i < document.m_starts.size(); ++i) {
        QString text = decoded(i);
        if (decoder.hasError()) return std::nullopt;
        const Region region = regions.next(qsizetype(i), text);
        quint8& facts = document.m_facts[i];
        facts |= regionBits(region);
        if (region != Region::body) continue;
        const MarkdownLine read(qsizetype(i), std::move(text), region);
        if (read.heading) facts |= kHeading;
        if (read.listItem) facts |= kListItem;
        if (!read.tags.empty()) facts |= kTags;
    }
    return document;
}

Utf8Document::Span Utf8Document::span(size_t i) const
{
    const quint32 end = i + 1 < m_starts.size() ? m_starts[i + 1] : quint32(m_bytes.size());
    const quint32 lineBreak = (m_facts[i] & kBreakMask) >> kBreakShift;
    return {m_starts[i], end - lineBreak - m_starts[i]};
}

QString Utf8Document::text(Span line) const
{
    const QByteArrayView bytes(m_bytes.constData() + line.start, line.length);
    // A plain conversion drops a byte-order mark that starts its input, where the file's
    // decode keeps it in the line.
    if (!bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                     QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

MarkdownLine Utf8Document::operator[](qsizetype i) const
{
    Q_ASSERT(i >= 0 && i < count());
    const quint8 facts = m_facts[size_t(i)];
    // Made as a code line, which reads nothing, then given what the first read found.
    MarkdownLine line(i, text(span(size_t(i))), Region::code);
    line.region = Region(facts & kRegionMask);
    if (line.region != Region::body) return line;
    if (facts & kHeading)
        line.heading = MarkdownLine::parseHeading(line.text);
    else if (facts & kListItem)
        line.listItem = MarkdownLine::parseListItem(line.text);
    if (facts & kTags) line.tags = TagExtractor::tags(line.text);
    return line;
}

}  // namespace quorlen
