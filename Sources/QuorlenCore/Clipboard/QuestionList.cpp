// Reading a copy into questions and headings, and the answer text.
#include "Clipboard/QuestionList.h"

#include "Clipboard/AgentText.h"
#include "Clipboard/ClipText.h"
#include "Text/TextLines.h"
#include "Text/Unicode.h"

using namespace Qt::StringLiterals;

namespace quorlen {

namespace {

// An agent's message mark and the space after it.
bool startsWithMark(QStringView line)
{
    return line.size() >= 2 && (line[0] == u'\u23FA' || line[0] == u'\u25CF') && line[1] == u' ';
}

// The characters that close a sentence's quoting or emphasis, looked past at a line's end.
constexpr QStringView kClosers = u"\")'\u201D\u2019*_`";
// The same set without ")", because isHeadingShaped() has to see a closing parenthesis: there it
// counts against a heading.
constexpr QStringView kQuoting = u"\"'\u201D\u2019*_`";

bool endsSentence(QStringView text)
{
    return text.endsWith(u'.') || text.endsWith(u'?') || text.endsWith(u'!') || text.endsWith(u':');
}

// A leading "**" pair removed, when the text has one.
QString withoutLeadingBold(QString text)
{
    if (text.startsWith(u"**")) {
        const qsizetype close = text.indexOf(u"**", 2);
        if (close >= 0) {
            // The closing pair is removed first, while its index still holds: "**Scope** which?"
            // has it at 7. Removing the front pair first would shift it by two.
            text.remove(close, 2);
            text.remove(0, 2);
        }
    }
    return text;
}

// `heading(h + " " + line)` for a heading `h` already read: only a text that could start a
// "#" run or a "**" pair needs reading again, so a long wrapped heading grows in place.
void continueHeading(QString& h, QStringView line)
{
    h.append(u' ');
    h.append(line);
    // A bold run may close only on the continuation line: "**Long" followed by "title** x" is
    // reread here as "Long title x".
    if (h.startsWith(u'#') || h.startsWith(u"**")) h = QuestionList::heading(h);
}

}  // namespace

const QStringList& QuestionList::impliedOpeners()
{
    static const QStringList words = {u"is"_s,    u"are"_s, u"should"_s, u"shall"_s, u"can"_s,
                                      u"could"_s, u"do"_s,  u"does"_s,   u"did"_s,   u"will"_s,
                                      u"would"_s, u"has"_s, u"have"_s};
    return words;
}

QStringList QuestionList::lines(QStringView text)
{
    return AgentText::lines(text);
}

QStringList QuestionList::dedented(const QStringList& lines)
{
    QStringList out = lines;
    for (QString& line : out)
        if (startsWithMark(line)) line.replace(0, 1, u' ');

    std::vector<qsizetype> counts;
    counts.reserve(static_cast<size_t>(out.size()));
    for (const QString& line : out)
        if (!AgentText::isBlank(line)) counts.push_back(ClipText::indentation(line));
    // A first line at column zero would force the minimum to 0, so it is left out when there are
    // other non-blank lines. Indents of 0, 4 and 6 give m = 4, and the lines end up at 0, 0 and 2.
    if (counts.size() >= 2 && counts.front() == 0) counts.erase(counts.begin());
    if (counts.empty()) return out;
    const qsizetype m = *std::min_element(counts.begin(), counts.end());
    if (m == 0) return out;

    for (QString& line : out) {
        if (AgentText::isBlank(line)) {
            line.clear();
        } else {
            // The line left out of the minimum may have less than m to remove.
            line.remove(0, std::min(ClipText::indentation(line), m));
        }
    }
    return out;
}

qsizetype QuestionList::indent(QStringView line)
{
    // The mark and its space take two columns, so text under a marked line lines up with the text
    // after the mark.
    if (startsWithMark(line)) return 2;
    return ClipText::indentation(line);
}

// Reads one to four ASCII digits, "." or ")", a space, then the text: "12. Why?" gives 12 and
// "Why?". Other numeric characters count towards the run, but make the line no numbered one.
std::optional<QuestionList::Numbered> QuestionList::numbered(QStringView line)
{
    qsizetype run = 0;  // characters
    qsizetype end = 0;  // units
    bool ascii = true;
    while (end < line.size()) {
        const Unicode::Scalar s = Unicode::scalarAt(line, end);
        if (!Unicode::hasNumericType(s.value)) break;
        if (s.value < u'0' || s.value > u'9') ascii = false;
        ++run;
        end += s.width;
        if (run > 4) return std::nullopt;
    }
    if (run == 0 || !ascii) return std::nullopt;
    // Both the mark and the space after it must exist before they are read. "3." alone stops here,
    // with end at 1 and a size of 2.
    if (end + 1 >= line.size()) return std::nullopt;
    if (line[end] != u'.' && line[end] != u')') return std::nullopt;
    if (line[end + 1] != u' ') return std::nullopt;
    return Numbered{line.left(end).toLongLong(), AgentText::trimmed(line.mid(end + 2))};
}

QString QuestionList::heading(QStringView line)
{
    qsizetype hashes = 0;
    while (hashes < line.size() && line[hashes] == u'#') ++hashes;
    // A "#" run of any length counts, but only with a space after it, so "#tag" is kept whole.
    if (hashes > 0 && hashes < line.size() && line[hashes] == u' ')
        return AgentText::trimmed(line.mid(hashes));
    if (line.startsWith(u"**")) {
        const qsizetype close = line.indexOf(u"**", 2);
        // Text after the bold run is kept: "**Scope**: API" becomes "Scope: API".
        if (close >= 0) return line.mid(2, close - 2).toString() + line.mid(close + 2).toString();
    }
    return line.toString();
}

bool QuestionList::isHeadingShaped(QStringView line)
{
    // A closing colon or a fully bold line decides at once, however long the line is; the six-word
    // limit applies to the rest.
    if (line.endsWith(u':')) return true;
    if (line.startsWith(u"**") && line.endsWith(u"**")) return true;
    if (AgentText::wordCount(line) > 6) return false;
    const QStringView core = AgentText::stripped(line, kQuoting);
    if (core.isEmpty()) return true;
    const QChar last = core.back();
    // "Next steps" passes, while "Next steps (later)" and anything ending like a sentence do not.
    return last != u'.' && last != u'?' && last != u'!' && last != u')';
}

// Tells whether a line carries on the one before it. A "#" line does not and a lower-case start
// does; after a finished sentence the line must also not look like a heading, and after an
// unfinished one it continues.
bool QuestionList::isWrapped(QStringView line, QStringView previous)
{
    if (line.startsWith(u'#')) return false;
    if (AgentText::startsLowercase(line)) return true;
    const QStringView before = AgentText::stripped(previous, kClosers);
    if (before.isEmpty()) return true;
    if (endsSentence(before)) return !isHeadingShaped(line);
    return true;
}

// One pass over the lines: each non-blank one starts a question, extends the part before it, or
// becomes a heading. Only afterwards is the whole accepted or refused, and the choices are read
// from the finished question texts.
std::optional<QuestionList> QuestionList::parse(QStringView text)
{
    QStringList raw = lines(text);
    // Dedenting keeps the number of lines, so one index serves both lists. The raw lines are still
    // needed for indent(), because the dedented ones have lost their marks and shared indentation.
    QStringList flat = dedented(raw);

    QuestionList list;
    qsizetype first = 0;
    while (first < flat.size() && AgentText::isBlank(flat[first])) ++first;
    if (first < flat.size()) {
        const QString line = AgentText::trimmed(flat[first]);
        if (line.startsWith(marker)) {
            list.caption = line;
            ++first;
        } else {
            first = 0;
        }
    }

    bool previousBlank = true;  // the first line has no previous line
    QString previous;           // the trimmed text of the last non-blank line
    qsizetype previousIndent = 0;
    qsizetype withMark = 0;
    for (qsizetype i = first; i < flat.size(); ++i) {
        const QString& line = flat[i];
        if (AgentText::isBlank(line)) {
            previousBlank = true;
            continue;
        }
        const QString l = AgentText::trimmed(line);
        const qsizetype lineIndent = indent(raw[i]);
        const bool indented = AgentText::isIndented(line);
        const bool hasPrevious = !previousBlank;

        // Only a line at the left edge can open a question; an indented "1." below a question
        // joins its text.
        const auto number = indented ? std::nullopt : numbered(l);
        if (number) {
            // The part stores the index the question is about to get, so it has to be added before
            // the question is.
            list.parts.push_back(Part::makeQuestion(static_cast<qsizetype>(list.questions.size())));
            list.questions.push_back(
                Question{number->number, withoutLeadingBold(number->text), {}, std::nullopt});
        } else if (!list.parts.empty() && list.parts.back().kind == Part::Kind::question &&
                   (indented || (hasPrevious && !l.startsWith(u'#') &&
                                 (AgentText::startsLowercase(l) ||
                                  !endsSentence(AgentText::stripped(previous, kClosers)) ||
                                  !isHeadingShaped(l))))) {
            // The last part is a question, so it is the last one in the list. "1. Should we keep"
            // followed by "the cache?" grows into one text; after a blank line, only an indented
            // line still joins.
            QString& question = list.questions.back().text;
            question.append(u' ');
            question.append(l);
        } else if (!list.parts.empty() && list.parts.back().kind == Part::Kind::heading &&
                   hasPrevious && previousIndent < lineIndent && isWrapped(l, previous)) {
            // A heading grows only by a line directly below it that is indented deeper in the raw
            // text; otherwise a new heading starts.
            continueHeading(list.parts.back().heading, l);
        } else {
            list.parts.push_back(Part::makeHeading(heading(l)));
        }
        previous = l;
        previousIndent = lineIndent;
        previousBlank = false;
    }

    if (list.questions.empty()) return std::nullopt;
    for (const Question& q : list.questions)
        if (q.text.contains(u'?')) ++withMark;
    // A caption is enough to accept a single question of any form. Without one, at least two must
    // hold a "?", so a plain numbered list of steps is refused.
    if (!list.caption && withMark < 2) return std::nullopt;
    for (Question& q : list.questions) {
        Shape s = shape(q.text);
        q.choices = std::move(s.choices);
        q.recommended = std::move(s.recommended);
    }
    return list;
}

bool QuestionList::Answer::isEmpty() const
{
    // A note of nothing but white space counts as no answer.
    return !choice && whitespaceTrimmed(note).isEmpty();
}

QString QuestionList::Answer::text() const
{
    const QString trimmedNote = trimmingWhitespace(note);
    if (!choice) return trimmedNote;
    // Only "Yes" and "No" are lower-cased; other choices keep their spelling. "Yes" with the note
    // "but later" gives "yes, but later".
    QString out = *choice == u"Yes"_s ? u"yes"_s : *choice == u"No"_s ? u"no"_s : *choice;
    if (!trimmedNote.isEmpty()) out += u", "_s + trimmedNote;
    return out;
}

QuestionList::Answers QuestionList::defaults() const
{
    Answers out;
    // Questions without a recommendation get no entry, and answers() skips them.
    for (size_t i = 0; i < questions.size(); ++i)
        if (questions[i].recommended)
            out[static_cast<qsizetype>(i)] = Answer{questions[i].recommended, QString()};
    return out;
}

QString QuestionList::answers(const Answers& answers) const
{
    QStringList out;
    for (size_t i = 0; i < questions.size(); ++i) {
        const auto found = answers.find(static_cast<qsizetype>(i));
        if (found == answers.end() || found->second.isEmpty()) continue;
        // Answers are looked up by position but printed with the number from the text, so skipping
        // one does not renumber the rest: "1. yes" may be followed by "3. no".
        out.append(QString::number(questions[i].number) + u". "_s + found->second.text());
    }
    return out.join(u'\n');
}

std::optional<QString> QuestionList::withoutLeadHeading(QStringView text) const
{
    if (caption || parts.empty() || parts.front().kind != Part::Kind::heading) return std::nullopt;
    const QStringList all = lines(text);
    qsizetype first = 0;
    while (first < all.size() && AgentText::isBlank(all[first])) ++first;
    if (first == all.size()) return std::nullopt;
    const QString own = AgentText::trimmed(dedented({all[first]}).front());
    // Only the first line is compared, so a heading that was joined from several lines does not
    // match and nothing is removed.
    if (heading(own) != parts.front().heading) return std::nullopt;
    qsizetype rest = first + 1;
    while (rest < all.size() && AgentText::isBlank(all[rest])) ++rest;
    // The rest comes from the lines before dedenting, so its indentation and marks are kept.
    return all.mid(rest).join(u'\n');
}

}  // namespace quorlen
