#include "ServiceTestSupport.h"

#include "Assembly/SnapshotBasis.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace quorlen;
using namespace quorlen::test;
using namespace std::chrono_literals;

namespace {

// Notes of a dozen tasks each, `count` of them from `first` on.
void writeNotes(ServiceFixture& f, const QString& root, int first, int count)
{
    QByteArray tasks;
    for (int i = 0; i < 12; ++i) tasks += "- [ ] task " + QByteArray::number(i) + " #todo\n";
    for (int i = first; i < first + count; ++i)
        f.write(root + QStringLiteral("/note%1.md").arg(i), tasks);
}

qint64 fileSize(const QString& path)
{
    return QFileInfo(path).size();
}

}  // namespace

// What a walk or a change wrote stays in the database's log until the snapshot that follows it
// is handed out (copying the log waits for the disk), or until a rest when no snapshot is asked
// for; then it is copied into the database's file.
TEST(ServiceCheckpoints, TheLogIsCopiedAfterTheNextSnapshotOrARest)
{
    ServiceFixture f;
    const QString root = f.folder(QStringLiteral("many"));
    writeNotes(f, root, 0, 200);
    IndexService& service = f.make(false);
    const qint64 opened = fileSize(f.database());
    const QString id = f.addRoot(root);
    ServiceFixture::result(service.snapshotReuse());
    EXPECT_EQ(fileSize(f.database()), opened) << "copied before any snapshot";
    const auto pending = f.timer.pending();
    EXPECT_NE(std::find(pending.begin(), pending.end(), 2000ms), pending.end());

    ASSERT_TRUE(ServiceFixture::result(service.snapshot(f.clock.now())).has_value());
    // What the snapshot left to do once handed out is done before this call is answered.
    ServiceFixture::result(service.snapshotReuse());
    const qint64 afterSnapshot = fileSize(f.database());
    EXPECT_GT(afterSnapshot, opened);

    // New notes that no snapshot follows: copied once the rest is over.
    writeNotes(f, root, 200, 200);
    RootWatcher::Batch batch;
    for (int i = 200; i < 400; ++i) batch.paths.insert(root + QStringLiteral("/note%1.md").arg(i));
    ServiceFixture::finish(service.deliver(id, batch));
    EXPECT_EQ(fileSize(f.database()), afterSnapshot);
    while (f.timer.fireNext()) {
    }
    ServiceFixture::result(service.snapshotReuse());
    EXPECT_GT(fileSize(f.database()), afterSnapshot);
}
