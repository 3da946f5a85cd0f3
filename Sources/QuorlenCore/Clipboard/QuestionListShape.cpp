// The choices and the recommended choice of one question, read from its text.
#include "Clipboard/AgentText.h"
#include "Clipboard/QuestionList.h"
#include "Text/Unicode.h"

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// The order matters: `shape` walks these letters from the front and stops at the first one the
// text does not use.
const QString kLetters = u"ABCD"_s;

// Maps UTF-16 offsets of one text to character positions; ASCII text maps to itself.
class CharacterPositions {
public:
    // Text beyond ASCII gets a sorted table of cluster starts, with the text's length as a last
    // entry so that the end offset maps too. For a character of two units followed by "A" the
    // table is 0, 2, 3: `at(1)` is 0, `at(2)` is 1 and `unit(1)` is 2.
    explicit CharacterPositions(QStringView text)
    {
        if (Unicode::isAscii(text)) return;
        m_starts.reserve(static_cast<size_t>(text.size()) + 1);
        for (const Unicode::Grapheme& g : Unicode::graphemes(text)) m_starts.push_back(g.start);
        m_starts.push_back(text.size());
        m_mapped = true;
    }
    qsizetype at(qsizetype offset) const
    {
        if (!m_mapped) return offset;
        // The cluster holding the unit: the last start at or before it.
        const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), offset);
        return static_cast<qsizetype>(it - m_starts.begin()) - 1;
    }
    // The UTF-16 offset where the character at `position` starts.
    qsizetype unit(qsizetype position) const
    {
        if (!m_mapped) return position;
        // The index is not range-checked, so `position` has to come from `at` on the same text.
        return m_starts[static_cast<size_t>(position)];
    }

private:
    std::vector<qsizetype> m_starts;
    bool m_mapped = false;
};

QStringView trimmedSpacesAndCommas(QStringView text)
{
    return AgentText::stripped(text, u" ,");
}

// Empty pieces are kept: "a, , b" split at ", " gives "a", "" and "b", and `named` then turns the
// list down for its empty option.
QStringList splitAt(QStringView text, QStringView separator)
{
    QStringList out;
    for (const QStringView piece : text.split(separator)) out.append(piece.toString());
    return out;
}

// The last `count` space-separated words of the text, with the spaces between them.
QString lastWords(QStringView text, qsizetype count)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ') --end;
    qsizetype start = end;
    qsizetype words = 0;
    while (start > 0) {
        qsizetype i = start;
        while (i > 0 && text[i - 1] == u' ') --i;
        // Nothing but leading spaces is left, so `start` stays at the first word, and a text with
        // fewer than `count` words comes back whole, without its outer spaces.
        if (i == 0) break;
        qsizetype wordStart = i;
        while (wordStart > 0 && text[wordStart - 1] != u' ') --wordStart;
        start = wordStart;
        if (++words == count) break;
    }
    return text.mid(start, end - start).toString();
}

}  // namespace

std::vector<QuestionList::Capture> QuestionList::matches(const QRegularExpression& pattern,
                                                         QStringView text, int groups)
{
    std::vector<Capture> out;
    if (!pattern.isValid()) return out;
    const CharacterPositions positions(text);
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (!m.hasMatch()) break;  // a match error ends the list
        for (int g = 1; g <= groups; ++g) {
            // A group that took no part in the match has start -1 and gives no entry.
            if (m.capturedStart(g) < 0) continue;
            out.push_back(Capture{m.captured(g), positions.at(m.capturedStart(g))});
        }
    }
    return out;
}

// Gives the text between the last sentence end and the last "?", without that "?". Each stop cuts
// what the earlier ones left, so the latest stop in the text decides: "Logs grow. Keep them? Or
// drop them?" is cut to "Keep them? Or drop them" and then to "Or drop them".
std::optional<QString> QuestionList::lastAsked(QStringView text)
{
    const qsizetype mark = text.lastIndexOf(u'?');
    if (mark < 0) return std::nullopt;
    QStringView before = text.left(mark);
    for (const QStringView stop : {u". ", u"? ", u"! "}) {
        const qsizetype at = before.lastIndexOf(stop);
        if (at >= 0) before = before.mid(at + stop.size());
    }
    return AgentText::trimmed(before);
}

