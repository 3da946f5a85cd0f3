#pragma once

#include "Markdown/MarkdownLine.h"
#include "Text/TextLines.h"

#include <QByteArray>

#include <cstddef>
#include <iterator>
#include <optional>
#include <vector>

namespace quorlen {

// A file's lines as a MarkdownDocument reads them, kept as the file's UTF-8 bytes and where each
// line lies in them: a big file is held about once, not as UTF-16 text (twice an ASCII file's
// size) beside a line object for every line. Each line is made when it is asked for (its text
// converted, its heading, list item and tags read again, only where the first read found them),
// so it gives exactly the line a MarkdownDocument of the decoded text holds, at the cost of
// making it anew on every visit. Lines are handed out by value.
class Utf8Document {
public:
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = MarkdownLine;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = MarkdownLine;

        Iterator() = default;
        Iterator(const Utf8Document* document, qsizetype at) : m_document(document), m_at(at) {}
        MarkdownLine operator*() const { return (*m_document)[m_at]; }
        Iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++m_at;
            return before;
        }
        bool operator==(const Iterator& other) const { return m_at == other.m_at; }

    private:
        const Utf8Document* m_document = nullptr;
        qsizetype m_at = 0;
    };

    struct Lines {
        const Utf8Document* document;
        Iterator begin() const { return {document, 0}; }
        Iterator end() const { return {document, document->count()}; }
        qsizetype size() const { return document->count(); }
    };

    // The document of a file's bytes, when TextFile would read them as UTF-8 (no UTF-16 mark, no
    // NUL, every sequence whole); none otherwise, and for a file of 4 GB or more. The bytes are
    // shared, not copied.
    static std::optional<Utf8Document> read(const QByteArray& bytes);

    qsizetype count() const { return qsizetype(m_starts.size()); }
    // The line as MarkdownDocument holds it; `i` must lie in 0 to count() - 1.
    MarkdownLine operator[](qsizetype i) const;
    Lines lines() const { return {this}; }
    // The front-matter block with both delimiter lines; always starts at line 0.
    const std::optional<LineRange>& frontMatterRange() const { return m_frontMatterRange; }

private:
    // Where a line lies in the bytes, its terminator left out.
    struct Span {
        quint32 start = 0;
        quint32 length = 0;
    };

    Span span(size_t i) const;
    QString text(Span span) const;

    QByteArray m_bytes;
    // Where each line starts, and its facts: its region, what its read found and how many bytes
    // its break takes. A line ends where the next starts, less its break: five bytes a line, not
    // twelve, which in a file of short lines comes to a good part of the bytes themselves.
    std::vector<quint32> m_starts;
    std::vector<quint8> m_facts;
    std::optional<LineRange> m_frontMatterRange;
};

}  // namespace quorlen
