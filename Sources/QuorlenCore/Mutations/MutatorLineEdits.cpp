// The per-mutation edits of one task line.
#include "Mutator.h"

#include "Markdown/LineEdit.h"
#include "Mutations/RefusalSentence.h"
#include "Parsers/TodoMarker.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>
#include <vector>

namespace quorlen {

namespace {

using Kind = TagRole::Kind;

std::unexpected<Refusal> refuse(QStringView sentence)
{
    return std::unexpected(Refusal::notApplicable(sentence.toString()));
}

// Parses changed text into a fresh line. Tag ranges and the checkbox offset belong to the text
// they were read from, so this is needed between two edits that rely on such positions.
MarkdownLine reread(const MarkdownLine& line, const QString& text)
{
    return MarkdownLine(line.index, text, MarkdownLine::Region::body);
}

// Keeps the order of `line.tags`, which `renamingEach` relies on when it walks the tags backwards.
std::vector<Tag> tagsWithRole(const MarkdownLine& line, Kind kind)
{
    std::vector<Tag> out;
    std::ranges::copy_if(line.tags, std::back_inserter(out),
                         [kind](const Tag& tag) { return tag.role().kind() == kind; });
    return out;
}

// Renames tags last first, so each rename leaves the earlier tags' positions valid.
QString renamingEach(QString text, const std::vector<Tag>& tags, QStringView plural,
                     QStringView pluralName, QStringView singularName)
{
    for (auto it = tags.rbegin(); it != tags.rend(); ++it) {
        // Only an exact match with the plural keeps the plural form; every other tag in the list
        // gets the singular name.
        const bool isPlural = it->name() == plural;
        text = LineEdit::renaming(text, *it, isPlural ? pluralName : singularName);
    }
    return text;
}

// Equal bounds make this an insertion and an empty `with` makes it a deletion; `complete` uses the
// first and `reopen` the second.
QString replacing(const QString& text, qsizetype lower, qsizetype upper, QStringView with)
{
    QString out = text.left(lower);
    out += with;
    out += text.mid(upper);
    return out;
}

// The checkbox mark written over, when the line is a list item whose box position is known.
std::optional<QString> writingBox(const MarkdownLine& line, QChar mark)
{
    // Returns nothing instead of the unchanged text, so that `complete` can tell whether a box was
    // really written.
    if (!line.listItem || !line.listItem->checkbox || !line.listItem->checkboxOffset)
        return std::nullopt;
    QString text = line.text;
    // One character replaces one character, so all other positions in the line stay valid.
    text[*line.listItem->checkboxOffset] = mark;
    return text;
}

// Removing a strikethrough is optional in `reopen`, so a line without one passes through as it is.
QString unstrikingOr(const MarkdownLine& line)
{
    return LineEdit::unstriking(line).value_or(line.text);
}

}  // namespace

Mutator::LineResult Mutator::complete(const Item& item, const MarkdownLine& line)
{
    if (item.isDone()) return refuse(RefusalSentence::alreadyDone);
    // Such a heading is done through its children, so it cannot be completed by itself.
    if (item.source.kind == ItemSource::Kind::taggedHeading && !item.childLines.empty())
        return refuse(RefusalSentence::completeChildrenOneByOne);
    // `reopen` finds this suffix with a regular expression, so the two must keep matching.
    if (item.form == ItemForm::headerStandalone)
        return LineEdit::appending(line.text, u"✅ RESOLVED");

    QString text = line.text;
    bool changed = false;
    if (item.testState() == TestState::fail) {
        const auto failTags = tagsWithRole(line, Kind::fail);
        if (!failTags.empty()) {
            text = LineEdit::removing(text, failTags);
            changed = true;
        }
    }
    if (auto ticked = writingBox(reread(line, text), u'x')) {
        text = *ticked;
        changed = true;
    }
    const auto todoTags = tagsWithRole(reread(line, text), Kind::todo);
    if (!todoTags.empty()) {
        text = renamingEach(text, todoTags, u"todos", u"todones", u"todone");
        changed = true;
    }
    if (changed) return text;

    // Nothing has been edited up to here, so `line` still matches the text and can be used
    // directly.
    if (TodoMarker::isMarked(line)) return LineEdit::strikingThrough(line);
    if (item.form == ItemForm::plainBullet) {
        const bool taskKind = item.kind == ItemKind::todo || item.kind == ItemKind::bug;
        if (taskKind && line.listItem && !line.listItem->checkbox) {
            // Inserts a ticked box in front of the content: with the content at 2, "- Pay rent"
            // becomes "- [x] Pay rent".
            const qsizetype at = line.listItem->contentOffset;
            return replacing(line.text, at, at, u"[x] ");
        }
        return LineEdit::strikingThrough(line);
    }
    if (item.kind == ItemKind::idea || item.kind == ItemKind::principle)
        return LineEdit::strikingThrough(line);
    return refuse(RefusalSentence::nothingMarksTask);
}

// Uses the tag positions stored in `line`, so after an earlier edit the caller has to pass a
// reread line, as `reopen` does.
QString Mutator::renamingTodone(const MarkdownLine& line)
{
    return renamingEach(line.text, tagsWithRole(line, Kind::todone), u"todones", u"todos", u"todo");
}

// Removes whichever done marks the line itself carries. When the item is done only through its
// children or its section, no change to this line could reopen it, and it is refused with that
// reason.
Mutator::LineResult Mutator::reopen(const Item& item, const MarkdownLine& line)
{
    if (!item.isDone()) return refuse(RefusalSentence::alreadyOpen);
    const bool hasTodone = !tagsWithRole(line, Kind::todone).empty();
    if (item.source.kind == ItemSource::Kind::taggedHeading && !item.childLines.empty() &&
        !hasTodone)
        return refuse(RefusalSentence::doneThroughChildren);

    if (item.form == ItemForm::headerStandalone) {
        // Static, so it is compiled once. The leading whitespace is part of the match, so "##
        // Login ✅ RESOLVED" becomes "## Login" with no space left behind. The tick and the bold
        // markers are optional, and letter case is ignored.
        static const QRegularExpression resolved(
            QStringLiteral("\\s*✅?\\s*(\\*\\*)?RESOLVED(\\*\\*)?"),
            QRegularExpression::CaseInsensitiveOption |
                QRegularExpression::UseUnicodePropertiesOption);
        const QRegularExpressionMatch match = resolved.match(line.text);
        if (!match.hasMatch()) return refuse(RefusalSentence::headingNotResolved);
        return replacing(line.text, match.capturedStart(), match.capturedEnd(), u"");
    }

    const auto& listItem = line.listItem;
    if (listItem && listItem->checkbox && listItem->checkbox->isDone() &&
        listItem->checkboxOffset) {
        const MarkdownLine unticked = reread(line, *writingBox(line, u' '));
        return unstrikingOr(reread(line, renamingTodone(unticked)));
    }

    if (!hasTodone) {
        if (auto unstruck = LineEdit::unstriking(line)) return *unstruck;
        return refuse(RefusalSentence::doneThroughSection);
    }
    return unstrikingOr(reread(line, renamingTodone(line)));
}

Mutator::LineResult Mutator::setPriority(std::optional<Priority> priority, const Item& item,
                                         const MarkdownLine& line)
{
    const auto priorityTags = tagsWithRole(line, Kind::priority);
    if (!priority) {
        if (!priorityTags.empty()) return LineEdit::removing(line.text, priorityTags);
        // The item has a priority but its line has no such tag, so there is nothing here to
        // remove.
        if (item.priority()) return refuse(RefusalSentence::priorityFromHeading);
        return refuse(RefusalSentence::noPriority);
    }
    const QString name = priority->tag();
    // Refused only when the wanted tag is the single one. A line with two priority tags is still
    // edited, down to one, even if the first already matches.
    if (priorityTags.size() == 1 && priorityTags.front().name() == name)
        return refuse(RefusalSentence::alreadyPriority(name));
    if (priorityTags.empty()) return LineEdit::appending(line.text, QString(u'#' + name));
    // The first tag is kept and renamed. The others stand after it, so removing them leaves its
    // position valid.
    const std::span<const Tag> rest(priorityTags.begin() + 1, priorityTags.end());
    return LineEdit::renaming(LineEdit::removing(line.text, rest), priorityTags.front(), name);
}

Mutator::LineResult Mutator::snooze(const Item& item, const MarkdownLine& line,
                                    std::optional<SnoozeDay> until, const Clock& clock,
                                    const Calendar& calendar)
{
    const QString name = until ? until->tag() : QStringLiteral("snooze");
    const auto snoozeTags = tagsWithRole(line, Kind::snooze);
    if (snoozeTags.empty()) {
        // Snoozed without a tag on the line means the snooze comes from a heading, and no tag is
        // added.
        if (item.isSnoozed(clock, calendar)) return refuse(RefusalSentence::headingSnoozed);
        return LineEdit::appending(line.text, QString(u'#' + name));
    }
    if (!until) {
        // Asking for an open-ended snooze replaces a dated tag; it is refused only when no snooze
        // tag on the line has a date part after a slash.
        const bool anyDated =
            std::ranges::any_of(snoozeTags, [](const Tag& tag) { return tag.raw.contains(u'/'); });
        if (!anyDated) return refuse(RefusalSentence::alreadySnoozed);
    } else if (snoozeTags.size() == 1 && snoozeTags.front().name() == name) {
        return refuse(RefusalSentence::alreadySnoozedUntil(until->description()));
    }
    const Tag& first = snoozeTags.front();
    const std::span<const Tag> rest(snoozeTags.begin() + 1, snoozeTags.end());
    // The later tags go first so that the first tag's range still holds. That range includes the #
    // sign, which is why it is written again with the name.
    const QString kept = LineEdit::removing(line.text, rest);
    return replacing(kept, first.range.lower, first.range.upper, QString(u'#' + name));
}

Mutator::LineResult Mutator::unsnooze(const Item& item, const MarkdownLine& line,
                                      const Clock& clock, const Calendar& calendar)
{
    const auto snoozeTags = tagsWithRole(line, Kind::snooze);
    const bool snoozed = item.isSnoozed(clock, calendar);
    if (!snoozeTags.empty()) {
        // A dated tag whose day has passed stays: it no longer holds the item back.
        if (snoozed) return LineEdit::removing(line.text, snoozeTags);
        return refuse(RefusalSentence::notSnoozed);
    }
    // No snooze tag on the line: the refusal tells an item held back by its heading from one that
    // is not snoozed at all.
    return refuse(snoozed ? RefusalSentence::headingSnoozed : RefusalSentence::notSnoozed);
}

Mutator::LineResult Mutator::unfocus(const Item& item, const MarkdownLine& line)
{
    const auto focusTags = tagsWithRole(line, Kind::focus);
    if (!focusTags.empty()) return LineEdit::removing(line.text, focusTags);
    // Without a focus tag on the line there is nothing to remove, so the refusals name the source
    // of the focus: the section when the item has one, otherwise a heading.
    if (!item.isFocus()) return refuse(RefusalSentence::notFocus);
    if (!item.section) return refuse(RefusalSentence::focusFromHeading);
    return refuse(RefusalSentence::focusFromSection(*item.section));
}

Mutator::LineResult Mutator::makeTask(const Item& item, const MarkdownLine& line)
{
    if (item.kind != ItemKind::idea) return refuse(RefusalSentence::notIdea);
    const auto ideaTags = tagsWithRole(line, Kind::idea);
    if (ideaTags.empty()) return LineEdit::appending(line.text, u"#todo");
    return renamingEach(line.text, ideaTags, u"ideas", u"todos", u"todo");
}

// A failed test is an open box with a #fail tag, a passed one a ticked box without it, and one not
// run has neither. Each change therefore sets both the box and the tag.
Mutator::LineResult Mutator::setTest(TestState state, const Item& item, const MarkdownLine& line)
{
    const auto current = item.testState();
    if (!current || !line.listItem || !line.listItem->checkbox)
        return refuse(RefusalSentence::notTest);
    if (*current == state) {
        switch (state) {
            case TestState::notRun:
                return refuse(RefusalSentence::testNotRun);
            case TestState::pass:
                return refuse(RefusalSentence::testPassed);
            case TestState::fail:
                return refuse(RefusalSentence::testFailed);
        }
    }
    const auto failTags = tagsWithRole(line, Kind::fail);
    if (state == TestState::fail) {
        QString text = line.text;
        // "- [x] Login" becomes "- [ ] Login #fail". Unticking keeps the length, and an existing
        // fail tag is kept rather than doubled.
        if (line.listItem->checkbox->isDone()) text = writingBox(line, u' ').value_or(text);
        if (failTags.empty()) text = LineEdit::appending(text, u"#fail");
        return text;
    }
    // The tag is removed before the box is written, and the line reread in between, because the
    // removal may move the box. Passing turns "- [ ] Login #fail" into "- [x] Login".
    const MarkdownLine cleared = reread(line, LineEdit::removing(line.text, failTags));
    return writingBox(cleared, state == TestState::pass ? u'x' : u' ').value_or(cleared.text);
}

}  // namespace quorlen
