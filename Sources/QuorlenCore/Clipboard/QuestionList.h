#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <map>
#include <optional>
#include <vector>

namespace quorlen {

// The numbered questions a coding-agent session ends a turn with, read from a copy of its
// output, and the answer text the session reads back. The grammar is lenient: it takes the
// ways an agent writes questions, hard-wrapped terminal output with its message marks included.
struct QuestionList {
    struct Question {
        qint64 number = 0;  // as written; numbers may skip or repeat
        QString text;       // continuation lines joined by single spaces
        QStringList choices;
        std::optional<QString> recommended;  // always one of `choices`
        bool operator==(const Question&) const = default;
    };

    // One piece of the copy's layout, in reading order: a line of text between questions, or
    // the index of a question in `questions` (never its written number).
    struct Part {
        enum class Kind { heading, question };
        Kind kind = Kind::heading;
        QString heading;
        qsizetype question = 0;
        static Part makeHeading(QString text) { return {Kind::heading, std::move(text), 0}; }
        static Part makeQuestion(qsizetype index) { return {Kind::question, {}, index}; }
        bool operator==(const Part&) const = default;
    };

    struct Answer {
        std::optional<QString> choice;
        QString note;
        bool isEmpty() const;
        // The answer as the session reads it: "yes"/"no" or the choice, then ", " and the note.
        QString text() const;
        bool operator==(const Answer&) const = default;
    };
    // Answers by a question's position in `questions`, counted from 0.
    using Answers = std::map<qsizetype, Answer>;

    std::optional<QString> caption;  // the whole marker line, trimmed, when the copy has one
    std::vector<Question> questions;
    std::vector<Part> parts;

    static inline const QString marker = QStringLiteral("\u2423\u2318 Questions");
    // The words that open a yes-or-no question.
    static const QStringList& impliedOpeners();

    bool isMarked() const { return caption.has_value(); }

    static std::optional<QuestionList> parse(QStringView text);
    // The recommended choice of every question that has one, with an empty note.
    Answers defaults() const;
    // One line per answered question, "<number>. <answer>", joined by line feeds.
    QString answers(const Answers& answers) const;
    // The copy's text without the line the list's first heading came from.
    std::optional<QString> withoutLeadHeading(QStringView text) const;

    // Lines split at every newline character (a CR LF pair gives two breaks).
    static QStringList lines(QStringView text);
    // Agent message marks made spaces, then the lines' common indentation removed.
    static QStringList dedented(const QStringList& lines);
    static qsizetype indent(QStringView line);
    struct Numbered {
        qint64 number = 0;
        QString text;
        bool operator==(const Numbered&) const = default;
    };
    static std::optional<Numbered> numbered(QStringView trimmedLine);
    static QString heading(QStringView line);
    static bool isHeadingShaped(QStringView line);
    static bool isWrapped(QStringView line, QStringView previous);

    struct Shape {
        QStringList choices;
        std::optional<QString> recommended;
        bool operator==(const Shape&) const = default;
    };
    static Shape shape(QStringView text);
    static std::optional<QStringList> named(QStringView q);
    static std::optional<QStringList> namedOutsideParentheses(QStringView q);
    static std::optional<QString> lastAsked(QStringView text);

    // One capture group of a match: its text and its position in characters (grapheme
    // clusters) from the text's start.
    struct Capture {
        QString text;
        qsizetype position = 0;
        bool operator==(const Capture&) const = default;
    };
    // Every group 1..groups that took part, match after match. An invalid pattern, or a match
    // error, gives no more entries.
    static std::vector<Capture> matches(const QRegularExpression& pattern, QStringView text,
                                        int groups);

    bool operator==(const QuestionList&) const = default;
};

}  // namespace quorlen
