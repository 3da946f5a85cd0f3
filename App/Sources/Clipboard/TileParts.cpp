/*
 * Works out what a closed clipboard tile says: a headline, and below it a line of coloured pieces.
 * The overloads that take a ClipboardController only look up the open target, and for a link
 * headline the result, then pass them to the overloads that do the work. stateLine() puts the
 * separators in as it goes, while mediaLine() collects bare parts and separates them at the end.
 * joined() flattens either line to plain text.
 */
#include "Clipboard/TileParts.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace quorlen::TileParts {

namespace {

const QString kDot = u" \u00B7 "_s;

// The first match wins, so a triage list is labelled Triage even when the analysis has a hint too.
std::optional<QString> kindLabel(const ClipboardEntry& entry)
{
    if (entry.triage) return u"Triage"_s;
    if (entry.agents) return u"Agents"_s;
    if (entry.questions) return u"Questions"_s;
    return entry.analysis.hint;
}

// The agent map is asked first, the reverse of kindLabel(), and a marker that names no sender lets
// the next one answer.
std::optional<QString> sender(const ClipboardEntry& entry)
{
    if (entry.agents && entry.agents->marker.sender) return entry.agents->marker.sender;
    if (entry.triage && entry.triage->marker.sender) return entry.triage->marker.sender;
    return std::nullopt;
}

}  // namespace

Headline headline(const ClipboardEntry& entry,
                  const std::optional<ClipboardController::OpenTarget>& target,
                  const QString& result)
{
    if (entry.media) return {Face::media, summary(*entry.media), 13, 1};
    if (entry.triage)
        return {Face::semibold, entry.triage->title.value_or(u"A list to sort"_s), 13, 1};
    if (entry.agents) return {Face::semibold, entry.agents->summary(), 13, 1};
    QString text = entry.original;
    // `result` is read only for a link target, which is why the overload below passes an empty
    // string otherwise.
    if (target && target->kind == ClipboardController::OpenTarget::link) {
        text = result;
    } else if (entry.qa && entry.questions) {
        // When there is no text without the heading, the original stays.
        if (const auto without = entry.questions->withoutLeadHeading(entry.original))
            text = *without;
    }
    if (entry.isRich) return {Face::body, text, 13, 2};
    return {Face::mono, text, 12, 2};
}

Headline headline(const ClipboardEntry& entry, const ClipboardController& clipboard)
{
    const auto target = clipboard.openTarget(entry);
    const bool link = target && target->kind == ClipboardController::OpenTarget::link;
    return headline(entry, target, link ? clipboard.result(entry) : QString());
}

Pieces stateLine(const ClipboardEntry& entry,
                 const std::optional<ClipboardController::OpenTarget>& target, bool quiet,
                 const QString& age)
{
    Pieces pieces{{age, Palette::Name::faint}};
    const bool dot = entry.unopened && !quiet;
    // joined() gives these words in place of the round mark.
    if (dot) pieces.push_back({u"Not opened yet"_s, Palette::Name::terracotta, true});
    if (target && target->kind == ClipboardController::OpenTarget::link) {
        const QUrl& url = target->url;
        // A host with non-ASCII letters appears in its encoded xn-- form.
        const QString host = url.host(QUrl::FullyEncoded);
        if (!host.isEmpty())
            pieces.push_back({kDot + host, Palette::Name::faint});
        else if (url.scheme().compare(u"mailto"_s, Qt::CaseInsensitive) == 0)
            pieces.push_back({kDot + u"email"_s, Palette::Name::faint});
    }
    if (const auto label = kindLabel(entry)) {
        if (!dot) pieces.push_back({kDot, Palette::Name::faint});
        pieces.push_back({*label, Palette::Name::sage});
    }
    if (const auto from = sender(entry))
        pieces.push_back({kDot + u"from "_s + *from, Palette::Name::faint});
    if (entry.triage) {
        // Counts the items whose index has no decision: five items with 0 and 3 decided give "3 to
        // sort".
        qsizetype left = 0;
        for (qsizetype index = 0; index < qsizetype(entry.triage->items.size()); ++index)
            if (!entry.decided.contains(index)) ++left;
        pieces.push_back(
            {kDot + (left > 0 ? QString::number(left) + u" to sort"_s : u"All sorted"_s),
             Palette::Name::dim});
    }
    if (entry.unfiled) {
        // The separator is a piece of its own because its colour differs from that of the words
        // after it.
        pieces.push_back({kDot, Palette::Name::faint});
        pieces.push_back({u"in "_s + *entry.unfiled + u'?', Palette::Name::dim});
    }
    if (entry.madeBy) pieces.push_back({kDot + u"from "_s + *entry.madeBy, Palette::Name::faint});
    return pieces;
}

