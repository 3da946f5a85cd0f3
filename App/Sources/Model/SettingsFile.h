#pragma once

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace quorlen {

// The app's settings file as it was found at launch, looked at before anything reads or writes
// it. The settings store rewrites its file whole at the first change, so a file it cannot use
// must never be handed to it as it is:
// - a file that is not a JSON object (cut off, not JSON, a list) is first kept beside itself
//   under a dated name, then the store starts from the defaults over it;
// - a file that cannot be written over safely (a link to something other than a regular file,
//   a folder, a file that cannot be read, a folder that cannot be written, a damaged file no
//   copy could be made of) is left untouched: the settings live in a scratch copy for this
//   session only.
// Each case leaves one sentence for the panel to show.
class SettingsFile {
public:
    // What the look found.
    enum class Finding {
        usable,        // the file (or the place for it) takes the store as it is
        keptAside,     // not a JSON object: kept under `keptAs`, then used from the defaults
        notAFile,      // a link to no regular file, or no regular file at all
        unreadable,    // a regular file the app cannot read
        notWritable,   // the file or its folder cannot be written
        notKeptAside,  // not a JSON object, and no copy of it could be made
    };

    // Looks at the file at `path` (following no link to find what the path itself is) at `now`,
    // the time the name of a kept copy carries.
    static SettingsFile prepare(const QString& path, const QDateTime& now);

    SettingsFile(SettingsFile&&) noexcept;
    SettingsFile& operator=(SettingsFile&&) noexcept;
    ~SettingsFile();

    Finding finding() const { return m_finding; }
    // Where the settings store keeps its file this session: the file itself, or a scratch copy
    // that goes when the app quits.
    const QString& path() const { return m_path; }
    // The file the look was about.
    const QString& original() const { return m_original; }
    // The copy kept beside the file, for `keptAside`.
    const std::optional<QString>& keptAs() const { return m_keptAs; }
    // What the panel says of it: what was found, and what that means for the user's settings.
    struct Notice {
        QString text;
        QString advice;
    };
    // None for `usable`.
    std::optional<Notice> notice() const;

    // The name a kept copy of `path` takes at `now`: "settings.json" becomes
    // "settings-unreadable-20250310-090000.json".
    static QString keptName(const QString& path, const QDateTime& now);
    // Whether bytes read from a settings file are settings the store can take: none or white
    // space (no settings yet), or one JSON object.
    static bool readable(const QByteArray& bytes);

private:
    SettingsFile() = default;
    // Keeps the settings in a scratch copy seeded with `bytes`.
    void hold(Finding finding, const QByteArray& bytes);

    Finding m_finding = Finding::usable;
    QString m_path;
    QString m_original;
    std::optional<QString> m_keptAs;
    QString m_reason;  // the system's words, where a step failed
    std::unique_ptr<QTemporaryDir> m_scratch;
};

}  // namespace quorlen
