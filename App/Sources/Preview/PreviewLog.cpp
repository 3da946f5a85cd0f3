/*
 * Writes one site's log as mark lines, stamped notes and raw output, all of which end in append(),
 * which opens the file on first use. begin(), note() and write() take the process-wide lock
 * themselves; writeLocked() and noteLocked() rely on the caller holding it. The mutex is not
 * recursive, so a caller that holds lock() must use only the Locked forms.
 */
#include "Preview/PreviewLog.h"

#include "Sites/HugoLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace quorlen {

PreviewLog::PreviewLog(QString path, const Clock& clock) : m_path(std::move(path)), m_clock(clock)
{
}

QString PreviewLog::fileName(QStringView site)
{
    QString name = site.toString();
    name.replace(u'/', u'-').replace(u':', u'-');
    return u"Preview "_s + name + u".log"_s;
}

std::mutex& PreviewLog::lock()
{
    static std::mutex shared;
    return shared;
}

QString PreviewLog::timestamp(const QDateTime& moment)
{
    const QDateTime local = moment.toLocalTime();
    const int offset = local.offsetFromUtc();
    QString zone = u"Z"_s;
    if (offset != 0) {
        // Taking the absolute value first keeps both parts positive: an offset of -12600 seconds
        // gives 210 minutes, so 3 and 30, written -0330.
        const int minutes = std::abs(offset) / 60;
        zone = QStringLiteral("%1%2%3")
                   .arg(offset < 0 ? u'-' : u'+')
                   .arg(minutes / 60, 2, 10, QChar(u'0'))
                   .arg(minutes % 60, 2, 10, QChar(u'0'));
    }
    return local.toString(u"yyyy-MM-ddTHH:mm:ss"_s) + zone;
}

QByteArray PreviewLog::noteText(const QStringList& lines, QStringView time)
{
    QByteArray text;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i == 0)
            text += (u"["_s + time.toString() + u"] "_s + lines[i]).toUtf8();
        else
            text += (u"  "_s + lines[i]).toUtf8();
        text += '\n';
    }
    return text;
}

void PreviewLog::append(QByteArrayView bytes)
{
    if (!m_file) {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        m_file = std::make_unique<QFile>(m_path);
        if (!m_file->open(QIODevice::Append | QIODevice::Unbuffered)) {
            // On failure the bytes are dropped and m_file goes back to null, so the next write
            // tries to open again.
            m_file.reset();
            return;
        }
    }
    m_file->write(bytes.data(), bytes.size());
}

void PreviewLog::begin(QStringView title, QStringView folder)
{
    const std::scoped_lock held(lock());
    // The trim replaces the file on disk, and a handle left open would go on writing to the old
    // one.
    m_file.reset();
    const QFileInfo info(m_path);
    if (info.exists() && info.size() > HugoLog::limit) {
        QFile file(m_path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray data = file.readAll();
            file.close();
            if (const auto kept = HugoLog::trimmed(data, HugoLog::limit)) {
                // QSaveFile puts the new content in place only at commit(), so a failed write
                // leaves the old log whole.
                QSaveFile out(m_path);
                if (out.open(QIODevice::WriteOnly)) {
                    out.write(*kept);
                    out.commit();
                }
            }
        }
    }
    const QString mark = u"\n"_s + QString::fromLatin1(HugoLog::mark) + timestamp(m_clock.now()) +
                         u" "_s + title.toString() + u" in "_s + folder.toString() + u"\n"_s;
    append(mark.toUtf8());
}

void PreviewLog::note(QStringView text)
{
    note(text.toString().split(u'\n'));
}

void PreviewLog::note(const QStringList& lines)
{
    const std::scoped_lock held(lock());
    noteLocked(lines);
}

void PreviewLog::noteLocked(const QStringList& lines)
{
    // In 2026-03-07T14:05:09+0100 the time starts at index 11 and takes 8 characters, 14:05:09.
    append(noteText(lines, timestamp(m_clock.now()).mid(11, 8)));
}

void PreviewLog::write(QByteArrayView bytes)
{
    const std::scoped_lock held(lock());
    writeLocked(bytes);
}

void PreviewLog::writeLocked(QByteArrayView bytes)
{
    append(bytes);
}

}  // namespace quorlen
