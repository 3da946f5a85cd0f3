/*
 * Decides what an open copy offers, from the entry and a set of flags alone, without touching
 * widgets or the controller. kind() sorts the copy into one kind, and actions() turns that kind
 * into an ordered row of buttons with title, enabled state and help. imageChips() gives the
 * choices for a picture. The results are plain values, so a caller can compare a new list with the
 * one it shows and leave equal buttons alone.
 */
#include "Clipboard/CopyDetailsParts.h"

#include "Clipboard/TileParts.h"

#include <QKeySequence>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorlen::CopyDetailsParts {

namespace {

// "Copy (Ctrl+C)": the title with the desktop's name of the copy keys.
QString withCopyKeys(const QString& title)
{
    return title + u" ("_s + QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText) +
           u')';
}

}  // namespace

// The order decides when several fields are set: a copy with both triage and agents is triage.
// Questions count only while qa is on; with it off the copy falls through to transforms.
Kind kind(const ClipboardEntry& entry)
{
    if (entry.media) return Kind::media;
    if (entry.triage) return Kind::triage;
    if (entry.agents) return Kind::agents;
    if (entry.qa && entry.questions) return Kind::questions;
    return Kind::transforms;
}

// One non-empty answer is enough. Answers are not trimmed, so a single space counts here, whereas
// noted() ignores notes of blanks only.
bool answered(const ClipboardEntry& entry)
{
    return std::ranges::any_of(entry.answers,
                               [](const auto& answer) { return !answer.second.isEmpty(); });
}

bool noted(const ClipboardEntry& entry)
{
    return std::ranges::any_of(entry.notes,
                               [](const auto& note) { return !note.second.trimmed().isEmpty(); });
}

std::vector<Action> actions(Kind kind, const ClipboardEntry& entry, const Flags& flags)
{
    // Shared by the kinds below. Only the title turns to "Copied"; the help goes on naming the
    // action and its keys.
    const Action copy{Act::copy, flags.copied ? u"Copied"_s : u"Copy"_s, true,
                      withCopyKeys(u"Copy"_s)};
    switch (kind) {
        case Kind::triage:
            // The summary is offered from the start but stays disabled until something is decided
            // or a note has text. Its "Copied" title uses the same flag as the answers.
            return {copy,
                    {Act::copySummary, flags.answersCopied ? u"Copied"_s : u"Copy Summary"_s,
                     !entry.decided.empty() || noted(entry), withCopyKeys(u"Copy Summary"_s)}};
        case Kind::agents:
            return {{Act::saveReference, u"Save as Reference"_s, true,
                     u"Keep this map in the reference file; a newer one replaces it"_s},
                    copy};
        case Kind::questions: {
            std::vector<Action> row{copy};
            // The button appears only for questions with a caption, and is enabled only when there
            // is an answer and the flags allow sending.
            if (entry.questions && entry.questions->caption)
                row.push_back({Act::sendAnswers, flags.sendTitle, answered(entry) && flags.canSend,
                               u"The session that asked reads these before your next prompt to "
                               u"it. Needs Quorlen for Claude Code."_s});
            row.push_back({Act::copyAnswers, flags.answersCopied ? u"Copied"_s : u"Copy Answers"_s,
                           answered(entry), withCopyKeys(u"Copy Answers"_s)});
            return row;
        }
        case Kind::media: {
            const ClipMedia& media = *entry.media;
            const Action claude{Act::copyForClaude,
                                flags.claudeCopied ? u"Copied"_s : u"Copy for Claude"_s, true,
                                u"Copy it to /tmp/quorlen and copy its path, for a Claude Code "
                                u"session"_s};
            std::vector<Action> row;
            const Action post{Act::saveToPost, u"Save to Post\u2026"_s, true,
                              u"Save it into a draft and copy its Markdown"_s};
            if (std::holds_alternative<ClipImage>(media)) {
                if (flags.offersPost) row.push_back(post);
                row.push_back({Act::openImage, u"Open"_s, true, u"Open it in the image viewer"_s});
            } else if (const auto* files = std::get_if<ClipFiles>(&media)) {
                // Files that are gone get no button at all, not even Copy, and the caller then
                // shows no action row.
                if (TileParts::gone(*files)) return {};
                if (flags.offersPost) row.push_back(post);
            } else {
                return {};
            }
            // Copying comes last for images and files alike. An image with both flags set gives
            // save to post, open, copy for Claude, copy.
            if (flags.offersClaude) row.push_back(claude);
            row.push_back(copy);
            return row;
        }
        case Kind::transforms: {
            std::vector<Action> row{
                {Act::saveReference, u"Save as Reference"_s, true,
                 u"Save this copy in a project's reference file"_s},
                {Act::addItem, u"Add as Item"_s, true, u"Add this copy as a task or idea"_s},
                copy};
            // Opening is added only when the caller found a target, and it carries no help text.
            if (flags.opens) row.push_back({Act::open, u"Open"_s, true, std::nullopt});
            return row;
        }
    }
    // Every case above returns, so this is reached only by a value that none of them names.
    return {copy};
}

// Finds the picture in either form of media: the copied image itself, or the one that copied files
// may carry. Files without one give none, and so get no chips.
std::optional<ClipImage> image(const ClipboardEntry& entry)
{
    if (!entry.media) return std::nullopt;
    if (const auto* image = std::get_if<ClipImage>(&*entry.media)) return *image;
    if (const auto* files = std::get_if<ClipFiles>(&*entry.media)) return files->image;
    return std::nullopt;
}

std::vector<ImageChip> imageChips(const ClipboardEntry& entry)
{
    const auto shown = image(entry);
    if (!shown) return {};
    std::vector<ImageChip> chips;
    // Both sides must reach 64 pixels: 64 by 64 gets the half size chip, 200 by 63 gets only JPEG.
    if (shown->pixels.width() >= 64 && shown->pixels.height() >= 64)
        chips.push_back({u"Half Size"_s, shown->half, true,
                         u"Halve it, as a Retina screenshot shows on screen"_s});
    chips.push_back({u"JPEG"_s, shown->jpeg, false, u"Smaller, for photos"_s});
    return chips;
}

}  // namespace quorlen::CopyDetailsParts
