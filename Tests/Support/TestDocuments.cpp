/*
 * Short builders for Markdown test input, and a helper that reduces tags to a string list one
 * assertion can compare.
 */
#include "Support/TestDocuments.h"

namespace quorlen::support {

MarkdownDocument doc(const QStringList& lines)
{
    return MarkdownDocument::fromLines(lines);
}

MarkdownLine body(const QString& text)
{
    return MarkdownLine(0, text, MarkdownLine::Region::body);
}

QStringList raws(const std::vector<Tag>& tags)
{
    QStringList out;
    for (const Tag& tag : tags) out << tag.raw;
    return out;
}

}  // namespace quorlen::support
