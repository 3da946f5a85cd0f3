#pragma once

#include "Markdown/MarkdownDocument.h"
#include "Mutations/Refusal.h"
#include "Text/TextLines.h"

#include <QString>
#include <QStringView>

#include <expected>
#include <optional>
#include <vector>

namespace quorlen {

// Squashing a plan phase: every finished item of the phase is replaced by one ticked line that
// names them all ("Done (squashed): Parser; Importer; Docs"), so the plan stays short and keeps
// the record. Phase headings are body headings of level 2 or 3; line indexes are 0-based.
namespace PhaseSquash {

// The proposed line (without list marker and box) and how many finished items it replaces.
struct Preview {
    QString line;
    qsizetype replaces = 0;
    bool operator==(const Preview&) const = default;
};

// The refusal sentences, shown to users word for word.
inline constexpr QStringView kEmptyLine = u"The squashed line is empty.";
// "The phase " + name + " isn't in the file any more."
QString missingPhaseSentence(QStringView phase);
// name + " has an open task again."
QString openTaskSentence(QStringView phase);
// name + " has nothing left to squash."
QString nothingLeftSentence(QStringView phase);

// The proposed squash, or none when the phase is missing, has an open task or has fewer than
// two finished items.
std::optional<Preview> preview(QStringView text, QStringView phase, qsizetype near);

// The text with the phase's finished items replaced by "[x] " and the (normalised) line, on the
// first item's list marker.
std::expected<QString, Refusal> squash(QStringView text, QStringView phase, qsizetype near,
                                       QStringView line);

// The lines of the phase whose heading label is `phase`, nearest to `near` (ties go to the
// earlier heading); a level-3 heading is a phase only when no level-2 heading comes before it.
std::optional<LineRange> range(QStringView phase, qsizetype near, const MarkdownDocument& document);

// The finished items in the range, each with its deeper lines, in document order.
std::vector<LineRange> doneBlocks(LineRange range, const MarkdownDocument& document);

// Whether an unfinished task with words after its box remains in the range.
bool hasOpenBox(LineRange range, const MarkdownDocument& document);

// A list item's indent, or else the width of the leading spaces and tabs (a tab counts 4).
int indent(const MarkdownLine& line);

// The text that stands for a block's first line in the squashed line.
QString part(const MarkdownLine& line);

}  // namespace PhaseSquash
}  // namespace quorlen
