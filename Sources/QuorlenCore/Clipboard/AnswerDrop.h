#pragma once

#include "Text/JsonValue.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>

#include <expected>
#include <optional>

namespace quorlen {

// One answer file's record: the answers a user sends back to the agent session that asked,
// with the folder the questions are about. The session's companion reads the file and deletes
// it; the app never reads one back.
struct AnswerDrop {
    QDateTime at;
    QString folder;  // absolute, no trailing slash, no "~"
    std::optional<QString> session;
    std::optional<QString> caption;
    QString answers;  // never empty

    // The record for answers to a copy: the folder from the caption's marker when it names a
    // path, else the folder the copy is filed under. None without answers or a folder.
    static std::optional<AnswerDrop> make(const std::optional<QString>& caption,
                                          const QString& answers,
                                          const std::optional<QString>& filedFolder,
                                          QStringView home, const QDateTime& at);

    JsonValue toJson() const;
    // One compact line of UTF-8 JSON, keys sorted, "/" as it is, no final line feed.
    std::expected<QByteArray, QString> encoded() const;

    bool operator==(const AnswerDrop&) const = default;
};

}  // namespace quorlen
