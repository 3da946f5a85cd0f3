// Entry points of the mutator and the choice of edit for each mutation and kind of item.
#include "Mutator.h"

#include "Markdown/LineEdit.h"
#include "Mutations/BlockMover.h"
#include "Mutations/CommentTask.h"
#include "Mutations/Locator.h"
#include "Mutations/RefusalSentence.h"
#include "Parsers/DocumentParser.h"
#include "Text/Unicode.h"

#include <algorithm>

namespace quorlen {

namespace {

// The std::unexpected made here converts to both Mutator::Result and Mutator::LineResult, so
// whole-file and single-line edits can return the same refusal directly.
std::unexpected<Refusal> refuse(QStringView sentence)
{
    return std::unexpected(Refusal::notApplicable(sentence.toString()));
}

// One parse of one text. An item's line number indexes both `lines` and `document`, so the four
// parts must stay together and are not to be mixed with those of another text.
struct Reading {
    TextLines lines;
    MarkdownDocument document;
    TaskFormat format;
    std::vector<Item> items;
};

// The file read again exactly as the index reads it, with every well-known file switched on.
Reading read(QStringView text, const QString& path, std::span<const TaskFormat> formats)
{
    TextLines lines(text);
    MarkdownDocument document = MarkdownDocument::fromLines(lines.contents());
    TaskFormat format = TaskFormat::resolve(path, formats, {});
    // Parsing still needs the document and the format, so the items are taken before both are
    // moved into the result.
    std::vector<Item> items = DocumentParser::parse(document, path, format).items;
    return Reading{std::move(lines), std::move(document), std::move(format), std::move(items)};
}

// Takes the lines by value, so the caller's reading stays as parsed while one line of the copy
// changes. The edit carries the text of the whole file, not just the new line. `item.line` must
// already be in range; the last `apply` checks that.
Mutator::Result replacingLine(const Item& item, TextLines lines, const QString& content)
{
    lines[item.line] = content;
    return Edit{lines.text(), item.line};
}

// Ticks or unticks the one-character done mark of a line read through a custom line pattern.
Mutator::Result patternEdit(bool complete, const Item& item, const TextLines& lines,
                            const TaskFormat& format)
{
    // `reader` holds one of several alternatives, and only a LinePattern can say where the done
    // mark stands.
    const auto* pattern = std::get_if<LinePattern>(&format.reader);
    if (!pattern) return refuse(RefusalSentence::noPattern);
    if (complete && item.isDone()) return refuse(RefusalSentence::alreadyDone);
    if (!complete && !item.isDone()) return refuse(RefusalSentence::alreadyOpen);
    const QString& text = lines[item.line];
    const auto match = LinePattern::match(text, pattern->compiled());
    // The mark is overwritten by a single character, so the captured group must be exactly one
    // grapheme. An empty group or a word such as "done" is refused. Counting graphemes lets a mark
    // that takes several UTF-16 units still pass as one.
    if (!match || !match->done || Unicode::graphemeCount(match->done->value) != 1)
        return refuse(RefusalSentence::noDoneMark);
    // With a mark at 1 to 2, "[ ] Call" becomes "[" + "x" + "] Call".
    QString content = text.left(match->done->lower);
    content += complete ? u'x' : u' ';
    content += text.mid(match->done->upper);
    return replacingLine(item, lines, content);
}

// Picks the edit that needs nothing but the item and its own line. Completing or reopening a
// nested-header or pattern item does not get this far, because `apply` handles those forms first.
Mutator::LineResult lineEdit(const Mutation& mutation, const Item& item, const MarkdownLine& line,
                             const Clock& clock, const Calendar& calendar)
{
    switch (mutation.kind()) {
        case Mutation::Kind::setPriority:
            return Mutator::setPriority(mutation.priority(), item, line);
        case Mutation::Kind::snooze:
            return Mutator::snooze(item, line, mutation.until(), clock, calendar);
        case Mutation::Kind::setTest:
            return Mutator::setTest(mutation.testState(), item, line);
        case Mutation::Kind::setTriage:
            // The writer is given only the line's text, so the kind of item has to be checked
            // before the call.
            if (item.kind != ItemKind::triage) return refuse(RefusalSentence::notTriageItem);
            return TriageRecord::writing(mutation.triage(), line.text);
        case Mutation::Kind::complete:
        // `apply` turns this kind into a plain complete before it calls here, so the label only
        // keeps the switch covering it.
        case Mutation::Kind::completeInPost:
            return Mutator::complete(item, line);
        case Mutation::Kind::reopen:
            return Mutator::reopen(item, line);
        case Mutation::Kind::unsnooze:
            return Mutator::unsnooze(item, line, clock, calendar);
        case Mutation::Kind::focus:
            // An item can be in focus through its section or heading without a tag of its own; it
            // is then refused as well and gets no tag.
            if (item.isFocus()) return refuse(RefusalSentence::alreadyFocus);
            return LineEdit::appending(line.text, u"#focus");
        case Mutation::Kind::unfocus:
            return Mutator::unfocus(item, line);
        case Mutation::Kind::makeTask:
            return Mutator::makeTask(item, line);
    }
    return refuse(RefusalSentence::nothingMarksTask);
}

}  // namespace

Mutator::Result Mutator::apply(const Mutation& mutation, const Anchor& anchor, QStringView text,
                               std::span<const TaskFormat> formats, const Clock& clock,
                               const Calendar& calendar)
{
    const Reading reading = read(text, anchor.path, formats);
    const LocateResult located = Locator::locate(anchor, reading.items);
    // Only `found` leaves the switch, so the item is dereferenced below only when there is one. An
    // ambiguous anchor edits nothing and hands its candidates back to the caller.
    switch (located.kind()) {
        case LocateResult::Kind::ambiguous:
            return std::unexpected(Refusal::ambiguous(located.candidates()));
        case LocateResult::Kind::missing:
            return std::unexpected(Refusal::missing(anchor.path));
        case LocateResult::Kind::found:
            break;
    }
    return apply(mutation, *located.item(), reading.lines, reading.document, reading.format, clock,
                 calendar);
}

Mutator::Result Mutator::apply(const Mutation& mutation, qsizetype line, const QString& path,
                               QStringView text, std::span<const TaskFormat> formats,
                               const Clock& clock, const Calendar& calendar)
{
    const Reading reading = read(text, path, formats);
    const auto found =
        std::ranges::find_if(reading.items, [line](const Item& item) { return item.line == line; });
    if (found == reading.items.end()) return std::unexpected(Refusal::missing(path));
    return apply(mutation, *found, reading.lines, reading.document, reading.format, clock,
                 calendar);
}

// Both other overloads end here. Forms whose completion touches more than their Markdown line, or
// is read through a pattern, are dealt with first; what remains is a one-line edit put back into
// the file's text.
Mutator::Result Mutator::apply(const Mutation& mutation, const Item& item, const TextLines& lines,
                               const MarkdownDocument& document, const TaskFormat& format,
                               const Clock& clock, const Calendar& calendar)
{
    // Guards the indexing of `lines` and `document` further down. Both counts are tested because
    // the caller passes the two separately.
    if (item.line < 0 || item.line >= lines.count() || item.line >= document.count())
        return std::unexpected(Refusal::missing(item.path));
    const Mutation::Kind kind = mutation.kind();

    if (kind == Mutation::Kind::completeInPost) {
        if (item.isDone()) return refuse(RefusalSentence::alreadyDone);
        // These three forms are not removed from the post; they go through the ordinary complete
        // below, as does a task for which the removal returns nothing.
        const bool inPlace = item.form == ItemForm::headerNested ||
                             item.form == ItemForm::pattern ||
                             item.source.kind == ItemSource::Kind::taggedHeading;
        if (!inPlace) {
            const std::vector<Tag> taskTags = CommentTask::taskTags(item.tags);
            if (const auto removed = CommentTask::removing(item.line, lines, taskTags)) {
                const qsizetype last = std::max<qsizetype>(removed->count() - 1, 0);
                return Edit{removed->text(), std::min(item.line, last)};
            }
        }
        // Calls this overload again with the kind changed to complete, so it goes one level deep
        // and still reaches the nested-header and pattern branches.
        return apply(Mutation::complete(), item, lines, document, format, clock, calendar);
    }

    const bool completeOrReopen =
        kind == Mutation::Kind::complete || kind == Mutation::Kind::reopen;
    // For this form completion moves a block of lines, so no single-line edit can express it.
    // Other mutations of the same item still go to `lineEdit`.
    if (completeOrReopen && item.form == ItemForm::headerNested)
        return BlockMover::move(item, kind == Mutation::Kind::complete, lines);
    if (completeOrReopen && item.form == ItemForm::pattern)
        return patternEdit(kind == Mutation::Kind::complete, item, lines, format);

    const LineResult content = lineEdit(mutation, item, document[item.line], clock, calendar);
    // The two results hold different value types, so the refusal has to be wrapped again.
    if (!content) return std::unexpected(content.error());
    return replacingLine(item, lines, *content);
}

}  // namespace quorlen
