#pragma once

#include <QString>
#include <QStringView>

#include <span>

namespace quorlen::KnownWords {

// The copy of `text` among `words`, or null. Texts made on every line of every file (a tag's
// name, a front-matter key) are mostly one of a few common words: those can share one static
// copy each instead of allocating their own.
inline const QString* find(QStringView text, std::span<const QString> words)
{
    for (const QString& word : words) {
        if (text == word) return &word;
    }
    return nullptr;
}

}  // namespace quorlen::KnownWords
