#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace quorlen {

// The clipboard's two format conversions: styled runs of copied rich text to Markdown, and
// Markdown to the small HTML dialect written to the clipboard beside plain text.
namespace ClipFormats {

// One styled run of copied rich text.
struct Run {
    QString text;  // line breaks included
    bool bold = false;
    bool italic = false;
    std::optional<QString> link;

    bool operator==(const Run&) const = default;
};

// The runs as Markdown.
QString markdown(const std::vector<Run>& runs);
// Markdown as HTML: paragraphs, flat bullet lists, headings and preformatted code.
QString html(QStringView markdown);

}  // namespace ClipFormats
}  // namespace quorlen
