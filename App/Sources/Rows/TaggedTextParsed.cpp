/*
 * Cuts one line of item text into words, tag chips and mention chips, and caches the results. The
 * constructor gathers tags and mentions, sorts them by position and takes the text between them as
 * words; it then folds white space, trims the ends of the line and builds the segments together
 * with the joined visible text. of() is the cached way in, which spoken() also uses, while
 * leadIn() works on a finished parse. The cache is shared by the whole process and takes no lock.
 */
#include "TaggedTextParsed.h"

#include "Tags/MentionExtractor.h"
#include "Tags/TagExtractor.h"
#include "Text/Unicode.h"

#include <algorithm>
#include <unordered_map>

namespace quorlen {

namespace {

constexpr qsizetype kCacheLimit = 10'000;
// Compared with the exclusive end of a match: an end of 40 or less lies within the first 40
// characters and needs no shortened start.
constexpr qsizetype kVisibleAnyway = 41;
constexpr qsizetype kLeadBack = 16;

struct KeyHash {
    size_t operator()(const TaggedTextParsed::Key& key) const noexcept { return qHash(key); }
};

using Known =
    std::unordered_map<TaggedTextParsed::Key, std::shared_ptr<const TaggedTextParsed>, KeyHash>;

// The cache lives for the process and is only touched on the main thread.
Known& known()
{
    static Known cache;
    return cache;
}

// A tag or mention found in the line, in UTF-16 units of the line.
struct Found {
    Tag::Range range;
    std::variant<Tag, TaggedTextMention> chip;
};

// A words text or a chip, before white space is folded.
struct Piece {
    QString words;
    // When this is set, `words` is empty; a piece never carries both.
    std::optional<std::variant<Tag, TaggedTextMention>> chip;
};

// Picks the tags that are left out when hidingLifecycle is set. Tags of other roles, and mentions,
// stay chips.
bool hiddenWhenHiding(const Tag& tag)
{
    switch (tag.role().kind()) {
        case TagRole::Kind::todo:
        case TagRole::Kind::todone:
        case TagRole::Kind::idea:
        case TagRole::Kind::fail:
            return true;
        default:
            return false;
    }
}

// The units [from, to) of the line, a lone surrogate read as U+FFFD.
QString decoded(const QString& line, qsizetype from, qsizetype to)
{
    QString out = line.mid(from, to - from);
    if (Unicode::hasUnpairedSurrogate(out)) out = Unicode::repairingSurrogates(std::move(out));
    return out;
}

// Every run of white space as one space.
QString folded(const QString& text)
{
    QString out;
    out.reserve(text.size());
    bool inRun = false;
    auto add = [&](bool space, QStringView unit) {
        if (space) {
            // The first white space of a run writes the space and the rest write nothing, so a
            // tab, a line feed and a space between two words become one space.
            if (!inRun) out.append(u' ');
        } else {
            out.append(unit);
        }
        inRun = space;
    };
    // In ASCII each unit is a whole character. Other text is walked by scalar, so that a surrogate
    // pair is judged and copied as one.
    if (Unicode::isAscii(text)) {
        for (qsizetype i = 0; i < text.size(); ++i)
            add(Unicode::isWhiteSpace(text[i].unicode()), QStringView(text).mid(i, 1));
    } else {
        for (const Unicode::Scalar& s : Unicode::scalars(text))
            add(Unicode::isWhiteSpace(s.value), QStringView(text).mid(s.offset, s.width));
    }
    return out;
}

QString withoutLeadingSpaces(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    return text.mid(i);
}

TaggedTextWords finished(QString text)
{
    TaggedTextWords words;
    // Only the part without trailing spaces goes through the Markdown parser. "call " gives spans
    // for "call" and a trailing " "; a text of spaces alone gives no spans and an empty `visible`.
    const QString t = TaggedTextParsed::trimmed(text);
    words.trailing = text.mid(t.size());
    words.text = std::move(text);
    if (!t.isEmpty()) words.spans = InlineMarkdown::spans(t);
    for (const InlineMarkdown::Span& span : words.spans) words.visible += span.text;
    words.bounds = CharacterBounds(words.visible);
    return words;
}

}  // namespace

TaggedTextParsed::TaggedTextParsed(const QString& text, bool hidingLifecycle)
{
    std::vector<Found> items;
    for (Tag& tag : TagExtractor::tags(text)) {
        const Tag::Range range = tag.range;
        items.push_back({range, std::move(tag)});
    }
    for (MentionExtractor::Match& match : MentionExtractor::matches(text))
        items.push_back({match.range, TaggedTextMention{std::move(match.handle)}});
    // Tags and mentions come from two separate scans, but the cutting below walks the line once
    // from left to right and needs them in order of position.
    std::stable_sort(items.begin(), items.end(),
                     [](const Found& a, const Found& b) { return a.range.lower < b.range.lower; });

    std::vector<Piece> pieces;
    qsizetype cursor = 0;
    QString pending;
    for (Found& item : items) {
        // `pending` gathers words until a chip is kept. A hidden tag adds no piece, so the words
        // on both sides of it meet here: "buy ", a hidden tag and " milk" join with two spaces,
        // which folding then makes one.
        pending += decoded(text, cursor, item.range.lower);
        cursor = item.range.upper;
        if (hidingLifecycle) {
            if (const Tag* tag = std::get_if<Tag>(&item.chip); tag && hiddenWhenHiding(*tag))
                continue;
        }
        pieces.push_back({std::exchange(pending, {}), std::nullopt});
        pieces.push_back({{}, std::move(item.chip)});
    }
    pending += decoded(text, cursor, text.size());
    pieces.push_back({std::move(pending), std::nullopt});

    std::vector<std::variant<QString, Tag, TaggedTextMention>> folds;
    for (Piece& piece : pieces) {
        if (piece.chip) {
            std::visit([&folds](auto& chip) { folds.emplace_back(std::move(chip)); }, *piece.chip);
        } else if (!piece.words.isEmpty()) {
            // Reached only for words that are not empty, so two chips that touch get no words
            // segment between them.
            folds.emplace_back(folded(piece.words));
        }
    }
    if (!folds.empty()) {
        // A line of words alone is both the last and the first fold and loses its spaces at both
        // ends. Spaces beside a chip inside the line stay.
        if (QString* last = std::get_if<QString>(&folds.back())) *last = trimmed(*last);
        if (QString* first = std::get_if<QString>(&folds.front()))
            *first = withoutLeadingSpaces(*first);
    }

    segments.reserve(folds.size());
    for (auto& fold : folds) {
        if (QString* words = std::get_if<QString>(&fold)) {
            TaggedTextWords finishedWords = finished(std::move(*words));
            shown += finishedWords.visible;
            // Grows in step with `shown`, because leadIn() turns these character positions into
            // indexes of `shown`.
            shownBounds.append(finishedWords.bounds);
            for (const InlineMarkdown::Span& span : finishedWords.spans) {
                if (span.link) links.append(*span.link);
                if (span.link || span.wiki) hasLinks = true;
            }
            segments.emplace_back(std::move(finishedWords));
        } else if (Tag* tag = std::get_if<Tag>(&fold)) {
            hasChips = true;
            segments.emplace_back(std::move(*tag));
        } else {
            hasChips = true;
            segments.emplace_back(std::get<TaggedTextMention>(std::move(fold)));
        }
    }
}

// Clearing the cache drops only its own references, so a caller that still holds a result keeps it
// alive. With 10,000 lines stored, the next miss empties the cache and leaves one entry.
std::shared_ptr<const TaggedTextParsed> TaggedTextParsed::of(const QString& text,
                                                             bool hidingLifecycle)
{
    Known& cache = known();
    Key key{text, hidingLifecycle};
    if (auto hit = cache.find(key); hit != cache.end()) return hit->second;
    auto parsed = std::make_shared<const TaggedTextParsed>(text, hidingLifecycle);
    // No bookkeeping per entry: a full cache simply starts again.
    if (qsizetype(cache.size()) >= kCacheLimit) cache.clear();
    cache.emplace(std::move(key), parsed);
    return parsed;
}

qsizetype TaggedTextParsed::knownCount()
{
    return qsizetype(known().size());
}

QString TaggedTextParsed::spoken(const QString& text)
{
    // A line that opens with a chip can leave `shown` starting with the space after that chip;
    // simplified() takes it off.
    return of(text, false)->shown.simplified();
}

QString TaggedTextParsed::trimmed(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == u' ') --end;
    return end == text.size() ? text : text.left(end);
}

std::optional<qsizetype> TaggedTextParsed::leadIn(const TaggedTextParsed& parsed, Range match)
{
    if (match.upper < kVisibleAnyway) return std::nullopt;
    const CharacterBounds& bounds = parsed.shownBounds;
    // For a match starting at 50 the search begins at p = 34 and tests character 33, the one
    // before it. If that is a space the answer is 34, otherwise p moves back. A match starting
    // before character 17 never enters the loop.
    for (qsizetype p = match.lower - kLeadBack; p >= 1; --p) {
        const qsizetype start = bounds.unit(p - 1);
        const qsizetype end = bounds.unit(p);
        if (end - start == 1 && parsed.shown[start] == u' ') return p;
    }
    return std::nullopt;
}

}  // namespace quorlen
