#include "Parsers/LinePattern.h"

#include "Text/TextLines.h"
#include "Text/Unicode.h"

namespace quorlen {

namespace {

constexpr auto kOptions = QRegularExpression::UseUnicodePropertiesOption;

// PCRE2's default of ten million steps lets one hostile line take tens of milliseconds; this
// bound is far above what any sane pattern needs on a line and stops runaway backtracking early.
const QString kLimit = QStringLiteral("(*LIMIT_MATCH=1000000)");

// The bounded form of a pattern, or the pattern as given when the bounded form does not compile
// (a source that starts with its own option settings, for example); an invalid result means
// the attempt is not made.
QRegularExpression bounded(const QString& limited, const QString& fallback)
{
    QRegularExpression expression(limited, kOptions);
    if (expression.isValid()) return expression;
    return QRegularExpression(fallback, kOptions);
}

std::optional<Priority> priorityFrom(const QString& captured)
{
    QString word = Unicode::lowercased(captured);
    if (word.startsWith(u'#')) word.remove(0, 1);
    if (!word.startsWith(u'p')) word.prepend(u'p');
    return Priority::fromTag(word);
}

}  // namespace

bool LinePattern::Match::isDone() const
{
    return done && !whitespaceTrimmed(done->value).isEmpty();
}

std::expected<LinePattern, LinePattern::Problem> LinePattern::make(const QString& source)
{
    const QRegularExpression expression(source, kOptions);
    if (!expression.isValid()) {
        return std::unexpected(Problem::invalid(QStringLiteral("%1 at offset %2")
                                                    .arg(expression.errorString())
                                                    .arg(expression.patternErrorOffset())));
    }
    if (!expression.namedCaptureGroups().contains(QStringLiteral("text")))
        return std::unexpected(Problem::missingTextGroup());
    return LinePattern(source);
}

LinePattern::Expression LinePattern::compiled() const
{
    const QString anchored = QRegularExpression::anchoredPattern(m_source);
    return Expression{bounded(kLimit + anchored, anchored), bounded(kLimit + m_source, m_source)};
}

std::optional<LinePattern::Match> LinePattern::match(const QString& line,
                                                     const Expression& expression)
{
    QRegularExpressionMatch found;
    if (expression.whole.isValid()) found = expression.whole.match(line);
    if (!found.hasMatch() && expression.anywhere.isValid()) found = expression.anywhere.match(line);
    if (!found.hasMatch()) return std::nullopt;

    static const QString text = QStringLiteral("text"), done = QStringLiteral("done"),
                         priority = QStringLiteral("priority");
    if (found.capturedStart(text) < 0) return std::nullopt;

    Match m;
    m.text = found.captured(text);
    if (const qsizetype start = found.capturedStart(done); start >= 0)
        m.done = Match::Done{start, found.capturedEnd(done), found.captured(done)};
    if (found.capturedStart(priority) >= 0) m.priority = priorityFrom(found.captured(priority));
    return m;
}

}  // namespace quorlen
