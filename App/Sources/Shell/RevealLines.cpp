#include "Shell/RevealLines.h"

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorlen {

std::optional<int> RevealLines::count(const QString& path, qint64 cap)
{
    const QByteArray native = QFile::encodeName(path);
    // Opened without waiting, so a FIFO with no writer cannot hold the open; then the open
    // file itself is checked, so a file swapped after a check cannot slip through.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > cap) {
        ::close(fd);
        return std::nullopt;
    }
    // The descriptor is closed here rather than by the file object, so the close is made by
    // this code on this thread, where every tool that follows descriptors sees it.
    std::optional<QByteArray> bytes;
    {
        QFile file;
        // One byte past the cap tells a file that grew since the check.
        if (file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
            bytes = file.read(cap + 1);
    }
    ::close(fd);
    if (!bytes || bytes->size() > cap) return std::nullopt;
    // Stateless: a sequence cut off at the end is an error, not a piece kept for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(*bytes);
    if (decoder.hasError()) return std::nullopt;
    return int(text.count(u'\n')) + 1;
}

}  // namespace quorlen
