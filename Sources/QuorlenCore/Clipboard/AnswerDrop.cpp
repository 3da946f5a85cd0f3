/*
 * Builds the record of a user's answers and turns it into JSON. make() decides whether there is a
 * record and which folder it names, toJson() lays out the fields, and encoded() hands a writing
 * error on to the caller.
 */
#include "Clipboard/AnswerDrop.h"

#include "Clipboard/CopyMarker.h"

using namespace Qt::StringLiterals;

namespace quorlen {

std::optional<AnswerDrop> AnswerDrop::make(const std::optional<QString>& caption,
                                           const QString& answers,
                                           const std::optional<QString>& filedFolder,
                                           QStringView home, const QDateTime& at)
{
    if (answers.isEmpty()) return std::nullopt;
    const auto marker = caption ? CopyMarker::parse(*caption) : std::nullopt;
    std::optional<QString> folder;
    if (marker && marker->scope && CopyMarker::isPath(*marker->scope)) {
        folder = CopyMarker::expand(*marker->scope, home);
    } else {
        folder = filedFolder;
    }
    if (!folder) return std::nullopt;
    // The sender is kept even when the folder came from `filedFolder`.
    return AnswerDrop{at, *folder, marker ? marker->sender : std::nullopt, caption, answers};
}

JsonValue AnswerDrop::toJson() const
{
    // The time goes to UTC first because the "Z" in the format is literal text.
    JsonValue::Object object{
        {u"answers"_s, answers},
        {u"at"_s, at.toUTC().toString(u"yyyy-MM-dd'T'HH:mm:ss'Z'"_s)},
        {u"folder"_s, folder},
    };
    // An absent value leaves its key out instead of writing null.
    if (session) object[u"session"_s] = *session;
    if (caption) object[u"caption"_s] = *caption;
    return object;
}

std::expected<QByteArray, QString> AnswerDrop::encoded() const
{
    return toJson().write();
}

}  // namespace quorlen