Pieces stateLine(const ClipboardEntry& entry, const ClipboardController& clipboard, bool quiet,
                 const QString& age)
{
    return stateLine(entry, clipboard.openTarget(entry), quiet, age);
}

Pieces mediaLine(const ClipboardEntry& entry, const QString& age)
{
    Pieces parts{{age, Palette::Name::faint}};
    if (!entry.media) return parts;
    const ClipMedia& media = *entry.media;
    const ClipImage* image = std::get_if<ClipImage>(&media);
    const ClipFiles* files = std::get_if<ClipFiles>(&media);
    // An image carried by the copied files supplies the dimensions and size below, while the label
    // still calls the copy a file. The pointer refers into `entry`.
    if (files && files->image) image = &*files->image;
    if (const auto* own = std::get_if<ClipImage>(&media))
        parts.push_back({own->kind, Palette::Name::sage});
    else if (files)
        parts.push_back({u"File from Finder"_s, Palette::Name::sage});
    else
        parts.push_back({u"Image"_s, Palette::Name::sage});
    if (image) {
        parts.push_back({ClipImage::dimensions(image->pixels), Palette::Name::faint});
        parts.push_back({ClipImage::size(image->bytes), Palette::Name::faint});
    }
    if (const auto* own = std::get_if<ClipImage>(&media); own && own->source)
        parts.push_back({u"from "_s + *own->source, Palette::Name::faint});
    if (entry.savedTo) parts.push_back({u"\u2713 in "_s + *entry.savedTo, Palette::Name::moss});
    // gone() asks the disk each time the line is made, so a file moved after the copy shows up at
    // the next drawing.
    if (files && gone(*files)) parts.push_back({u"Moved or deleted"_s, Palette::Name::amber});
    if (entry.unfiled) parts.push_back({u"in "_s + *entry.unfiled + u'?', Palette::Name::dim});
    // The separators go between the parts, in the faint colour.
    Pieces joined;
    for (const Piece& piece : parts) {
        if (!joined.empty()) joined.push_back({kDot, Palette::Name::faint});
        joined.push_back(piece);
    }
    return joined;
}

QString age(const QDateTime& date, const QDateTime& now, const FriendlyDate& dates)
{
    const qint64 elapsed = date.secsTo(now);
    // A date later than `now` gives a negative span and reads "just now" as well.
    if (elapsed < 60) return u"just now"_s;
    // Whole minutes, rounded down: 119 seconds give 1 and 3599 give 59.
    if (elapsed < 3600) return QString::number(elapsed / 60) + u" min ago"_s;
    return dates.string(date, now, true);
}

bool gone(const ClipFiles& files)
{
    // An empty list counts as not gone. A symbolic link whose target no longer exists counts as
    // missing.
    return std::ranges::any_of(files.paths,
                               [](const QString& path) { return !QFileInfo::exists(path); });
}

QString joined(const Pieces& pieces)
{
    QString text;
    for (const Piece& piece : pieces) {
        // A dot piece has no spaces of its own, unlike kDot, so it gets them here: "5 min ago Not
        // opened yet Triage".
        text += piece.dot ? u' ' + piece.text + u' ' : piece.text;
    }
    return text;
}

}  // namespace quorlen::TileParts
