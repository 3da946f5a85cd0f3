#include "Model/RecordFile.h"

#include "Model/SettingsReader.h"
#include "Model/SettingsWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quorlen {

namespace {

bool replace(const QString& path, const std::optional<QByteArray>& text)
{
    if (!text) return !QFile::exists(path) || QFile::remove(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(*text) != text->size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace

RecordFile::RecordFile(QSettings& settings, QString key, const QString& fileName)
    : RecordFile(settings, std::move(key), fileName, SettingsWriter::shared())
{
}

RecordFile::RecordFile(QSettings& settings, QString key, const QString& fileName,
                       SettingsWriter& writer)
    : m_settings(settings), m_key(std::move(key)), m_writer(writer)
{
    const QString settingsFile = settings.fileName();
    if (!settingsFile.isEmpty()) m_path = QFileInfo(settingsFile).dir().filePath(fileName);
}

std::optional<QByteArray> RecordFile::read()
{
    std::optional<QByteArray> stored = SettingsReader(m_settings).data(m_key);
    if (m_path.isEmpty()) return stored;
    // A value under the key is moved to the file: this copy never stores one there, so it is
    // the newest (an older copy kept it there since).
    if (stored) {
        // The key goes only once the file holds its text.
        if (replace(m_path, stored)) m_settings.remove(m_key);
        return stored;
    }
    // A save still on its way is read as made, as a setting reads as set.
    m_writer.save([] {}, true);
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

void RecordFile::store(std::optional<QByteArray> text)
{
    keep(std::move(text), false);
}

void RecordFile::storeNow(std::optional<QByteArray> text)
{
    keep(std::move(text), true);
}

void RecordFile::keep(std::optional<QByteArray> text, bool wait)
{
    if (m_path.isEmpty()) {
        if (text)
            m_settings.setValue(m_key, QString::fromUtf8(*text));
        else
            m_settings.remove(m_key);
        return;
    }
    m_writer.save([path = m_path, text = std::move(text)] { (void)replace(path, text); }, wait);
}

}  // namespace quorlen
