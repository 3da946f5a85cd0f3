/*
 * Splits a triage item's text into its wording and a bracketed tail, and writes the two back as
 * one line. make strips the bold markers, finds the tail's opening bracket with
 * closingBracketStart and hands the text between the brackets to readTail.
 */
#include "Model/TriageListItem.h"

#include "Text/TextLines.h"
#include "Text/Unicode.h"

#include <QRegularExpression>
#include <QStringList>

namespace quorlen {

std::optional<qsizetype> TriageListItem::closingBracketStart(QStringView text)
{
    // Scans backwards, counting unclosed ")". In "a (b (c))" depth reaches 2, the inner "(" lowers
    // it to 1, and the "(" at index 2 is returned.
    int depth = 0;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (text.at(i) == u')') {
            ++depth;
        } else if (text.at(i) == u'(') {
            if (depth == 1) return i;
            --depth;
        }
    }
    return std::nullopt;
}

TriageListItem::Tail TriageListItem::readTail(QStringView inside)
{
    // Anchored, so "recommended: plan for now" is not a recommendation and stays a reason.
    static const QRegularExpression recommendation(
        QRegularExpression::anchoredPattern(QStringLiteral("recommended:?\\s*(\\w+)")),
        QRegularExpression::UseUnicodePropertiesOption | QRegularExpression::CaseInsensitiveOption);

    Tail tail;
    QStringList reasons;
    for (const QStringView rawPiece : inside.split(u';')) {
        const QString piece = trimmingBlanks(rawPiece);
        if (piece.isEmpty()) continue;
        const QRegularExpressionMatch match = recommendation.match(piece);
        if (match.hasMatch()) {
            if (const auto choice = triageChoiceFromWord(match.captured(1))) {
                tail.recommended = choice;
                continue;
            }
        }
        // A word that names no choice, as in "recommended: maybe", also lands here, so its text is
        // kept.
        reasons.append(piece);
    }
    if (!reasons.isEmpty()) tail.reason = reasons.join(QStringLiteral("; "));
    return tail;
}

TriageListItem TriageListItem::make(qint64 number, QStringView text)
{
    QString t = text.toString();
    if (t.startsWith(u"**")) {
        const qsizetype close = t.indexOf(u"**", 2);
        if (close >= 0) {
            // The closing markers go first, because removing the leading ones would shift close by
            // two.
            t.remove(close, 2);
            t.remove(0, 2);
        }
    }

    TriageListItem item;
    item.number = number;
    item.text = t;
    if (!t.endsWith(u')')) return item;
    const std::optional<qsizetype> open = closingBracketStart(t);
    if (!open) return item;

    // The length leaves out both brackets: in "Fix (a)" open is 4 and the size 7, giving one
    // character from index 5.
    Tail tail = readTail(QStringView(t).mid(*open + 1, t.size() - *open - 2));
    item.reason = std::move(tail.reason);
    item.recommended = tail.recommended;
    const QString before = trimmingBlanks(QStringView(t).left(*open));
    if (!before.isEmpty()) item.text = before;
    return item;
}

QString TriageListItem::written() const
{
    QStringList pieces;
    if (reason && !reason->isEmpty()) pieces.append(*reason);
    if (recommended) pieces.append(QStringLiteral("recommended: ") + toRaw(*recommended));
    if (pieces.isEmpty()) return text;
    return text + QStringLiteral(" (") + pieces.join(QStringLiteral("; ")) + u')';
}

}  // namespace quorlen
