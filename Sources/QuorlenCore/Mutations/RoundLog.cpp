/*
 * Writes, recognises and places the one-line records of finished test rounds. `line` builds a
 * record, `matches` and `version` read one back, and `insertion` works out which lines to replace,
 * using `matches` to find an existing log. `inserting` applies that result to a whole list of
 * lines. Writer and readers depend on the same separators, so a change to the wording must be made
 * in both.
 */
#include "Mutations/RoundLog.h"

#include "Markdown/MarkdownDocument.h"
#include "Text/TextLines.h"

#include <QRegularExpression>

namespace quorlen::RoundLog {

namespace {

// Shared by `line` and `matches`; the pattern in `version` spells out the same text and has to
// change along with it.
const QString kNewRound = QStringLiteral(" \u00B7 new round for ");

bool isBlankText(QStringView text)
{
    return trimmingWhitespace(text).isEmpty();
}

}  // namespace

QString line(QStringView date, const TestRound::Summary& summary, QStringView next)
{
    // The passed count is written even when it is 0, whereas failed and not-run counts appear only
    // above 0.
    QStringList counts{QString::number(summary.passed()) + QStringLiteral(" passed")};
    const std::vector<TestRound::Test> failed = summary.failed();
    if (!failed.empty()) {
        QString part = QString::number(failed.size()) + QStringLiteral(" failed");
        QStringList ids;
        for (const TestRound::Test& t : failed) {
            // Failed tests without an id are counted but not listed, so two failures of which one
            // has the id T3 give "2 failed (T3)".
            if (t.id) ids << *t.id;
        }
        if (!ids.isEmpty()) part += QStringLiteral(" (") + ids.join(QStringLiteral(", ")) + u')';
        counts << part;
    }
    if (const qsizetype notRun = summary.notRun(); notRun > 0)
        counts << QString::number(notRun) + QStringLiteral(" not run");

    QString out = QStringLiteral("- ") + date.toString() + QStringLiteral(" \u00B7 ");
    if (summary.ran) out += *summary.ran + QStringLiteral(": ");
    return out + counts.join(QStringLiteral(", ")) + kNewRound + next.toString();
}

bool matches(QStringView line)
{
    static const QRegularExpression start(QStringLiteral("\\A- \\d{4}-\\d{2}-\\d{2} \u00B7 "),
                                          QRegularExpression::UseUnicodePropertiesOption);
    return start.match(line.toString()).hasMatch() && line.contains(kNewRound);
}

std::optional<QString> version(QStringView line)
{
    // The name must be the last thing on the line apart from blanks, so "new round for 1.3.0 beta"
    // yields no version.
    static const QRegularExpression named(QStringLiteral(" \u00B7 new round for (\\S+)\\s*$"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    if (!matches(line)) return std::nullopt;
    const QRegularExpressionMatch match = named.match(line.toString());
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1);
}

// The line indexes come from `document` and are applied to `lines`, so both must describe the same
// text.
std::pair<LineRange, QStringList> insertion(const QString& logLine, const QStringList& lines,
                                            const MarkdownDocument& document)
{
    std::optional<qsizetype> title;
    for (const MarkdownLine& l : document.lines()) {
        if (l.heading && l.heading->level == 1) {
            title = l.index;
            break;
        }
    }
    // Without a level-1 heading the log goes at the very start.
    const qsizetype start = title ? *title + 1 : 0;
    qsizetype first = start;
    while (first < lines.size() && isBlankText(lines[first])) ++first;

    // On top of an existing log block; otherwise in place of the blank lines under the title.
    if (first < lines.size() && matches(lines[first])) return {LineRange{first, first}, {logLine}};
    QStringList with;
    if (title) with << QString();
    with << logLine << QString();
    return {LineRange{start, first}, with};
}

QStringList inserting(const QString& logLine, const QStringList& lines,
                      const MarkdownDocument& document)
{
    const auto [range, with] = insertion(logLine, lines, document);
    QStringList out = lines.mid(0, range.lower);
    out << with << lines.mid(range.upper);
    return out;
}

}  // namespace quorlen::RoundLog
