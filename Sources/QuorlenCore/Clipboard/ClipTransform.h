#pragma once

#include "Clipboard/MarkdownStyle.h"
#include "Clipboard/UnindentMode.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <set>
#include <vector>

namespace quorlen {

// The ten text transforms the clipboard history offers on every copied text. Declaration
// order is the order in which a set of them is applied.
enum class ClipTransform {
    cleanLink,
    stripPrompts,
    unindent,
    unwrap,
    notion,
    markdown,
    plain,
    slack,
    typography,
    verbatim,
};

using ClipTransformSet = std::set<ClipTransform>;

// The vocabulary of the transforms and the work they do. The operations are the ones every
// copy goes through, so they are pure functions of their arguments.
namespace ClipTransforms {

// The ten transforms in apply order.
const std::vector<ClipTransform>& allCases();
QString toRaw(ClipTransform transform);
std::optional<ClipTransform> fromRaw(QStringView raw);
QString title(ClipTransform transform);
const ClipTransformSet& clashes(ClipTransform transform);
// The three output formats (markdown, plain, slack): at most one of them is on.
const std::vector<ClipTransform>& formats();

// The set after the user clicks a transform's chip.
ClipTransformSet toggling(ClipTransform transform, const ClipTransformSet& in);

// Every transform of the set applied in apply order (a lone final line break dropped first
// unless the set holds verbatim).
QString apply(const ClipTransformSet& transforms, QStringView text, MarkdownStyle style,
              UnindentMode unindent, const QStringList& linkParameters);
// One transform alone applied to the text.
QString apply(ClipTransform transform, QStringView text, MarkdownStyle style, UnindentMode unindent,
              const QStringList& linkParameters);

// Line operations shared by the transforms and conversions.
QStringList lines(QStringView text);
QString trimTrailing(QStringView text);
QString droppingLoneNewline(QStringView text);

// Line transforms.
QString stripPrompts(QStringView text);
QString unwrap(QStringView text);
bool looksLikeLineArt(QStringView text);

// Style transforms.
QString plain(QStringView text);
QString slack(QStringView text);
QString notion(QStringView text);
QString typography(QStringView text);

}  // namespace ClipTransforms
}  // namespace quorlen
