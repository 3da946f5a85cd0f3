#pragma once

#include "Text/TextLines.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

namespace quorlen {

class MarkdownDocument;
class Utf8Document;

// The settings block at the top of a Markdown file, between "---" lines (YAML) or "+++" lines
// (TOML), read as a flat list of fields that remember their lines. A small line reader, not a
// YAML or TOML parser: one key per line, quoted and bare scalars, trailing comments, inline
// lists in brackets and YAML dash lists under a key; everything else is skipped quietly.
struct FrontMatter {
    enum class Format { yaml, toml };

    struct Field {
        QString key;    // trimmed and unquoted
        QString value;  // trimmed and unquoted; for a list in brackets the bracketed text itself
        // The items of a list in brackets, or of YAML dash lines under the key.
        std::optional<QStringList> list;
        qsizetype line = 0;  // 0-based index of the key's line in the document
        bool operator==(const Field&) const = default;
    };

    // Year, month and day as written: not checked against any calendar.
    struct DateComponents {
        int year = 0;
        int month = 0;
        int day = 0;
        bool operator==(const DateComponents&) const = default;
    };

    Format format = Format::yaml;
    LineRange range;            // the block, both delimiter lines included
    std::vector<Field> fields;  // in line order; a key may occur more than once

    // None when the document has no front-matter block.
    static std::optional<FrontMatter> make(const MarkdownDocument& document);
    static std::optional<FrontMatter> make(const Utf8Document& document);

    // The first field whose key equals `key` exactly, or null.
    const Field* field(QStringView key) const;
    const Field* operator[](QStringView key) const { return field(key); }
    // The field's value when it is not empty.
    std::optional<QString> string(QStringView key) const;
    // "true"/"yes" and "false"/"no" in any letter case; none otherwise.
    std::optional<bool> boolean(QStringView key) const;
    std::optional<QStringList> list(QStringView key) const;
    // A value that begins with "yyyy-mm-dd" (what follows, such as a time, is ignored).
    std::optional<DateComponents> day(QStringView key) const;

    // The text between matching quotes (with the escapes of double quotes read; single quotes
    // keep their text exactly), or else the text before a " #" comment, trimmed, or else the
    // text unchanged.
    static QString unquote(QStringView text);
    // The items of a list in brackets ("[]" is an empty list), or none when the text is not
    // one. Commas inside quotes split too.
    static std::optional<QStringList> inlineList(QStringView text);

    bool operator==(const FrontMatter&) const = default;
};

}  // namespace quorlen
