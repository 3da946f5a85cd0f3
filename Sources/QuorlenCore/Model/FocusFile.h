#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <expected>
#include <optional>

namespace quorlen {

// The record kept in focus.json, so other tools can read what the user is focused on. Its
// bytes are exact: one compact UTF-8 JSON object, keys sorted, "/" unescaped, the moment as
// yyyy-MM-ddTHH:mm:ssZ, absent values left out, no trailing newline.
struct FocusFile {
    struct Focus {
        QString title;                   // the focus as the user reads it
        std::optional<QString> project;  // the project's name
        std::optional<QString> folder;   // the absolute path of the project's folder
        std::optional<QString> file;     // the absolute path of the file holding the focus
        std::optional<qint64> line;      // the focus's line in `file`, counted from 1

        explicit Focus(QString title, std::optional<QString> project = std::nullopt,
                       std::optional<QString> folder = std::nullopt,
                       std::optional<QString> file = std::nullopt,
                       std::optional<qint64> line = std::nullopt);
        bool operator==(const Focus&) const = default;
    };

    QDateTime at;                // when the record was made
    std::optional<Focus> focus;  // none when nothing is in focus

    explicit FocusFile(QDateTime at, std::optional<Focus> focus = std::nullopt);

    // The file's bytes. Refuses only a moment the date-time form cannot hold (invalid, or a
    // year outside 0000-9999), which would otherwise give a file that reads back as nothing.
    std::expected<QByteArray, QString> encoded() const;
    // The record the bytes hold, or none when they are not a record in the file's form.
    static std::optional<FocusFile> decoded(QByteArrayView bytes);

    // Moments compare exactly (fractions of a second included).
    bool operator==(const FocusFile&) const = default;
};

}  // namespace quorlen
