#pragma once

#include "Markdown/MarkdownLine.h"
#include "Text/TextLines.h"

#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>
#include <vector>

namespace quorlen {

// A file's lines, each classified once as front matter, code or body. Read-only after
// construction; copies share the classified lines, so every reader of one read uses the same.
class MarkdownDocument {
public:
    MarkdownDocument();
    // Splits the text into lines (a leading byte-order mark dropped, terminators removed).
    explicit MarkdownDocument(QStringView text);
    // The same, the lines sharing the text's one buffer instead of each holding a copy: a big
    // file is held once, not twice. The buffer lives as long as any line's text (or a copy of
    // it) does, so what outlives the document takes its own copy (see `ownCopy`).
    explicit MarkdownDocument(QString&& text);
    // Classifies lines given without their terminators.
    static MarkdownDocument fromLines(const QStringList& lines);

    const std::vector<MarkdownLine>& lines() const { return *m_lines; }
    // The front-matter block with both delimiter lines; always starts at line 0.
    const std::optional<LineRange>& frontMatterRange() const { return m_frontMatterRange; }

    qsizetype count() const { return static_cast<qsizetype>(m_lines->size()); }
    // `i` must lie in 0 to count() - 1.
    const MarkdownLine& operator[](qsizetype i) const
    {
        Q_ASSERT(i >= 0 && i < count());
        return (*m_lines)[static_cast<size_t>(i)];
    }

    // A copy of a line's text in a buffer of its own, so keeping it does not keep the document's
    // whole text alive.
    static QString ownCopy(const QString& text);

private:
    // A document whose lines are set next: it makes no empty list of its own first.
    struct Unset {};
    explicit MarkdownDocument(Unset) {}

    static MarkdownDocument classified(std::vector<MarkdownLine> lines);

    std::shared_ptr<const std::vector<MarkdownLine>> m_lines;
    std::optional<LineRange> m_frontMatterRange;
};

}  // namespace quorlen
