#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <expected>
#include <optional>
#include <vector>

namespace quorlen {

// A folder held open by its descriptor, so that what is made, listed and removed in it is made,
// listed and removed there, whatever its path comes to name in between. Nothing in it is ever
// reached through a symbolic link: files are created exclusively without following links, and
// removal takes a link away without looking where it points. Failures carry the system's
// description.
class PrivateFolder {
public:
    // The folder of one user in a place others can write to (/tmp): made with mode 0700 when
    // missing, refused when the path is a link or anything but a real folder, or when the folder
    // belongs to another user than `owner`; a folder of ours that others could enter is
    // tightened to 0700.
    static std::expected<PrivateFolder, QString> own(const QString& path, quint32 owner);
    // An existing folder, opened without following a link at its path.
    static std::expected<PrivateFolder, QString> existing(const QString& path);

    PrivateFolder(PrivateFolder&& other) noexcept;
    PrivateFolder& operator=(PrivateFolder&& other) noexcept;
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    ~PrivateFolder();

    const QString& path() const { return m_path; }

    struct Entry {
        QString name;
        std::optional<QDateTime> modified;  // of the entry itself, a link's own time for a link
    };
    // The direct entries, hidden ones included.
    std::expected<std::vector<Entry>, QString> entries() const;

    // A new file of mode 0600 holding the bytes; an existing entry of that name is an error.
    std::expected<void, QString> create(const QString& name, QByteArrayView bytes) const;
    // A copy of the file or folder at `source` (whole, links inside it kept as links) under the
    // new name; a failed copy leaves nothing behind.
    std::expected<void, QString> copyIn(const QString& name, const QString& source) const;
    // Sets the entry's modification time, not following a link.
    std::expected<void, QString> setModified(const QString& name, const QDateTime& at) const;
    // Removes the entry; a folder with everything in it, a link without following it.
    std::expected<void, QString> remove(const QString& name) const;

private:
    PrivateFolder(int fd, QString path) : m_fd(fd), m_path(std::move(path)) {}
    int m_fd = -1;
    QString m_path;
};

}  // namespace quorlen
