#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

namespace quorlen {

// The texts met while one file's item payloads are read, so that its items share one copy of
// each rather than make one each and let go of most: the file's path, and the sections,
// headings and tag texts its items repeat. Belongs to one reader (one file at a time).
class PayloadTexts {
public:
    explicit PayloadTexts(const QString& path) : m_path(path), m_pathUtf8(path.toUtf8()) {}

    const QString& path() const { return m_path; }
    // The file's path when `utf8` spells it, else a text of its own.
    QString pathOr(QByteArrayView utf8) const
    {
        return utf8 == QByteArrayView(m_pathUtf8) ? m_path : QString::fromUtf8(utf8);
    }
    // The copy kept of the text `utf8` spells, made the first time it is met.
    QString shared(QByteArrayView utf8)
    {
        // Looked up without copying the bytes; only a new text is copied to be kept.
        const QByteArray probe = QByteArray::fromRawData(utf8.data(), utf8.size());
        const auto found = m_texts.constFind(probe);
        if (found != m_texts.constEnd()) return *found;
        QString text = QString::fromUtf8(utf8);
        m_texts.insert(utf8.toByteArray(), text);
        return text;
    }

private:
    QString m_path;
    QByteArray m_pathUtf8;
    QHash<QByteArray, QString> m_texts;
};

}  // namespace quorlen