// Reads two to four options from around " or ". With a colon they start after the last one:
// "Which: red, green, or blue" gives Red, Green and Blue. Otherwise they start after the last
// comma that does not lead into "or": "Given the deadline, ship or wait" gives Ship and Wait. One
// unsuitable option turns down the whole list.
std::optional<QStringList> QuestionList::named(QStringView q)
{
    static const QRegularExpression listComma = AgentText::pattern(u",(?!\\s*or\\s)"_s);
    // The mask made there holds no "(", so its call back into this method does not take this
    // branch again.
    if (q.contains(u'(')) return namedOutsideParentheses(q);

    QStringView s = q;
    bool whole = true;
    if (const qsizetype colon = q.lastIndexOf(u':'); colon >= 0) {
        s = q.mid(colon + 1);
        whole = false;
    } else {
        qsizetype after = -1;
        QRegularExpressionMatchIterator it = listComma.globalMatch(q);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            if (!m.hasMatch()) break;
            after = m.capturedEnd();
        }
        if (after >= 0) {
            s = q.mid(after);
            whole = false;
        }
    }

    QStringList pieces;
    for (const QStringView piece : s.split(u" or "))
        pieces.append(trimmedSpacesAndCommas(piece).toString());
    if (pieces.size() < 2) return std::nullopt;

    QStringList options = splitAt(pieces.front(), u", ");
    // With no colon or comma to mark the start, the first piece still carries the question's
    // opening words. It keeps as many last words as the last option has: in "Should we use tabs or
    // spaces" that is one, which leaves "tabs". A last option of more than two words gives no
    // list.
    if (whole && options.size() == 1) {
        const qsizetype words = std::max<qsizetype>(1, AgentText::wordCount(pieces.back()));
        if (AgentText::wordCount(pieces.back()) > 2) return std::nullopt;
        options.front() = lastWords(options.front(), words);
    }
    options.append(pieces.mid(1));
    if (options.size() < 2 || options.size() > 4) return std::nullopt;
    for (QString& option : options) {
        option = AgentText::stripped(option, u" ,.").toString();
        if (option.isEmpty() || AgentText::wordCount(option) > 5) return std::nullopt;
        option = AgentText::capitalized(option);
    }
    return options;
}

// Finds the options with bracketed text hidden, then takes their wording from `q`. "Pick: tabs (2
// or 4) or spaces" is read as "Pick: tabs ________ or spaces", so the inner "or" splits nothing,
// and the first option comes back as "Tabs (2 or 4)".
std::optional<QStringList> QuestionList::namedOutsideParentheses(QStringView q)
{
    // Unit for unit, so a position in the mask is the same position in q.
    QString masked(q.size(), Qt::Uninitialized);
    int depth = 0;
    for (qsizetype i = 0; i < q.size(); ++i) {
        const QChar c = q[i];
        if (c == u'(') {
            ++depth;
            masked[i] = u'_';
        } else if (c == u')') {
            // A stray ")" leaves the depth at 0. Below that, the next "(" would just bring it back
            // to 0 and its contents would not be hidden.
            depth = std::max(0, depth - 1);
            masked[i] = u'_';
        } else {
            masked[i] = depth > 0 ? QChar(u'_') : c;
        }
    }
    const auto options = named(masked);
    if (!options) return std::nullopt;

    QStringList out;
    qsizetype from = 0;
    for (const QString& option : *options) {
        // The options come in text order, so each search starts where the last one ended and a
        // repeated wording is found at its own place.
        qsizetype at = masked.indexOf(option, from);
        qsizetype length = option.size();
        if (at < 0) {
            // `named` capitalizes its options, so "Tabs" may stand in the mask as "tabs".
            const QString lowered =
                Unicode::lowercased(QStringView(option).left(1)) + option.mid(1);
            at = masked.indexOf(lowered, from);
            length = lowered.size();
        }
        if (at < 0) return std::nullopt;
        const QStringView mapped = q.mid(at, length);
        // A hidden group has no spaces in the mask, so the real wording can exceed the five words
        // that `named` checked for.
        if (AgentText::wordCount(mapped) > 5) return std::nullopt;
        out.append(AgentText::capitalized(mapped));
        from = at + length;
    }
    return out;
}

