#pragma once

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>

namespace quorlen {

// Keeps one copy of each equal value met while reading many rows: a later equal text or moment
// is replaced by a copy of the first one met, which shares its memory. Rows of the seen marks
// repeat their folder and file on every row and were mostly made at a few moments, so a full
// read holds each of those once rather than once per row. Nothing read changes. Rows come in
// key order, so the value met last is looked at first: give each column its own.
class SharedValues {
public:
    void share(QString& text);
    // Only a moment equal in every respect (instant, time spec, offset and zone) is shared, so
    // the shared copy prints and converts as the one it replaces.
    void share(QDateTime& moment);

private:
    QString m_lastText;
    QSet<QString> m_texts;
    QHash<qint64, QDateTime> m_moments;
};

}  // namespace quorlen
