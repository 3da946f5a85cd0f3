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
    // Whether the path could match at all: every literal part of the glob appears in it. Only
    // decided for ASCII paths and parts, where comparing characters is comparing code units.
    bool mayMatch(QStringView path) const;

    QString m_trimmed;
    Glob m_glob;
    // The glob's runs of characters that stand for themselves, between "*", "?" and "/"; empty
    // when one of them is not ASCII.
    QStringList m_parts;
    // The part the glob starts with and the one it ends with, when it starts or ends with one;
    // the start is that of the file name for a glob without "/".
    QString m_first;
    QString m_last;
    bool m_wholePath = false;
};

}  // namespace quorlen
