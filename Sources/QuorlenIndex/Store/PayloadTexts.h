#pragma once

#include "Text/SliceBlocks.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <utility>
#include <vector>

namespace quorlen {

// The texts met while one file's item payloads are read, so that its items share one copy of
// each rather than make one each and let go of most: the file's path, and the sections,
// headings and tag texts its items repeat. The texts it makes lie side by side in a few blocks
// (see SliceBlocks), so a file's items hold one allocation of text rather than one per text.
// Belongs to one reader (one file at a time).
class PayloadTexts {
public:
    // `units`: about as many UTF-16 units as the texts to come hold (their items' texts), for the
    // first block; none means unknown.
    explicit PayloadTexts(const QString& path, qsizetype units = 256)
        : m_path(path), m_pathUtf8(path.toUtf8()), m_blocks(units + 1, 64)
    {
    }

    const QString& path() const { return m_path; }
    // The file's path when `utf8` spells it, else a text of its own.
    QString pathOr(QByteArrayView utf8) const
    {
        return utf8 == QByteArrayView(m_pathUtf8) ? m_path : QString::fromUtf8(utf8);
    }
    // The copy kept of the text `utf8` spells, made the first time it is met.
    QString shared(QByteArrayView utf8)
    {
        // Most files repeat a few texts: they are looked through in a short list, the latest
        // first, and only a file with many gets a table (a table of its own for every file
        // cost more than the copies it saved).
        for (auto it = m_few.rbegin(); it != m_few.rend(); ++it)
            if (QByteArrayView(it->first) == utf8) return it->second;
        if (m_few.size() < kFew) {
            m_few.emplace_back(utf8.toByteArray(), m_blocks.decoded(utf8));
            return m_few.back().second;
        }
        // Looked up without copying the bytes; only a new text is copied to be kept.
        const QByteArray probe = QByteArray::fromRawData(utf8.data(), utf8.size());
        const auto found = m_many.constFind(probe);
        if (found != m_many.constEnd()) return *found;
        QString text = m_blocks.decoded(utf8);
        m_many.insert(utf8.toByteArray(), text);
        return text;
    }

    // The text `utf8` spells, of its own (an item's line).
    QString text(QByteArrayView utf8) { return m_blocks.decoded(utf8); }
    // The same, but a part of `whole` when `whole` holds it (an item's anchor text, most often
    // its line without the tags).
    QString textWithin(QByteArrayView utf8, const QString& whole)
    {
        return m_blocks.decodedWithin(utf8, whole);
    }

private:
    static constexpr size_t kFew = 16;
    QString m_path;
    QByteArray m_pathUtf8;
    std::vector<std::pair<QByteArray, QString>> m_few;
    QHash<QByteArray, QString> m_many;
    SliceBlocks<QString> m_blocks;
};

}  // namespace quorlen
