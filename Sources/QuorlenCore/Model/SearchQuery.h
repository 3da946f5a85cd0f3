#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace quorlen {

// The one search model: the typed search text as terms, and a thing matches when every term is
// found somewhere in its searchable text, whatever the letter case and the diacritics.
struct SearchQuery {
    // The prepared text that `matches(const Haystack&)` searches: folded, composed fields joined
    // by U+0000, as UTF-8.
    struct Haystack {
        QByteArray bytes;
        bool operator==(const Haystack&) const = default;
    };

    // A range of the searched text in UTF-16 code units, [start, end).
    struct Range {
        qsizetype start = 0;
        qsizetype end = 0;
        bool operator==(const Range&) const = default;
    };

    // A range of the searched text in user-perceived characters, [start, end).
    struct Offset {
        qsizetype start = 0;
        qsizetype end = 0;
        bool operator==(const Offset&) const = default;
    };

    // A consecutive piece of the searched text and whether a term was found there.
    struct Piece {
        QString text;
        bool found = false;
        bool operator==(const Piece&) const = default;
    };

    QStringList terms;                // the search text split at whitespace, in typed order
    QStringList folded;               // each term folded
    std::vector<QByteArray> needles;  // each folded term, composed (NFC), as UTF-8

    SearchQuery() = default;
    explicit SearchQuery(QStringView text);

    bool isEmpty() const { return terms.isEmpty(); }

    // Whether every term is found in at least one of the fields.
    bool matches(const QStringList& fields) const;
    // Whether every needle occurs in the haystack's bytes.
    bool matches(const Haystack& haystack) const;
    // Whether every needle of `earlier` lies inside some needle of this query, so that this
    // query's hits are among `earlier`'s hits.
    bool narrows(const SearchQuery& earlier) const;

    static Haystack haystack(const QStringList& fields);

    // The search fields of an item's text: its plain text without tags, mentions or Markdown,
    // then "#tag" for each tag that is not todo, todone or idea, then "@handle" for each mention.
    static QStringList fields(QStringView text);

    // Case- and diacritic-insensitive folding (locale case rules), composed; the same folding
    // serves terms, fields and highlights.
    static QString fold(QStringView text);

    // Where the terms are found in `text`, merged; ranges always cover whole characters.
    std::vector<Range> ranges(QStringView text) const;
    std::vector<Offset> offsets(QStringView text) const;
    std::vector<Piece> pieces(QStringView text) const;

    // Queries are equal when their terms are.
    bool operator==(const SearchQuery& other) const { return terms == other.terms; }
};

}  // namespace quorlen
