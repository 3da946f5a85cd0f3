#pragma once

#include "Clipboard/ClipFormats.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace quorlen {

// Copied rich text as styled runs: bold, italic and links, with paragraph and line breaks as
// line feeds. Everything else a document carries (fonts, colours, tables' borders, pictures)
// is left out; it has no Markdown form.
namespace RichText {

// RTF as word processors and text editors write it; none when the data is not RTF.
std::optional<std::vector<ClipFormats::Run>> fromRtf(const QByteArray& rtf);
// An HTML fragment as browsers copy it; list items start with a bullet so that they become
// Markdown list items. None for empty data.
std::optional<std::vector<ClipFormats::Run>> fromHtml(const QString& html);
// The runs as RTF: bold, italic, links as HYPERLINK fields, every character past ASCII as a
// Unicode escape, line feeds as paragraph ends.
QByteArray toRtf(const std::vector<ClipFormats::Run>& runs);
// Whether any run has a style Markdown shows.
bool styled(const std::vector<ClipFormats::Run>& runs);
bool linked(const std::vector<ClipFormats::Run>& runs);
// The runs' characters joined.
QString plain(const std::vector<ClipFormats::Run>& runs);

}  // namespace RichText
}  // namespace quorlen
