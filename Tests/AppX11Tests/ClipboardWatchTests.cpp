#include "AppProcess.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::x11;

namespace {

// Offers `path` (or stdin text) on the X clipboard through xclip, which serves it in the
// background until another copy takes over.
void xclip(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start("xclip", QStringList{"-selection", "clipboard"} + arguments);
    ASSERT_TRUE(process.waitForStarted(5000));
    process.write(input);
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(5000));
}

class ClipboardWatch : public AppProcess {
protected:
    void SetUp() override
    {
        AppProcess::SetUp();
        if (QStandardPaths::findExecutable("xclip").isEmpty())
            GTEST_SKIP() << "xclip is not installed";
    }
    QString images() const { return home + "/.cache/Quorlen/Clipboard Images"; }
    qsizetype kept() const { return QDir(images()).entryList(QDir::Files).size(); }
};

}  // namespace

// Each new copy on the real X clipboard reaches the open panel's history: text within a
// second, a copy marked by a password manager never, an image as one file in the cache.
TEST_F(ClipboardWatch, copiesOnTheXClipboardReachTheHistory)
{
    launchReady();
    ASSERT_TRUE(becomes([](const QJsonObject& s) { return s["visible"].toBool(); }));

    xclip({}, "hello");
    EXPECT_TRUE(QTest::qWaitFor([&] { return status()["latestCopy"].toString() == "hello"; }, 1000))
        << QJsonDocument(status()).toJson().toStdString();

    const int looked = status()["clipboardLookedAt"].toInt();
    const int copies = status()["copies"].toInt();
    auto* secret = new QMimeData;
    secret->setText("hunter2");
    secret->setData("x-kde-passwordManagerHint", "secret");
    QGuiApplication::clipboard()->setMimeData(secret);
    EXPECT_TRUE(
        becomes([&](const QJsonObject& s) { return s["clipboardLookedAt"].toInt() > looked; }));
    EXPECT_EQ(status()["latestCopy"].toString(), "hello");
    EXPECT_EQ(status()["copies"].toInt(), copies);

    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QString fixture = work + "/copied.png";
    ASSERT_TRUE(image.save(fixture, "png"));
    xclip({"-t", "image/png", "-i", fixture});
    EXPECT_TRUE(QTest::qWaitFor([&] { return kept() == 1; }, patience));
    EXPECT_TRUE(becomes([](const QJsonObject& s) {
        return s["latestCopy"].toString().startsWith("Image");
    })) << QJsonDocument(status()).toJson().toStdString();
}
