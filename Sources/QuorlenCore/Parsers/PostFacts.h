#pragma once

#include "Text/JsonValue.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <expected>
#include <map>
#include <optional>

namespace quorlen {

struct FrontMatter;

// What a post's front matter says, read once when its file is scanned and kept with the
// file's index record, so posts can be listed without reading their files again.
struct PostFacts {
    std::optional<QString> title;  // "title" without its #focus tags; none when empty
    std::optional<QString> date;   // yyyy-MM-dd from "date", else "publishDate"
    bool draft = false;            // "draft" reads true
    std::optional<QString> note;   // "working_on"
    // The other plain (non-list) fields with a value, first occurrence of each key.
    std::optional<std::map<QString, QString>> fields;
    std::optional<bool> titleFocus;  // the file's title carries #focus; set by the scanner
    std::optional<bool> published;   // "published" when it reads true or false
    // The list fields (in brackets or as dash lines), first occurrence of each key: site rules
    // read some keys either way (Jekyll's `categories`).
    std::optional<std::map<QString, QStringList>> lists;

    // The front-matter key of the working note unless a site picks another.
    static const QString defaultNoteField;

    PostFacts() = default;
    PostFacts(std::optional<QString> title, std::optional<QString> date, bool draft,
              std::optional<QString> note, std::optional<std::map<QString, QString>> fields);

    // The facts of a front matter; none when it names none of "title", "date", "draft" and
    // "published".
    static std::optional<PostFacts> make(const FrontMatter& frontMatter);

    // The working note kept under `field`: `note` for "working_on", else that key's value in
    // `fields`. (Named apart from the `note` field, which C++ cannot overload.)
    std::optional<QString> workingNote(QStringView field) const;

    // The key's list field, or none.
    std::optional<QStringList> list(QStringView key) const;

    // Keys sorted; "draft" always written, the other keys only when present.
    JsonValue toJson() const;
    // Requires "draft" (a Boolean); the others may be missing. Unknown keys are ignored.
    static std::expected<PostFacts, QString> fromJson(const JsonValue& json);

    bool operator==(const PostFacts&) const = default;
};

}  // namespace quorlen
