/*
 * Checks the line count against a table of paths: complete UTF-8 text within the byte limit gives
 * its line feeds plus one, and everything else in the table gives no count.
 */
#include "Shell/RevealLines.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace quorlen;

TEST(RevealLines, countsTheLinesOfASmallTextFileAndNothingElse)
{
    QTemporaryDir dir;
    // The file closes as the lambda returns, so its bytes are written out before the count opens
    // it.
    auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // Opening a pipe that has no writer can block, so this case also checks that the count returns
    // at all.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));

    struct Case {
        QString path;
        std::optional<int> count;
    };
    const Case cases[] = {
        {put("three.md", "a\nb\nc"), 3},
        {put("newline.md", "a\nb\n"), 3},  // a last line feed counts one more, empty line
        {put("empty.md", ""), 1},
        {put("crlf.md", "a\r\nb"), 2},
        {put("latin1.md", "caf\xe9\n"), std::nullopt},  // not UTF-8
        // The last sequence cut off: three bytes of a four-byte one, two of a three-byte one.
        {put("cut4.md", "a\nb\xf0\x9f\x98"), std::nullopt},
        {put("cut3.md", "a\n\xe2\x82"), std::nullopt},
        {put("whole.md", "a\n\xe2\x82\xac"), 2},
        {put("big.md", QByteArray(101, 'a')), std::nullopt},
        {dir.filePath("fifo"), std::nullopt},
        {dir.filePath("folder"), std::nullopt},
        {dir.filePath("missing.md"), std::nullopt},
        {"/dev/zero", std::nullopt},
    };
    // With the limit at 100, the 101 bytes of big.md are one too many.
    for (const Case& c : cases)
        EXPECT_EQ(RevealLines::count(c.path, 100), c.count) << c.path.toStdString();
}
