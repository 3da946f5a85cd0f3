#pragma once

#include "Parsers/Glob.h"

#include <QString>
#include <QStringList>

namespace quorlen {

// The line under the add-format sheet's glob: which of the folder's indexed files the typed
// glob claims. The glob is read once per change of the text, and a scan over the paths stops
// at the fourth match, since the line never names more than three.
class MatchNote {
public:
    // Takes the typed text: trimmed of spaces and tabs, and read as a glob.
    void setGlob(const QString& typed);
    const QString& glob() const { return m_trimmed; }
    // The line for the paths, in their order.
    QString note(const QStringList& paths) const;

    // The text without the spaces and tabs at its ends (line breaks stay).
    static QString trimmed(const QString& text);
    static QString of(const QString& typed, const QStringList& paths);

private:
    QString m_trimmed;
    Glob m_glob;
};

}  // namespace quorlen
