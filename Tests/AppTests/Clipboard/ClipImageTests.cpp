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

namespace {

// A TIFF as a program writes one: little-endian, 8-bit RGB pixels in one strip, uncompressed
// or PackBits (each row one literal run), with its resolution in dots per inch.
QByteArray tiff(QSize size, const QByteArray& rgb, bool packBits, int dpi)
{
    QByteArray pixels;
    if (packBits) {
        const qsizetype row = qsizetype(size.width()) * 3;
        for (int y = 0; y < size.height(); ++y) {
            pixels += char(row - 1);
            pixels += rgb.mid(y * row, row);
        }
    } else {
        pixels = rgb;
    }
    QByteArray out("II\x2a\0", 4);
    const auto u16 = [&out](quint32 v) {
        out += char(v & 0xff);
        out += char((v >> 8) & 0xff);
    };
    const auto u32 = [&](quint32 v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    const quint32 entries = 9;
    const quint32 ifd = 8;
    const quint32 bitsAt = ifd + 2 + entries * 12 + 4;
    const quint32 resolutionAt = bitsAt + 6;
    const quint32 pixelsAt = resolutionAt + 8;
    u32(ifd);
    u16(entries);
    const auto entry = [&](quint16 tag, quint16 type, quint32 count, quint32 value) {
        u16(tag);
        u16(type);
        u32(count);
        if (type == 3 && count == 1) {
            u16(value);
            u16(0);
        } else {
            u32(value);
        }
    };
    entry(256, 4, 1, quint32(size.width()));
    entry(257, 4, 1, quint32(size.height()));
    entry(258, 3, 3, bitsAt);
    entry(259, 3, 1, packBits ? 32773 : 1);
    entry(262, 3, 1, 2);
    entry(273, 4, 1, pixelsAt);
    entry(277, 3, 1, 3);
    entry(279, 4, 1, quint32(pixels.size()));
    entry(282, 5, 1, resolutionAt);
    u32(0);
    u16(8);
    u16(8);
    u16(8);
    u32(quint32(dpi));
    u32(1);
    return out + pixels;
}

}  // namespace

// A copy offered only as TIFF is kept as PNG with the TIFF's pixels and resolution, whether or
// not Qt can read TIFF itself.
TEST(ClipImageStoreTest, TiffOnlyGivesPng)
{
    const QByteArray rgb("\xff\0\0\0\xff\0\0\0\xff\x10\x20\x30\x40\x50\x60\x70\x80\x90", 18);
    for (const bool packBits : {false, true}) {
        const auto kept =
            ClipImageStore::normalised(tiff({3, 2}, rgb, packBits, 144), "image/tiff");
        ASSERT_TRUE(kept) << packBits;
        EXPECT_EQ(kept->format, "png");
        const auto facts = ClipImageStore::facts(kept->bytes);
        ASSERT_TRUE(facts);
        EXPECT_EQ(facts->format, "png");
        EXPECT_EQ(QSize(facts->width, facts->height), QSize(3, 2));
        ASSERT_TRUE(facts->dpiX);
        EXPECT_NEAR(*facts->dpiX, 144.0, 0.5);
        const QImage image = QImage::fromData(kept->bytes, "png");
        EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));
        EXPECT_EQ(image.pixelColor(2, 0), QColor(0, 0, 255));
        EXPECT_EQ(image.pixelColor(2, 1), QColor(0x70, 0x80, 0x90));
    }
    EXPECT_FALSE(ClipImageStore::normalised(tiff({3, 2}, rgb, false, 72).left(40), "image/tiff"));
}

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
