#include "Model/TriageRecord.h"

#include "Markdown/ItemText.h"
#include "Markdown/LineEdit.h"
#include "Markdown/MarkdownLine.h"

#include <QRegularExpression>

namespace quorlen {

namespace {

// " → Record text" at the end of a line. The text starts with a capital and holds no arrow and
// no "#", so a line with several arrows matches at its last one.
const QRegularExpression& recordPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral("\\s\u2192\\s(\\p{Lu}[^\u2192#]*?)\\s*$"),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

MarkdownLine bodyLine(const QString& text)
{
    return MarkdownLine(0, text, MarkdownLine::Region::body);
}

}  // namespace

TriageChoice TriageRecord::choice() const
{
    switch (m_kind) {
        case Kind::planned:
            return TriageChoice::plan;
        case Kind::later:
            return TriageChoice::later;
        case Kind::dropped:
            return TriageChoice::drop;
    }
    return TriageChoice::plan;
}

QString TriageRecord::place() const
{
    switch (m_kind) {
        case Kind::planned:
            return m_phase;
        case Kind::later:
            return QStringLiteral("Future");
        case Kind::dropped:
            return QStringLiteral("Drop");
    }
    return {};
}

std::optional<TriageRecord> TriageRecord::read(QStringView line)
{
    const QRegularExpressionMatch match = recordPattern().match(line);
    if (match.hasMatch()) {
        QString text = match.captured(1);
        if (text == u"Future") return later();
        return planned(std::move(text));
    }
    if (ItemText::isStruckThrough(bodyLine(line.toString()).content())) return dropped();
    return std::nullopt;
}

QString TriageRecord::writing(const std::optional<TriageRecord>& record, QStringView line)
{
    QString text = line.toString();
    const QRegularExpressionMatch match = recordPattern().match(text);
    if (match.hasMatch()) text.remove(match.capturedStart(0), match.capturedLength(0));

    {
        const MarkdownLine parsed = bodyLine(text);
        if (ItemText::isStruckThrough(parsed.content())) {
            if (auto plain = LineEdit::unstriking(parsed)) text = std::move(*plain);
        }
    }

    if (!record) return text;
    switch (record->kind()) {
        case Kind::later:
            return LineEdit::appending(text, u"\u2192 Future");
        case Kind::planned:
            return LineEdit::appending(text, QStringLiteral("\u2192 ") + record->phase());
        case Kind::dropped:
            return LineEdit::strikingThrough(bodyLine(text));
    }
    return text;
}

QString TriageRecord::itemText(QStringView line)
{
    // The display text keeps tags, but the idea's text goes into a plan on its own: without
    // "#idea" and the like.
    const QString display = ItemText::display(bodyLine(writing(std::nullopt, line)));
    return ItemText::collapsingWhitespace(ItemText::removingTags(display));
}

}  // namespace quorlen
