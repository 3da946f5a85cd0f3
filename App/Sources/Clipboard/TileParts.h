#pragma once

#include "Clipboard/ClipboardController.h"
#include "Model/FriendlyDate.h"
#include "Panel/Palette.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

// What a copy's tile shows when closed: the headline, and under it either the media line (for
// an image or files) or the state line of small facts. Worked out from the copy and what the
// controller makes of it each time the tile draws.
namespace TileParts {

// The type a headline is set in: the monospaced design for plain text, the body design for rich
// text, semibold for a triage list's title and an agent map's summary; media has a header.
enum class Face { media, mono, body, semibold };

struct Headline {
    Face face = Face::mono;
    QString text;
    double size = 12;  // points at the standard body size of 13
    int lines = 2;     // at most
    bool operator==(const Headline&) const = default;
};

// One piece of the state or media line, in its colour; a dot is a small round mark.
struct Piece {
    QString text;
    Palette::Name colour = Palette::Name::faint;
    bool dot = false;
    bool operator==(const Piece&) const = default;
};
using Pieces = std::vector<Piece>;

Headline headline(const ClipboardEntry& entry,
                  const std::optional<ClipboardController::OpenTarget>& target,
                  const QString& result);
Headline headline(const ClipboardEntry& entry, const ClipboardController& clipboard);

// The state line of a copy without media; `quiet` hides the unread dot.
Pieces stateLine(const ClipboardEntry& entry,
                 const std::optional<ClipboardController::OpenTarget>& target, bool quiet,
                 const QString& age);
Pieces stateLine(const ClipboardEntry& entry, const ClipboardController& clipboard, bool quiet,
                 const QString& age);

// The media line of a copy with media, joined by " · ".
Pieces mediaLine(const ClipboardEntry& entry, const QString& age);

// "just now", minutes up to the hour, then the friendly date with its year.
QString age(const QDateTime& date, const QDateTime& now, const FriendlyDate& dates);

// Whether at least one of the copied files no longer is where it was copied from.
bool gone(const ClipFiles& files);

// The line as one text, for assistive technology and for tests.
QString joined(const Pieces& pieces);

}  // namespace TileParts

}  // namespace quorlen
