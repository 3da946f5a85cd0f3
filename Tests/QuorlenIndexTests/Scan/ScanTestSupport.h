#pragma once

#include "Model/Clock.h"
#include "Scan/RootContext.h"
#include "Scan/RootScanner.h"
#include "Scan/ScanFileSystem.h"
#include "Store/IndexSettings.h"
#include "Store/Store.h"
#include "Support/FixedClock.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace quorlen::test {

using support::FixedClock;

// Index settings with the default global ignores unless others are given.
IndexSettings scanSettings(bool honourGitignore = true);

// Writes a file, making its folders.
void writeFile(const QString& path, const QByteArray& bytes);

// A file system that fails chosen listings and lstats with a chosen errno.
class FailingFileSystem final : public ScanFileSystem {
public:
    QHash<QString, int> listFailures;  // absolute folder -> errno
    QHash<QString, int> statFailures;  // absolute path -> errno

    std::expected<QStringList, int> list(const QString& folder) const override;
    std::expected<FileStat, int> lstat(const QString& path) const override;
};

// Every row of the tables a scan writes, ids included, as one comparable text.
QString scanRows(Store& store);

// A temporary watched folder with an in-memory store and a pinned clock.
class ScanFixture {
public:
    ScanFixture();

    QString root() const { return m_root; }
    QString abs(const QString& path) const { return m_root + u'/' + path; }
    void write(const QString& path, const QByteArray& bytes) { writeFile(abs(path), bytes); }
    RootContext context(const QStringList& others = {}) const;
    RootScanner scanner(RootScanner::Tuning tuning = {},
                        const ScanFileSystem& fileSystem = ScanFileSystem::posix(),
                        bool honourGitignore = true);
    Store& store() { return *m_store; }
    FixedClock& clock() { return m_clock; }
    // Every row of the scanned tables, ids included, as one comparable text.
    QString rows() { return scanRows(*m_store); }

private:
    QTemporaryDir m_dir;
    QString m_root;
    FixedClock m_clock;
    std::unique_ptr<Store> m_store;
};

}  // namespace quorlen::test
