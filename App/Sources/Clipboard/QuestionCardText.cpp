/*
 * Works out the question card's strings and chip look as pure functions of their arguments, with
 * no state kept between calls. The caption test and the note test share trimmedBlanks(), and the
 * pencil texts rest on notePresent(), so they agree on what counts as blank.
 */
#include "Clipboard/QuestionCardText.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen::QuestionCardText {

namespace {

// Line feeds are not blank here, so a note holding just a line break counts as present.
QString trimmedBlanks(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text[start])) ++start;
    while (end > start && blank(text[end - 1])) --end;
    return text.mid(start, end - start).toString();
}

}  // namespace

bool showsCaption(const QuestionList& questions, const QString& original)
{
    if (!questions.caption) return false;
    const qsizetype breakAt = original.indexOf(u'\n');
    QStringView first = breakAt < 0 ? QStringView(original) : QStringView(original).left(breakAt);
    // For a copy with "\r\n" line ends, the cut at the line feed leaves a "\r" that would make
    // equal titles differ.
    if (first.endsWith(u'\r')) first.chop(1);
    return *questions.caption != trimmedBlanks(first);
}

// Numbers 7 and 12 give "00."; an empty list gives "0.".
QString numberTemplate(const QuestionList& questions)
{
    qsizetype digits = 1;
    for (const auto& question : questions.questions)
        digits = std::max(digits, QString::number(question.number).size());
    return QString(digits, u'0') + u'.';
}

// Being chosen wins over hovering for the tone. A chosen chip that is not recommended keeps an
// empty border.
ChipLook chipLook(bool on, bool recommended, bool hovering)
{
    ChipLook look;
    look.tone = on ? Palette::Name::sage : hovering ? Palette::Name::text : Palette::Name::dim;
    look.filled = on;
    if (recommended)
        look.border = Palette::Name::sage;
    else if (!on)
        look.border = Palette::Name::overlay;
    return look;
}

QString chipHelp(const QString& title, bool recommended)
{
    return recommended ? title + u", recommended"_s : title;
}

bool notePresent(const QString& note)
{
    return !trimmedBlanks(note).isEmpty();
}

QString pencilHelp(const QString& note)
{
    return notePresent(note) ? note : u"Add a note"_s;
}

QString pencilName(const QString& note)
{
    return notePresent(note) ? u"Note: "_s + note : u"Add a note"_s;
}

QString fieldPlaceholder(const QuestionList::Question& question)
{
    return question.choices.isEmpty() ? u"Answer"_s : u"Note"_s;
}

QString fieldName(const QuestionList::Question& question)
{
    return (question.choices.isEmpty() ? u"Answer to "_s : u"Note on "_s) +
           QString::number(question.number);
}

}  // namespace quorlen::QuestionCardText
