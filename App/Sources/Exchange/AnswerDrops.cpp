/*
 * Saves each answer record as a file of its own and clears out old entries. write() makes the
 * folder, encodes the record and saves it through a temporary file that takes the final name on
 * commit, so a reader never finds half a record under that name.
 */
#include "Exchange/AnswerDrops.h"

#include "Exchange/ExchangeLog.h"
#include "Model/LibraryPaths.h"
#include "PrivateFolder.h"

#include <QDir>
#include <QSaveFile>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace quorlen {

const QString& AnswerDrops::directory()
{
    static const QString folder = LibraryPaths::standard().answers();
    return folder;
}

std::optional<QString> AnswerDrops::write(const AnswerDrop& drop) const
{
    // A fresh UUID for each call keeps records from overwriting one another.
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + u".json"_s;
    const QString path = m_folder + u'/' + name;
    auto fail = [](const QString& why) -> std::optional<QString> {
        qCWarning(lcExchange).noquote() << u"Send to Session: "_s + why;
        return std::nullopt;
    };
    if (!QDir().mkpath(m_folder)) return fail(u"Couldn't make the folder "_s + m_folder);
    const auto bytes = drop.encoded();
    if (!bytes) return fail(bytes.error());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
    if (file.write(*bytes) != bytes->size()) {
        file.cancelWriting();
        return fail(file.errorString());
    }
    if (!file.commit()) return fail(file.errorString());
    return path;
}

void AnswerDrops::prune(const QDateTime& now) const
{
    const auto folder = PrivateFolder::existing(m_folder);
    if (!folder) return;
    const auto entries = folder->entries();
    if (!entries) return;
    for (const PrivateFolder::Entry& entry : *entries) {
        // An entry whose time is unknown is kept, since its age can't be told.
        if (!entry.modified) continue;
        // The limit in milliseconds is 604800 * 1000 = 604800000. A time in the future gives a
        // negative age, so that entry stays too.
        if (entry.modified->msecsTo(now) > maxAge * 1000) (void)folder->remove(entry.name);
    }
}

}  // namespace quorlen
