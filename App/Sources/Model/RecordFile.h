#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>

#include <optional>

namespace quorlen {

class SettingsWriter;

// A record kept as JSON text in a file of its own beside the settings file: a record of
// megabytes is then neither held in memory as a setting's text nor written out again with every
// other setting. A value stored under the record's settings key (where it was kept before, and
// where an older copy of the app still keeps it) is read, moved to the file and removed from the
// settings. Settings without a file keep the record under the key as before.
//
// The file is replaced whole (a `QSaveFile`) on the settings writer's thread, in the order the
// saves are asked, after the settings saves asked before them.
class RecordFile {
public:
    RecordFile(QSettings& settings, QString key, const QString& fileName);
    RecordFile(QSettings& settings, QString key, const QString& fileName, SettingsWriter& writer);

    // The record's text; none when none is kept.
    std::optional<QByteArray> read();
    // Keeps the text (none forgets the record), saved off the calling thread.
    void store(std::optional<QByteArray> text);
    // The same, returning once the file is saved.
    void storeNow(std::optional<QByteArray> text);

    // The record's file; empty for settings without a file.
    const QString& path() const { return m_path; }

private:
    void keep(std::optional<QByteArray> text, bool wait);

    QSettings& m_settings;
    QString m_key;
    QString m_path;
    SettingsWriter& m_writer;
};

}  // namespace quorlen
