#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

namespace quorlen {

// Inline Markdown of one line (a task's text, a heading, a snippet) as styled spans. What does
// not form a span stays plain text; nothing fails.
namespace InlineMarkdown {

// One styled piece of a line.
struct Span {
    QString text;                 // the text to show
    bool bold = false;            // strong emphasis
    bool italic = false;          // emphasis
    bool code = false;            // inline code, taken literally
    std::optional<QString> link;  // the target of the link the span is inside
    std::optional<QString> wiki;  // the note a wiki link names

    Span() = default;
    explicit Span(QString text, bool bold = false, bool italic = false, bool code = false,
                  std::optional<QString> link = std::nullopt,
                  std::optional<QString> wiki = std::nullopt)
        : text(std::move(text)),
          bold(bold),
          italic(italic),
          code(code),
          link(std::move(link)),
          wiki(std::move(wiki))
    {
    }

    bool operator==(const Span&) const = default;
};

// The spans of `text` in reading order.
std::vector<Span> spans(QStringView text);
// The same spans handed over one at a time, for readers that use each span once: a long line
// of many spans is never held as a whole list.
void forEachSpan(QStringView text, const std::function<void(Span&&)>& visit);

}  // namespace InlineMarkdown
}  // namespace quorlen
