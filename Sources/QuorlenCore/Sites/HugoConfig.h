#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace quorlen {

// The five settings Quorlen reads from a Hugo site's configuration files. Scripts are never
// run and no real TOML or YAML parser is used: top-level keys are read line by line (JSON files
// through a JSON parser), and keys inside tables or nested mappings are not read.
struct HugoConfig {
    std::optional<QString> contentDir;
    std::optional<QString> baseURL;
    std::optional<QStringList> ignoreFiles;
    std::optional<QStringList> theme;  // a single text becomes a list of one
    std::optional<QString> themesDir;

    HugoConfig() = default;
    HugoConfig(std::optional<QString> contentDir, std::optional<QString> baseURL,
               std::optional<QStringList> ignoreFiles, std::optional<QStringList> theme,
               std::optional<QString> themesDir);

    // One configuration file, its format chosen by the extension of `name` ("json"; "yaml" or
    // "yml"; anything else is TOML). What cannot be read stays absent.
    static HugoConfig parse(QStringView text, QStringView name);

    // The line reader behind TOML and YAML: `separator` is "=" or ":"; with `stopsAtTable` the
    // first line that begins with "[" ends the reading.
    static HugoConfig fromLines(const QStringList& lines, QStringView separator, bool stopsAtTable);

    // Field by field, this configuration's value when it has one, else the other's.
    HugoConfig merged(const HugoConfig& other) const;

    // The local targets of every module replacement ("path -> target") written in the text.
    static QStringList replacementTargets(QStringView text);

    // Where configuration files may sit, relative to the site folder, in the order they count.
    static const QStringList& candidates();
    // The module configuration files.
    static const QStringList& moduleFiles();

    // A value: quoted text without its quotes (escapes read in double quotes), or bare text
    // without a comment (a "#" after a space or tab).
    static QString scalar(QStringView value);
    // The items of a bracket list that starts with "[".
    static QStringList list(QStringView text);
    // Whether a "]" outside quotes ends the list within the text.
    static bool closes(QStringView text);

    bool operator==(const HugoConfig&) const = default;
};

}  // namespace quorlen
