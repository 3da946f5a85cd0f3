#pragma once

#include "Text/JsonValue.h"

#include <QHashFunctions>
#include <QString>
#include <QtGlobal>

#include <expected>
#include <optional>

namespace quorlen {

class MarkdownDocument;

// Names one item of a task file so that it can be found again after the file was edited:
// its file, its normalised line text, its section heading and a fingerprint of the nearest
// meaningful lines around it.
struct Anchor {
    QString path;                    // the file's path exactly as the parser was given it
    QString text;                    // the item line's normalised content
    std::optional<QString> heading;  // the item's section, when it is under one
    quint64 neighbours = 0;          // neighbourHash() of the item's line

    // FNV-1a of the normalised content of the nearest non-blank line above, a line feed, and
    // the same for the line below (empty when there is none in that direction). Lines of every
    // region count. `line` must name a line of the document.
    static quint64 neighbourHash(const MarkdownDocument& document, qsizetype line);

    // {"heading": ..., "neighbours": <exact unsigned 64-bit>, "path": ..., "text": ...};
    // "heading" is left out when absent.
    JsonValue toJson() const;
    // The text `toJson().write(options)` gives, written straight: stores key done marks by it,
    // one for every done item they read.
    QByteArray writeJson(JsonValue::WriteOptions options) const;
    // Requires "path" and "text" (strings) and "neighbours" (an unsigned 64-bit integer);
    // "heading" may be missing or null. Unknown keys are ignored.
    static std::expected<Anchor, QString> fromJson(const JsonValue& json);

    bool operator==(const Anchor&) const = default;
};

inline size_t qHash(const Anchor& anchor, size_t seed = 0) noexcept
{
    return qHashMulti(seed, anchor.path, anchor.text, anchor.heading.has_value(),
                      anchor.heading.value_or(QString()), anchor.neighbours);
}

}  // namespace quorlen
