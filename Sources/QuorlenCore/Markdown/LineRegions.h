#pragma once

#include "Markdown/MarkdownLine.h"
#include "Text/TextLines.h"

#include <QStringView>

#include <optional>

namespace quorlen {

// Decides where each line of a file lies (front matter, code or body), the lines given in order.
// Every kind of document reads its lines' regions through this one rule.
class LineRegions {
public:
    // The front-matter block of `count` lines, both delimiter lines included, from the texts
    // `textAt(i)` gives: it always starts at line 0, and an unclosed block is none at all.
    template <typename TextAt>
    static std::optional<LineRange> frontMatter(qsizetype count, TextAt textAt)
    {
        if (count < 2) return std::nullopt;
        const QStringView open = whitespaceTrimmed(textAt(0));
        if (open != u"---" && open != u"+++") return std::nullopt;
        for (qsizetype i = 1; i < count; ++i) {
            const QStringView line = whitespaceTrimmed(textAt(i));
            if (line == open || (open == u"---" && line == u"...")) return LineRange{0, i + 1};
        }
        return std::nullopt;
    }

    explicit LineRegions(std::optional<LineRange> frontMatter) : m_frontMatter(frontMatter) {}

    // The region of the next line; lines come in order, from line 0.
    MarkdownLine::Region next(qsizetype index, QStringView text);

private:
    struct Fence {
        QChar character;
        qsizetype length = 0;
    };

    std::optional<LineRange> m_frontMatter;
    std::optional<Fence> m_open;  // the code fence still open
};

}  // namespace quorlen
