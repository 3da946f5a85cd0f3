/*
 * Provides what scan tests run on: a temporary root on disk, an in-memory store, a pinned clock
 * and a file system that fails on request. ScanFixture owns the root, store and clock, and hands
 * out contexts and scanners bound to them. scanRows() turns the scanned tables into text, so a
 * test can compare two states of a store as strings.
 */
#include "ScanTestSupport.h"

#include "Ignore/IgnoreRules.h"
#include "Scan/FileStat.h"
#include "Store/StoreTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace quorlen::test {

IndexSettings scanSettings(bool honourGitignore)
{
    return IndexSettings(IgnoreRules::defaultGlobal(), honourGitignore, 30, {}, {},
                         IndexSettings::defaultReferenceFile, false, IndexSettings::defaultNotSites,
                         {}, {}, {});
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed assertion returns from this helper only; the calling test is marked as failed but
    // goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

std::expected<QStringList, int> FailingFileSystem::list(const QString& folder) const
{
    // The key must equal the path exactly as the caller passes it; a folder without an entry is
    // listed for real.
    if (auto found = listFailures.constFind(folder); found != listFailures.constEnd())
        return std::unexpected(*found);
    return ScanFileSystem::list(folder);
}

std::expected<FileStat, int> FailingFileSystem::lstat(const QString& path) const
{
    if (auto found = statFailures.constFind(path); found != statFailures.constEnd())
        return std::unexpected(*found);
    return ScanFileSystem::lstat(path);
}

ScanFixture::ScanFixture()
    : m_root(realPath(m_dir.path() + QStringLiteral("/root"))),
      m_clock(QDateTime(QDate(2025, 3, 5), QTime(12, 0), QTimeZone::utc()))
{
    QDir().mkpath(m_dir.path() + QStringLiteral("/root"));
    // Resolved again now that the folder exists, so that m_root is the real path of an actual
    // folder and matches paths resolved elsewhere.
    m_root = realPath(m_dir.path() + QStringLiteral("/root"));
    auto store = Store::openInMemory(m_clock, Calendar());
    EXPECT_TRUE(store.has_value());
    m_store = std::move(*store);
}

RootContext ScanFixture::context(const QStringList& others) const
{
    return RootContext::load(QStringLiteral("r"), m_root, others);
}

RootScanner ScanFixture::scanner(RootScanner::Tuning tuning, const ScanFileSystem& fileSystem,
                                 bool honourGitignore)
{
    // Scanners made by one fixture share its store and clock, so a second scan starts from the
    // rows the first one left.
    return RootScanner(*m_store, scanSettings(honourGitignore), nullptr, m_clock, fileSystem,
                       tuning);
}

QString scanRows(Store& store)
{
    QString text;
    // Each query states its order, since SQLite promises none otherwise and equal tables must give
    // equal text.
    for (const char* sql :
         {"SELECT * FROM file ORDER BY rootID, path", "SELECT * FROM item ORDER BY id",
          "SELECT * FROM folder ORDER BY rootID, path", "SELECT * FROM doneSeen ORDER BY anchor",
          "SELECT * FROM ideaSeen ORDER BY rootID, path, key"}) {
        text += QString::fromLatin1(sql) + u'\n';
        for (const SqlValues& row : query(store.db(), QString::fromLatin1(sql))) {
            for (const SqlValue& value : row) {
                // Each value ends with a bar, so a row of 1, null and a.md becomes 1|NULL|a.md|.
                // Doubles get 17 significant digits, enough to tell any two different values
                // apart, and blobs are written as hex.
                if (std::holds_alternative<std::nullptr_t>(value))
                    text += QStringLiteral("NULL");
                else if (const auto* n = std::get_if<qint64>(&value))
                    text += QString::number(*n);
                else if (const auto* d = std::get_if<double>(&value))
                    text += QString::number(*d, 'g', 17);
                else if (const auto* s = std::get_if<QString>(&value))
                    text += *s;
                else
                    text += QString::fromLatin1(std::get<QByteArray>(value).toHex());
                text += u'|';
            }
            text += u'\n';
        }
    }
    return text;
}

}  // namespace quorlen::test
