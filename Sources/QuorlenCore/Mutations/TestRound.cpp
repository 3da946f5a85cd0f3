#include "Mutations/TestRound.h"

#include "Markdown/ItemText.h"
#include "Markdown/MarkdownDocument.h"
#include "Model/Item.h"
#include "Model/WellKnownFile.h"
#include "Mutations/RoundLog.h"
#include "Parsers/DocumentParser.h"
#include "Parsers/SectionStatus.h"
#include "Parsers/TaskFormat.h"
#include "Text/Unicode.h"

#include <QRegularExpression>

namespace quorlen::TestRound {

namespace {

bool isBlankText(QStringView text)
{
    return trimmingWhitespace(text).isEmpty();
}

// The format is resolved from the path, with the two other arguments left empty, so the same text
// can give other items under another file name.
ParsedDocument parsed(const MarkdownDocument& document, const QString& path)
{
    return DocumentParser::parse(document, path, TaskFormat::resolve(path, {}, {}));
}

MarkdownDocument documentOf(const TextLines& lines)
{
    return MarkdownDocument::fromLines(lines.contents());
}

Summary summaryOf(const MarkdownDocument& document, const QString& path)
{
    Summary summary;
    for (const Item& item : parsed(document, path).items) {
        const std::optional<TestState> state = item.testState();
        if (!state) continue;
        auto [id, name] = idAndName(item);
        summary.tests.push_back(
            Test{std::move(id), std::move(name), *state, result(item.line, document), item.line});
    }
    // The search stops at the first log line from the top; versions named further down do not
    // count.
    for (const MarkdownLine& l : document.lines()) {
        if (auto version = RoundLog::version(l.text)) {
            summary.ran = std::move(version);
            break;
        }
    }
    return summary;
}

}  // namespace

// Cuts the id off the label first, then ends the name at the first full stop followed by a space.
// A label "T3. Sync keeps both edits. Open two windows" gives the id "T3" and the name "Sync keeps
// both edits".
std::pair<std::optional<QString>, QString> idAndName(const Item& item)
{
    static const QRegularExpression idPattern(QStringLiteral("\\A(T\\d+)\\.?\\s*"),
                                              QRegularExpression::UseUnicodePropertiesOption);
    QString base;
    if (item.patternText) {
        base = *item.patternText;
    } else if (item.source.isTaskFile(TaskShape::headerReport)) {
        // The item's text is parsed again as a line of its own, so that heading marks do not end
        // up in the name.
        const MarkdownLine line(0, item.text, MarkdownLine::Region::body);
        base = line.heading ? line.heading->text : trimmingWhitespace(item.text);
    } else {
        base = ItemText::display(MarkdownLine(0, item.text, MarkdownLine::Region::body));
    }

    const QString label = ItemText::label(base);
    std::optional<QString> id;
    QString rest = label;
    const QRegularExpressionMatch match = idPattern.match(label);
    if (match.hasMatch()) {
        id = match.captured(1);
        rest = label.mid(match.capturedEnd());
    }
    // This must follow the cut of the id, or the stop in "T3. Sync" would end the name at once.
    if (const qsizetype stop = rest.indexOf(u". "); stop >= 0) rest.truncate(stop);
    QString name = trimmingWhitespace(rest);
    if (name.endsWith(u'.')) name.chop(1);
    // A text of just "T3." leaves nothing after the id, so the id serves as the name too; without
    // an id the whole base text does.
    if (name.isEmpty()) name = id.value_or(base);
    return {id, name};
}

QString label(const Item& item)
{
    auto [id, name] = idAndName(item);
    return id.value_or(name);
}

// Walks down from the line below the item. Blank lines and other indented lines are passed over,
// and the first unindented line ends the search.
std::optional<QString> result(qsizetype after, const MarkdownDocument& document)
{
    static const QRegularExpression resultLine(
        QRegularExpression::anchoredPattern(QStringLiteral("\\s+Result:\\s*(.*)")),
        QRegularExpression::UseUnicodePropertiesOption);
    for (qsizetype i = after + 1; i < document.count(); ++i) {
        const QString& text = document[i].text;
        if (isBlankText(text)) continue;
        if (!text.startsWith(u' ') && !text.startsWith(u'\t')) return std::nullopt;
        const QRegularExpressionMatch match = resultLine.match(text);
        if (!match.hasMatch()) continue;
        const QString found = trimmingWhitespace(match.captured(1));
        // A bare "Result:", which newRound() leaves behind when it clears results, reads as no
        // result.
        if (found.isEmpty()) return std::nullopt;
        return found;
    }
    return std::nullopt;
}

Summary summary(QStringView text, const QString& path)
{
    return summaryOf(documentOf(TextLines(text)), path);
}

std::expected<QString, Refusal> newRound(QStringView text, const QString& path, QStringView version,
                                         QStringView date, bool clearResults)
{
    static const QRegularExpression resultLine(
        QRegularExpression::anchoredPattern(QStringLiteral("(\\s+)Result:.*")),
        QRegularExpression::UseUnicodePropertiesOption);

    TextLines lines(text);
    const MarkdownDocument document = documentOf(lines);
    // Taken before any box or result is cleared, because the log line is built from the round as
    // it stood.
    const Summary before = summaryOf(document, path);
    if (before.tests.empty()) return std::unexpected(Refusal::notApplicable(kNoTests.toString()));

    // Passed tests are run again.
    for (const Test& test : before.tests) {
        if (test.state != TestState::pass) continue;
        const MarkdownLine& l = document[test.line];
        if (!l.listItem || !l.listItem->checkbox || !l.listItem->checkboxOffset) continue;
        // The offset counts from the start of the line and one character replaces another, so the
        // rest of the line keeps its place. Tests in other states keep their mark.
        const qsizetype mark = *l.listItem->checkboxOffset;
        if (mark < lines[test.line].size()) lines[test.line][mark] = u' ';
    }
    if (clearResults) {
        for (const MarkdownLine& l : document.lines()) {
            if (!l.isBody()) continue;
            const QRegularExpressionMatch match = resultLine.match(lines[l.index]);
            // The captured indent is put back, so "  Result: edit lost" becomes "  Result:" and
            // still belongs to the item above it.
            if (match.hasMatch()) lines[l.index] = match.captured(1) + QStringLiteral("Result:");
        }
    }

    const QString logLine = RoundLog::line(date, before, version);
    // The contents are already edited but the document is not; they fit together because no line
    // has been added or removed so far.
    const auto [range, with] = RoundLog::insertion(logLine, lines.contents(), document);
    lines.replace(range, with);
    return lines.text();
}

// Only open items count, so a failure whose bug was closed can be logged again. The text looked
// for, such as "t3 failed", must stay in step with what entry() writes.
bool isLogged(const Test& test, QStringView text, const QString& path)
{
    const QString needle = Unicode::lowercased(QString(test.label() + QStringLiteral(" failed")));
    for (const Item& item : parsed(documentOf(TextLines(text)), path).items) {
        if (item.status == ItemStatus::open && Unicode::lowercased(item.text).contains(needle))
            return true;
    }
    return false;
}

std::optional<LineRange> openSection(const MarkdownDocument& document)
{
    for (const MarkdownLine& l : document.lines()) {
        if (!l.heading || l.heading->level != 2) continue;
        // Only a status equal to false, meaning open, is accepted; a heading with another outcome
        // is passed over.
        if (SectionStatus::sectionStatus(l.heading->text) != false) continue;
        for (qsizetype i = l.index + 1; i < document.count(); ++i) {
            // Deeper headings stay inside the section, and the upper bound is the line after its
            // last one.
            if (document[i].heading && document[i].heading->level <= 2)
                return LineRange{l.index, i};
        }
        return LineRange{l.index, document.count()};
    }
    return std::nullopt;
}

bool usesBoxes(const MarkdownDocument& document, std::optional<LineRange> range)
{
    const LineRange within = range.value_or(LineRange{0, document.count()});
    bool any = false;
    for (qsizetype i = within.lower; i < within.upper && i < document.count(); ++i) {
        const MarkdownLine& l = document[i];
        // Nested items are left out, so a checklist inside one bug does not decide the style of
        // the list.
        if (!l.isBody() || !l.listItem || l.heading || l.listItem->indent != 0) continue;
        if (l.listItem->checkbox) return true;
        any = true;
    }
    return !any;
}

// Without a box, version or result, test T3 gives "- **T3 failed: Sync keeps both edits.**".
QString entry(const Test& test, const std::optional<QString>& ran, bool boxed)
{
    QString out = QStringLiteral("- ");
    if (boxed) out += QStringLiteral("[ ] ");
    out += QStringLiteral("**") + test.label() + QStringLiteral(" failed: ") + test.name;
    if (ran) out += QStringLiteral(" (") + *ran + u')';
    out += QStringLiteral(".**");
    if (test.result) out += u' ' + *test.result;
    return out;
}

// Absent and empty text are treated alike. When each test is already logged, the given text comes
// back unchanged, even if it has no final line break.
QString logging(const std::vector<Test>& tests, const std::optional<QString>& ran,
                const std::optional<QString>& text, const QString& path)
{
    const QString given = text.value_or(QString());
    std::vector<Test> fresh;
    for (const Test& test : tests) {
        if (!isLogged(test, given, path)) fresh.push_back(test);
    }
    if (fresh.empty()) return given;

    // A new or empty file starts from one LF line break, so it is written with LF.
    TextLines lines(given.isEmpty() ? QStringView(u"\n") : QStringView(given));
    const MarkdownDocument document = given.isEmpty() ? MarkdownDocument() : documentOf(lines);
    const std::optional<LineRange> open = openSection(document);
    const bool boxed = isNamed(path, names(WellKnownFile::todo)) || usesBoxes(document, open);
    QStringList entries;
    for (const Test& test : fresh) entries << entry(test, ran, boxed);

    if (given.isEmpty()) {
        lines.replace(LineRange{0, lines.count()}, entries);
    } else if (!open) {
        qsizetype end = document.count();
        while (end > 0 && document[end - 1].isBlank()) --end;
        QStringList with;
        if (end > 0 && !document[end - 1].listItem) with << QString();
        with << entries;
        lines.replace(LineRange{end, lines.count()}, with);
    } else {
        // The entries go after the last line with text, so blank lines before the next heading
        // still separate the two.
        qsizetype last = -1;
        for (qsizetype i = open->upper - 1; i > open->lower; --i) {
            if (!document[i].isBlank()) {
                last = i;
                break;
            }
        }
        // Only the heading has text: the entries go right below it, after a blank line.
        if (last < 0) {
            entries.prepend(QString());
            last = open->lower;
        }
        lines.replace(LineRange{last + 1, last + 1}, entries);
    }
    if (!lines.lines.empty() && lines.lines.back().terminator.isEmpty())
        lines.lines.back().terminator = lines.newline();
    return lines.text();
}

}  // namespace quorlen::TestRound
