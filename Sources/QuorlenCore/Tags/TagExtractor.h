#pragma once

#include "Tags/Tag.h"
#include "Text/Unicode.h"

#include <QStringView>

#include <span>
#include <vector>

namespace quorlen {

// The one way tags are found in text. A tag is "#" and a word of letters, numerals, "-", "/"
// and "_"; a "#" inside a code span, a link destination, an image or a wiki link never starts
// one.
namespace TagExtractor {

// The tags of a text (normally one line), in order of position; ranges in UTF-16 code units.
std::vector<Tag> tags(QStringView text);

// The masks below hold one flag per scalar of the text. They are steps of `tags`, shared with
// the mention finder so both skip the same places.

// Inside an inline code span (a backtick run closed by a run of exactly the same length).
std::vector<bool> codeSpanMask(std::span<const Unicode::Scalar> scalars);
// Inside a link destination or reference label, or a whole image.
std::vector<bool> linkMask(std::span<const Unicode::Scalar> scalars, const std::vector<bool>& code);
// Inside a wiki link or wiki embed.
std::vector<bool> wikiLinkMask(std::span<const Unicode::Scalar> scalars,
                               const std::vector<bool>& code);
// The three masks joined.
std::vector<bool> skipMask(std::span<const Unicode::Scalar> scalars);

}  // namespace TagExtractor
}  // namespace quorlen
