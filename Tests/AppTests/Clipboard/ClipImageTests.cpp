#include "Clipboard/ClipImage.h"
#include "Clipboard/ClipImageStore.h"
#include "Clipboard/ClipMedia.h"

#include <QBuffer>
#include <QImage>
#include <QLocale>

#include <gtest/gtest.h>

using namespace quorlen;

TEST(ClipImageTest, FactsGiveSizeKindAndHalfSize)
{
    using F = ClipImage::Facts;
    struct Case {
        F facts;
        bool screenshot;
        QSize pixels;
        QString kind;
        bool half;
        bool halved;  // Half Size in effect
    } cases[] = {
        {F{"jpeg", 4000, 3000, 6, 72.0}, true, {3000, 4000}, "Image", false, false},
        {F{"png", 2880, 1800, 1, 144.0}, true, {2880, 1800}, "Screenshot", true, true},
        {F{"png", 2880, 1800, 1, 144.0}, false, {2880, 1800}, "Image", false, false},
        {F{"png", 40, 200, 1, 144.0}, true, {40, 200}, "Screenshot", true, false},
        {F{"png", 500, 500, 8, std::nullopt}, true, {500, 500}, "Image", false, false},
    };
    for (const Case& c : cases) {
        const auto image = ClipImage::make(c.facts, "/cache/a.png", 10, c.screenshot, "Editor");
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixels, c.pixels);
        EXPECT_EQ(image->kind, c.kind);
        EXPECT_EQ(image->half, c.half);
        EXPECT_EQ(image->effective().half, c.halved);
        EXPECT_EQ(image->source.has_value(), c.kind == "Image");
    }
    EXPECT_FALSE(ClipImage::make(F{"png", 0, 10, 1, {}}, "", 0, true, {}));
}

TEST(ClipImageTest, SizeTexts)
{
    QLocale::setDefault(QLocale::c());
    struct Case {
        qint64 bytes;
        QString text;
    } cases[] = {{10485760, "10 MB"},
                 {1572864, "1.5 MB"},
                 {500, "1 KB"},
                 {5000, "4 KB"},
                 {20971521, "20 MB"}};
    for (const Case& c : cases) EXPECT_EQ(ClipImage::size(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(summary(ClipMedia{ClipTooLarge{20971521}}), "Too large to keep (20 MB)");
    EXPECT_EQ(summary(ClipMedia{ClipFiles{{"/a/one.txt", "/a/two.txt"}, {}}}),
              "one.txt and 1 more");
}

// Data that is neither PNG nor JPEG (offered as TIFF) is kept as PNG at its own resolution;
// PNG and JPEG pass through unchanged. The reader tells the format from the bytes, and Qt's
// TIFF plugin is optional, so a BMP stands in for the TIFF bytes.
TEST(ClipImageStoreTest, TiffBecomesPng)
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::green);
    image.setDotsPerMeterX(qRound(144 / 0.0254));
    image.setDotsPerMeterY(qRound(144 / 0.0254));
    QByteArray tiff;
    QBuffer buffer(&tiff);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "bmp"));
    const auto kept = ClipImageStore::normalised(tiff, "image/tiff");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->format, "png");
    const auto facts = ClipImageStore::facts(kept->bytes);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->format, "png");
    EXPECT_EQ(QSize(facts->width, facts->height), QSize(30, 20));
    ASSERT_TRUE(facts->dpiX);
    EXPECT_NEAR(*facts->dpiX, 144.0, 0.5);
    EXPECT_EQ(ClipImageStore::normalised(tiff, "image/png")->bytes, tiff);
    EXPECT_EQ(ClipImageStore::key("abc"), "image:ba7816bf8f01cfea414140de");
}

namespace {

// A JPEG with an Exif block whose only entry is the orientation tag, as cameras write it.
QByteArray withOrientation(QByteArray jpeg, int orientation)
{
    QByteArray exif("Exif\0\0MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01", 24);
    exif += char(0);
    exif += char(orientation);
    exif += QByteArray("\0\0\0\0\0\0", 6);
    const int length = int(exif.size()) + 2;
    QByteArray segment("\xff\xe1");
    segment += char(length >> 8);
    segment += char(length & 0xff);
    return jpeg.insert(2, segment + exif);
}

}  // namespace

// The orientation a photo's file carries turns its size and its thumbnail; the thumbnail is at
// most 600 pixels long and never larger than the image.
TEST(ClipImageStoreTest, OrientationAndThumbnails)
{
    struct Case {
        QSize stored;
        int orientation;
        QSize pixels;
        QSize thumbnail;
    } cases[] = {
        {{4000, 3000}, 6, {3000, 4000}, {450, 600}},
        {{4000, 3000}, 8, {3000, 4000}, {450, 600}},
        {{400, 300}, 3, {400, 300}, {400, 300}},
        {{40, 200}, 1, {40, 200}, {40, 200}},
    };
    for (const Case& c : cases) {
        QImage image(c.stored, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray plain;
        QBuffer buffer(&plain);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "jpeg"));
        const QByteArray jpeg = withOrientation(plain, c.orientation);
        const auto facts = ClipImageStore::facts(jpeg);
        ASSERT_TRUE(facts);
        EXPECT_EQ(facts->orientation, c.orientation) << c.orientation;
        const auto kept = ClipImage::make(*facts, "/cache/a.jpeg", jpeg.size(), false, {});
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->pixels, c.pixels) << c.orientation;
        EXPECT_EQ(ClipImageStore::thumbnail(jpeg).size(), c.thumbnail) << c.orientation;
    }
    EXPECT_TRUE(ClipImageStore::thumbnail("not an image").isNull());
}
