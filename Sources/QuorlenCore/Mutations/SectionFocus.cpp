/*
 * Sets, clears and reads the focus of a section through the tag on its heading line. `adding`,
 * `removing` and `prose` take a title and a line number and let `heading` settle which heading is
 * meant. `finishing` goes through all the headings instead and drops the focus from those with no
 * open task left, as judged by `isOpenTask`. The editing functions parse the text once and change
 * single lines in place, so parsed line numbers stay valid throughout.
 */
#include "Mutations/SectionFocus.h"

#include "Markdown/LineEdit.h"
#include "Markdown/MarkdownDocument.h"
#include "Model/Calendar.h"
#include "Model/Clock.h"
#include "Model/Item.h"
#include "Parsers/DocumentParser.h"
#include "Parsers/FileFocus.h"
#include "Parsers/TaskFormat.h"
#include "Text/TextLines.h"

#include <vector>

namespace quorlen::SectionFocus {

namespace {

std::optional<Tag> firstFocusTag(const MarkdownLine& line)
{
    for (const Tag& tag : line.tags) {
        if (tag.role().kind() == TagRole::Kind::focus) return tag;
    }
    return std::nullopt;
}

// The heading line without its first focus tag (and one space next to it).
QString unfocused(const MarkdownLine& line)
{
    const std::optional<Tag> tag = firstFocusTag(line);
    return tag ? FileFocus::cutting(tag->range, line.text) : line.text;
}

}  // namespace

std::optional<Heading> heading(QStringView title, qsizetype near, const MarkdownDocument& document)
{
    std::vector<Heading> same;
    for (Heading& h : headings(document)) {
        if (h.title == title) same.push_back(std::move(h));
    }
    if (same.empty()) return std::nullopt;
    for (auto it = same.rbegin(); it != same.rend(); ++it) {
        if (it->line <= near) return *it;
    }
    return same.front();
}

std::optional<QString> adding(QStringView text, QStringView title, qsizetype near)
{
    TextLines lines(text);
    const MarkdownDocument document = MarkdownDocument::fromLines(lines.contents());
    const std::optional<Heading> found = heading(title, near, document);
    // None means nothing was changed, either because the heading is gone or because it already has
    // the focus.
    if (!found || found->focus) return std::nullopt;
    // Trailing blanks are trimmed first so that exactly one space stands before the tag.
    lines[found->line] = trimmingTrailingWhitespace(lines[found->line]) + QStringLiteral(" #focus");
    return lines.text();
}

std::optional<QString> removing(QStringView text, QStringView title, qsizetype near)
{
    TextLines lines(text);
    const MarkdownDocument document = MarkdownDocument::fromLines(lines.contents());
    const std::optional<Heading> found = heading(title, near, document);
    if (!found || !found->focus) return std::nullopt;
    lines[found->line] = unfocused(document[found->line]);
    return lines.text();
}

// Collects the plain text under a heading as one line, up to the next heading or list item. Blank
// lines do not end it, so several paragraphs are joined by spaces.
QString prose(QStringView title, qsizetype near, QStringView text)
{
    const MarkdownDocument document(text);
    const std::optional<Heading> found = heading(title, near, document);
    if (!found) return QString();

    QStringList parts;
    for (qsizetype i = found->line + 1; i < found->end && i < document.count(); ++i) {
        const MarkdownLine& l = document[i];
        if (!l.isBody()) {
            // A code block right under the heading is passed over; one after prose ends it.
            if (!parts.isEmpty()) break;
            continue;
        }
        if (l.heading || l.listItem) break;
        const QString trimmed = trimmingWhitespace(l.text);
        // A bare ">" is an empty line within a quote and is skipped like a blank one.
        if (trimmed.isEmpty() || trimmed == u">") continue;
        // Drops the quote marker, so "> Ship it" becomes "Ship it".
        parts << (trimmed.startsWith(u"> ") ? trimmed.mid(2) : trimmed);
    }
    return parts.join(u' ');
}

QString finishing(QStringView text, const QString& path)
{
    return finishing(text, path, Clock::system(), Calendar::current());
}

// Takes the clock and calendar as arguments because whether a task is snoozed, and so whether it
// counts as open, depends on the time.
QString finishing(QStringView text, const QString& path, const Clock& clock,
                  const Calendar& calendar)
{
    TextLines lines(text);
    const MarkdownDocument document = MarkdownDocument::fromLines(lines.contents());
    const TaskFormat format = TaskFormat::resolve(path, {}, {});
    const ParsedDocument parsed = DocumentParser::parse(document, path, format);
    const std::vector<Heading> all = headings(document);
    bool changed = false;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (!it->focus) continue;
        // Stays false for a section without any items, so an empty focused section loses its focus
        // too.
        bool open = false;
        for (const Item& item : parsed.items) {
            if (it->contains(item.line) && isOpenTask(item, clock, calendar)) {
                open = true;
                break;
            }
        }
        if (open) continue;
        // Takes the line from the parsed document; each heading has its own line, so no earlier
        // edit is overwritten.
        lines[it->line] = unfocused(document[it->line]);
        changed = true;
    }
    return changed ? lines.text() : text.toString();
}

bool isOpenTask(const Item& item, const Clock& clock, const Calendar& calendar)
{
    if (item.kind != ItemKind::todo && item.kind != ItemKind::bug) return false;
    if (item.isSnoozed(clock, calendar)) return false;
    if (item.source.kind == ItemSource::Kind::taggedHeading) return false;
    // For an item with a test state, that state alone decides and the status is not consulted: a
    // failed test has been run, so it does not count as open.
    if (const std::optional<TestState> state = item.testState()) return *state == TestState::notRun;
    return item.status == ItemStatus::open;
}

bool isOpenTask(const Item& item)
{
    return isOpenTask(item, Clock::system(), Calendar::current());
}

}  // namespace quorlen::SectionFocus
