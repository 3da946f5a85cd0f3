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

private:
    std::shared_ptr<const std::vector<MarkdownLine>> m_lines;
    std::optional<LineRange> m_frontMatterRange;
};

}  // namespace quorlen
