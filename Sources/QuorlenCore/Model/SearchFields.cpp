/*
 * Builds the searchable strings of a text. Tags and mentions are located in the source first and
 * cut out by position, then the remainder is stripped of Markdown to form the first field. Tag
 * descriptions and handles follow as fields of their own.
 */
#include "Model/SearchFields.h"

#include "Markdown/InlineMarkdown.h"
#include "Tags/MentionExtractor.h"
#include "Tags/TagExtractor.h"
#include "Text/Unicode.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace quorlen {

namespace {

// Text cut at UTF-16 positions may hold half of a surrogate pair; it reads as U+FFFD.
QString lenient(QStringView text)
{
    return Unicode::repairingSurrogates(text.toString());
}

}  // namespace

QStringList SearchFields::of(QStringView source)
{
    const std::vector<Tag> tags = TagExtractor::tags(source);
    const std::vector<MentionExtractor::Match> mentions = MentionExtractor::matches(source);

    std::vector<std::pair<qsizetype, qsizetype>> cuts;
    cuts.reserve(tags.size() + mentions.size());
    for (const Tag& tag : tags) cuts.emplace_back(tag.range.lower, tag.range.upper);
    for (const auto& mention : mentions)
        cuts.emplace_back(mention.range.lower, mention.range.upper);
    // The two lists are joined one after the other, but the loop below needs the cuts in order of
    // start.
    std::stable_sort(cuts.begin(), cuts.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    QString remaining;
    qsizetype p = 0;
    for (const auto& [start, end] : cuts) {
        // Skips a cut that starts inside one already removed: after [2, 8), a cut at 4 is passed
        // over.
        if (start < p) continue;
        remaining += lenient(source.mid(p, start - p));
        // The space keeps the words on either side of a cut from running together.
        remaining += u' ';
        p = end;
    }
    remaining += lenient(source.mid(p));

    QString plain;
    InlineMarkdown::forEachSpan(remaining,
                                [&plain](InlineMarkdown::Span&& span) { plain += span.text; });

    // The plain text is added even when empty, so the result has at least one field.
    QStringList out{plain};
    for (const Tag& tag : tags) {
        const auto kind = tag.role().kind();
        if (kind == TagRole::Kind::todo || kind == TagRole::Kind::todone ||
            kind == TagRole::Kind::idea)
            continue;
        out.append(tag.description());
    }
    for (const auto& mention : mentions) out.append(QStringLiteral("@") + mention.handle);
    return out;
}

}  // namespace quorlen
