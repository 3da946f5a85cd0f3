#pragma once

#include "Rows/CharacterBounds.h"
#include "Rows/TaggedTextSegment.h"

#include <QHashFunctions>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace quorlen {

// One line of item text cut into words, tag chips and mention chips, with the visible words
// text that searches are measured against. The row views call it `TaggedText::Parsed`.
struct TaggedTextParsed {
    struct Key {
        QString text;
        bool hidingLifecycle = false;
        bool operator==(const Key&) const = default;
    };

    // A range of characters of `shown`, [lower, upper).
    struct Range {
        qsizetype lower = 0;
        qsizetype upper = 0;
    };

    std::vector<TaggedTextSegment> segments;
    // The span texts of every words segment joined: no chips, no trailing spaces.
    QString shown;
    CharacterBounds shownBounds;
    // The link targets of every words segment in line order (wiki links are not listed).
    QStringList links;
    bool hasChips = false;
    bool hasLinks = false;

    // The uncached parse.
    TaggedTextParsed(const QString& text, bool hidingLifecycle);

    // The parse of a line from the cache, parsed and stored on a miss. The cache holds up to
    // 10,000 lines and then starts again from empty. Main thread only: it takes no lock.
    static std::shared_ptr<const TaggedTextParsed> of(const QString& text, bool hidingLifecycle);
    // How many lines the cache holds now.
    static qsizetype knownCount();

    // The text without its trailing U+0020 spaces.
    static QString trimmed(const QString& text);
    // The words of a line as the rows show them, on one line, without chips or Markdown marks:
    // what assistive technology reads for it.
    static QString spoken(const QString& text);

    // Where a shortened display of the line should start so that the match is visible: the start
    // of the word holding the 16th character before it; none when the match ends within the
    // first 40 characters or no such word start exists.
    static std::optional<qsizetype> leadIn(const TaggedTextParsed& parsed, Range match);
};

inline size_t qHash(const TaggedTextParsed::Key& key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.text, key.hidingLifecycle);
}

}  // namespace quorlen