// Tries in turn lettered options from A to D, a written "yes/no" or "yes or no", options around
// "or" in the last question, and a first word that implies yes or no. A recommendation comes back
// with lettered or yes-or-no choices, not with named ones.
QuestionList::Shape QuestionList::shape(QStringView text)
{
    // The forms are tried in this order, and the first with two or more matches is used alone:
    // "(A)" or "(A, ...)", then "A:", "A (...)" and "A, ".
    static const QRegularExpression lettered[] = {
        AgentText::pattern(u"\\(([A-D])(?:,[^)]*)?\\)"_s),
        AgentText::pattern(u"(?:^|[\\s(])([A-D]):"_s),
        AgentText::pattern(u"\\b([A-D])\\s+\\([^)]+\\)"_s),
        AgentText::pattern(u"(?:^|\\s)([A-D]),\\s"_s),
    };
    static const QRegularExpression joined =
        AgentText::pattern(u"\\b([A-D])\\s+or\\s+\\(?([A-D])\\b"_s);
    static const QRegularExpression recommendedLetter[] = {
        AgentText::pattern(u"\\(([A-D]),\\s*recommended\\)"_s),
        AgentText::pattern(u"\\b([A-D])\\s+\\([^)]*\\brecommended\\b[^)]*\\)"_s),
        AgentText::pattern(u"[Rr]ecommend(?:ed)?:?\\s+\\(?([A-D])\\b"_s),
    };
    static const QRegularExpression recommendedWord[] = {
        AgentText::pattern(u"recommend\\w*\\W{0,3}(yes|no)\\b"_s),
        AgentText::pattern(u"\\b(yes|no)\\W{0,3}\\(?recommended"_s),
    };
    static const QRegularExpression label = AgentText::pattern(u"^[^:]{1,40}:\\s"_s);
    static const QRegularExpression alternative = AgentText::pattern(u"\\sor\\s"_s);

    const CharacterPositions positions(text);
    std::vector<Capture> found;
    bool chosen = false;
    for (const QRegularExpression& re : lettered) {
        found = matches(re, text, 1);
        if (found.size() >= 2) {
            chosen = true;
            break;
        }
    }
    // One match of "A or B" holds both letters, so two groups are read here.
    if (!chosen) found = matches(joined, text, 2);

    // The UTF-16 offset of each entry, for the text before the first one.
    std::vector<qsizetype> units;
    for (const Capture& c : found) units.push_back(positions.unit(c.position));

    QStringList letters;
    for (const Capture& c : found)
        if (!letters.contains(c.text)) letters.append(c.text);

    Shape out;
    if (letters.size() >= 2 && letters.front() == u"A"_s) {
        // The choices are the unbroken run from A, in letter order and not in text order: the
        // letters A, B and D give A and B.
        for (const QChar letter : kLetters) {
            if (!letters.contains(QString(letter))) break;
            out.choices.append(QString(letter));
        }
        // A letter tied to the word by its form comes first, as in "(B, recommended)", "B
        // (recommended)" or "recommended: B". Positions are compared when none of these fits.
        for (const QRegularExpression& re : recommendedLetter) {
            const QRegularExpressionMatch m = AgentText::firstMatch(re, text);
            if (m.hasMatch()) {
                out.recommended = m.captured(1);
                break;
            }
        }
        if (!out.recommended) {
            const qsizetype unit = text.indexOf(u"recommended", 0, Qt::CaseInsensitive);
            if (unit >= 0) {
                const qsizetype h = positions.at(unit);
                std::optional<QString> pick;
                // A question asked before the options: the last option before the word.
                if (text.left(units.front()).contains(u'?')) {
                    // "Which? A: tabs everywhere, recommended. B: spaces" gives A, though the word
                    // starts 20 characters after A and 13 before B.
                    for (const Capture& c : found)
                        if (c.position < h) pick = c.text;
                }
                if (!pick) {
                    // Without such an option, the nearest letter on either side is taken; the
                    // strict comparison leaves a tie to the earlier one.
                    qsizetype best = -1;
                    for (const Capture& c : found) {
                        const qsizetype distance = std::abs(c.position - h);
                        if (best < 0 || distance < best) {
                            best = distance;
                            pick = c.text;
                        }
                    }
                }
                out.recommended = pick;
            }
        }
        // Keeps the recommendation among the choices: with A, B and D in the text, a recommended D
        // is dropped.
        if (out.recommended && !out.choices.contains(*out.recommended)) out.recommended.reset();
        return out;
    }

    const QString lowered = Unicode::lowercased(text);
    std::optional<QString> yesNo;
    for (const QRegularExpression& re : recommendedWord) {
        const QRegularExpressionMatch m = AgentText::firstMatch(re, lowered);
        if (m.hasMatch()) {
            yesNo = m.captured(1) == u"yes"_s ? u"Yes"_s : u"No"_s;
            break;
        }
    }
    // The whole text is searched, since `lastAsked` leaves out whatever follows the last "?", such
    // as a closing "(yes/no)".
    if (lowered.contains(u"yes/no"_s) || lowered.contains(u"yes or no"_s))
        return Shape{{u"Yes"_s, u"No"_s}, yesNo};

    const auto q = lastAsked(text);
    if (!q) return out;
    // A question with "or" ends here even when no options can be named, so its first word cannot
    // turn it into a yes-or-no question.
    if (AgentText::firstMatch(alternative, *q).hasMatch()) {
        if (auto options = named(*q)) out.choices = std::move(*options);
        return out;
    }
    QStringView rest = *q;
    // A short label is skipped so that the question's own first word is tested: "Logging: should
    // we keep it" is tested on "should".
    const QRegularExpressionMatch m = AgentText::firstMatch(label, rest);
    if (m.hasMatch()) rest = rest.mid(m.capturedEnd());
    // The first space-separated word, empty pieces not counted.
    while (rest.startsWith(u' ')) rest = rest.mid(1);
    const qsizetype space = rest.indexOf(u' ');
    const QStringView word = space < 0 ? rest : rest.left(space);
    if (impliedOpeners().contains(Unicode::lowercased(word)))
        return Shape{{u"Yes"_s, u"No"_s}, yesNo};
    return out;
}

}  // namespace quorlen
