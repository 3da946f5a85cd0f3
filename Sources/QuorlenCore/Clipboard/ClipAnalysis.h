#pragma once

#include "Clipboard/ClipTransform.h"
#include "Clipboard/UnindentMode.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace quorlen {

// What the clipboard panel says about a fresh copy and which transforms it offers and turns on.
struct ClipAnalysis {
    std::optional<QString> hint;
    std::vector<ClipTransform> offered;
    ClipTransformSet suggested;
    bool looksLikeCode = false;
    UnindentMode unindent = UnindentMode::common;

    bool operator==(const ClipAnalysis& other) const;

    // The analysis of a copy: `rich` when it came as rich text, `links` when that rich text
    // holds links, `unindentByDefault` and `unindentMode` from the user's settings.
    static ClipAnalysis of(QStringView text, bool rich, bool links, bool unindentByDefault,
                           UnindentMode unindentMode, const QStringList& linkParameters);
    // A plain line directly after a plain line, or after a list item and indented deeper.
    static bool isHardWrapped(const QStringList& lines);
    static bool isHardWrapped(const std::vector<QStringView>& lines);
    // The text shows Markdown: "**", a link, a heading mark or a backtick.
    static bool markdown(QStringView text);

private:
    static ClipAnalysis noticing(QStringView text, const std::vector<QStringView>& lines, bool rich,
                                 bool links);
};

}  // namespace quorlen
