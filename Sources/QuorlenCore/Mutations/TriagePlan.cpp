/*
 * Adds tasks to the phases of a plan and takes them out again, with each call parsing the text it
 * is given and returning a whole new text. Level-2 headings are listed first and decide where a
 * task goes; an existing phase is joined through NewTask, and a new section is made when there is
 * none to join or joining gives nothing. Adding and removing share newLine(), so a change to the
 * form of a task line affects both. The phase text that plan() returns can be given to removing()
 * to find the same section.
 */
#include "Mutations/TriagePlan.h"

#include "Markdown/ItemText.h"
#include "Markdown/MarkdownDocument.h"
#include "Mutations/NewTask.h"
#include "Text/TextLines.h"

#include <QRegularExpression>

#include <limits>
#include <vector>

namespace quorlen::TriagePlan {

namespace {

// This is both the heading text later() writes and the label isFuture() looks for, so the two must
// stay equal.
const QString kFuture = QStringLiteral("Future");

// One level-2 heading, numbered or not; the Future heading is listed among them as well.
struct PhaseHeading {
    qsizetype line = 0;
    QString text;  // the heading's text
    QString label;
    std::optional<qint64> number;
    bool isFuture() const { return label == kFuture; }
};

std::vector<PhaseHeading> phaseHeadings(const MarkdownDocument& document)
{
    std::vector<PhaseHeading> headings;
    for (const MarkdownLine& l : document.lines()) {
        if (!l.isBody() || !l.heading || l.heading->level != 2) continue;
        headings.push_back({l.index, l.heading->text, ItemText::label(l.heading->text),
                            phaseNumber(l.heading->text)});
    }
    return headings;
}

QString newLine(QStringView line)
{
    return QStringLiteral("- [ ] ") + line.toString();
}

// The next body heading of level 1 or 2 after `after`, or the line count.
qsizetype phaseEnd(const MarkdownDocument& document, qsizetype after)
{
    for (qsizetype i = after + 1; i < document.count(); ++i) {
        const MarkdownLine& l = document[i];
        if (l.isBody() && l.heading && l.heading->level <= 2) return i;
    }
    return document.count();
}

// Inserts the block at the position with an empty line on each side where it would touch text.
QString insertingBlock(TextLines lines, const MarkdownDocument& document, qsizetype position,
                       QStringList block)
{
    // The neighbours are read from the document, so it must describe the same lines as the
    // TextLines. In a plan of the single line "# Plan", position 1 gets an empty line before the
    // block and none after it, since nothing follows.
    if (position > 0 && !document[position - 1].isBlank()) block.prepend(QString());
    if (position < document.count() && !document[position].isBlank()) block.append(QString());
    lines.replace(LineRange{position, position}, block);
    return lines.text();
}

// Passes the heading's line text along with its index. None means the task could not be appended
// there, and the callers then make a new section.
std::optional<QString> joining(QStringView line, QStringView text, const TextLines& lines,
                               const PhaseHeading& heading)
{
    return NewTask::appending(newLine(line), text,
                              NewTask::Placement::heading(heading.line, lines[heading.line]));
}

// Only ASCII spaces and tabs here, unlike the shared trimmingSpacesAndTabs().
QString trimmingSpacesAndTabs(QStringView text)
{
    return trimming(text, u" \t");
}

// The form in which two task texts are compared: without strike-through and comment markers.
QString comparable(QString content)
{
    // A task struck through after it was planned still matches its original text.
    if (ItemText::isStruckThrough(content)) content.remove(QStringLiteral("~~"));
    // Blanks are collapsed only in text that holds a comment marker; other texts are compared with
    // their spacing as it is.
    if (!content.contains(u"<!--") && !content.contains(u"-->")) return content;
    return ItemText::collapsingWhitespace(ItemText::removingCommentMarkers(std::move(content)));
}

// The exact text or an equal record is enough, so "Phase 2 · Sync" is still found after being
// renamed to "Phase 2 · Search".
bool isPhase(const MarkdownLine& heading, QStringView phase)
{
    if (!heading.isBody() || !heading.heading || heading.heading->level != 2) return false;
    return heading.heading->text == phase || record(heading.heading->text) == record(phase);
}

}  // namespace

std::optional<qint64> phaseNumber(QStringView heading)
{
    static const QRegularExpression pattern(QStringLiteral("\\APhase\\s+(\\d+)"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    const QRegularExpressionMatch match = pattern.match(ItemText::label(heading));
    if (!match.hasMatch()) return std::nullopt;
    const QString digits = match.captured(1);
    qint64 value = 0;
    for (const QChar c : digits) {
        // With Unicode properties on, the pattern's \d also takes digits of other scripts, which
        // the arithmetic below cannot turn into a value.
        if (c < u'0' || c > u'9') return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Tested before multiplying, so the value never overflows. After 922337203685477580 the
        // digit 7 still fits and gives the largest qint64; with 8 the limit drops to
        // 922337203685477579 and the result is none.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

// Going through the number evens out its spelling: "Phase 007" and "Phase 7" both give "Phase 7".
QString record(QStringView heading)
{
    if (const auto number = phaseNumber(heading))
        return QStringLiteral("Phase ") + QString::number(*number);
    return ItemText::label(heading);
}

Planned plan(QStringView line, const std::optional<QString>& title,
             const std::optional<QString>& joiningText, QStringView text)
{
    const TextLines lines(text);
    const MarkdownDocument document = MarkdownDocument::fromLines(lines.contents());
    const std::vector<PhaseHeading> headings = phaseHeadings(document);

    std::optional<QString> name;
    if (title) {
        // A title of only spaces and tabs counts as no title.
        name = trimmingSpacesAndTabs(*title);
        if (name->isEmpty()) name.reset();
    }
    bool numbered = false;
    for (const PhaseHeading& h : headings) numbered = numbered || (!h.isFuture() && h.number);

    const PhaseHeading* target = nullptr;
    for (const PhaseHeading& h : headings) {
        // When a heading to join is given it alone decides; the title is not tried as a second
        // choice, though it can still name a new phase.
        if (joiningText) {
            if (h.text == *joiningText) target = &h;
        } else if (name && !numbered) {
            if (h.label == *name) target = &h;
        } else if (name) {
            // In a numbered plan the title is only the part after the dot: "Sync" finds "Phase 2 ·
            // Sync".
            if (h.number && h.label.endsWith(QStringLiteral("\u00B7 ") + *name)) target = &h;
        }
        // The first match from the top wins. The pointer leads into the headings list, which must
        // not change while it is in use.
        if (target) break;
    }
    if (target) {
        if (auto joined = joining(line, text, lines, *target)) return {*joined, target->text};
    }

    // A new phase.
    QString phase;
    // The highest number counts, not how many phases there are: after "Phase 1" and "Phase 4"
    // comes "Phase 5", and the gap stays.
    std::optional<qint64> highest;
    for (const PhaseHeading& h : headings) {
        if (h.number && (!highest || *h.number > *highest)) highest = h.number;
    }
    if (numbered && highest && *highest < std::numeric_limits<qint64>::max()) {
        phase = QStringLiteral("Phase ") + QString::number(*highest + 1);
        if (name) phase += QStringLiteral(" \u00B7 ") + *name;
    } else {
        // An unnumbered plan, or one whose numbers have run out.
        phase = name.value_or(QStringLiteral("Sorted"));
    }

    std::optional<qsizetype> firstFuture;
    for (const PhaseHeading& h : headings) {
        if (h.isFuture()) {
            firstFuture = h.line;
            break;
        }
    }
    // In a numbered plan this ends as the last numbered heading in the file, which need not have
    // the highest number. Otherwise it is the last heading above Future.
    const PhaseHeading* anchor = nullptr;
    for (const PhaseHeading& h : headings) {
        if (numbered) {
            if (h.number) anchor = &h;
        } else if (!h.isFuture() && (!firstFuture || h.line < *firstFuture)) {
            anchor = &h;
        }
    }
    const qsizetype position =
        anchor ? phaseEnd(document, anchor->line) : firstFuture.value_or(document.count());
    return {insertingBlock(lines, document, position,
                           {QStringLiteral("## ") + phase, QString(), newLine(line)}),
            phase};
}

QString later(QStringView line, QStringView text)
{
    const TextLines lines(text);
    const MarkdownDocument document = MarkdownDocument::fromLines(lines.contents());
    for (const PhaseHeading& h : phaseHeadings(document)) {
        if (!h.isFuture()) continue;
        if (auto joined = joining(line, text, lines, h)) return *joined;
        // Only the first Future heading is tried; if it cannot be joined, a new one is made at the
        // end.
        break;
    }
    return insertingBlock(lines, document, document.count(),
                          {QStringLiteral("## ") + kFuture, QString(), newLine(line)});
}

std::optional<QString> removing(QStringView line, const std::optional<QString>& phase,
                                QStringView text)
{
    TextLines lines(text);
    const MarkdownDocument document = MarkdownDocument::fromLines(lines.contents());
    // The line goes through the same parsing as the plan's own lines, so both sides of the
    // comparison have the same form.
    const QString target =
        comparable(MarkdownLine(0, newLine(line), MarkdownLine::Region::body).content());

    auto matches = [&](qsizetype i) {
        const MarkdownLine& l = document[i];
        // Having a box is enough; its mark is not compared.
        return l.isBody() && l.listItem && l.listItem->checkbox &&
               comparable(l.content()) == target;
    };

    std::optional<qsizetype> found;
    if (phase) {
        // The phase the task was planned into is searched first, so that the same task text
        // elsewhere in the plan is not taken out in its place.
        for (qsizetype h = document.count() - 1; h >= 0 && !found; --h) {
            if (!isPhase(document[h], *phase)) continue;
            for (qsizetype i = phaseEnd(document, h) - 1; i > h; --i) {
                if (matches(i)) {
                    found = i;
                    break;
                }
            }
        }
    }
    // Reached with nothing found, this searches the whole plan from the bottom up; after a find in
    // the phase the loop does not run.
    for (qsizetype i = document.count() - 1; i >= 0 && !found; --i) {
        if (matches(i)) found = i;
    }
    if (!found) return std::nullopt;

    LineRange removed{*found, *found + 1};
    if (phase) {
        // The nearest heading of any level counts. Under a level-3 heading the check below fails,
        // and only the task's line goes.
        std::optional<qsizetype> heading;
        for (qsizetype i = *found - 1; i >= 0; --i) {
            if (document[i].isBody() && document[i].heading) {
                heading = i;
                break;
            }
        }
        if (heading && isPhase(document[*heading], *phase)) {
            const qsizetype end = phaseEnd(document, *heading);
            bool alone = true;
            for (qsizetype i = *heading + 1; i < end; ++i) {
                // Prose or a subheading also keeps the phase, not just another task.
                if (i != *found && !document[i].isBlank()) alone = false;
            }
            if (alone) {
                if (end > *heading + 1 && document[end - 1].isBlank() && end < document.count())
                    removed = {*heading, end};
                else if (*heading > 0 && document[*heading - 1].isBlank())
                    removed = {*heading - 1, end};
                else
                    removed = {*heading, end};
            }
        }
    }
    lines.replace(removed, {});
    return lines.text();
}

}  // namespace quorlen::TriagePlan
