#include "Clipboard/ClipImageStore.h"

#include "Clipboard/TiffImage.h"
#include "Scan/Sha256.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QStandardPaths>
#include <QUuid>

namespace quorlen {

namespace {

// Larger images are declined rather than decoded: 4000 × 3000 at four bytes fits well.
constexpr int kAllocationLimitMb = 256;

// The orientation tag a file carries, from the turn the reader would apply for it.
int orientation(QImageIOHandler::Transformations turn)
{
    switch (turn.toInt()) {
        case QImageIOHandler::TransformationMirror:
            return 2;
        case QImageIOHandler::TransformationRotate180:
            return 3;
        case QImageIOHandler::TransformationFlip:
            return 4;
        case QImageIOHandler::TransformationFlipAndRotate90:
            return 5;
        case QImageIOHandler::TransformationRotate90:
            return 6;
        case QImageIOHandler::TransformationMirrorAndRotate90:
            return 7;
        case QImageIOHandler::TransformationRotate270:
            return 8;
        default:
            return 1;
    }
}

}  // namespace

QString ClipImageStore::defaultFolder()
{
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty()) cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/Quorlen/Clipboard Images");
}

QString ClipImageStore::key(const QByteArray& data)
{
    return QStringLiteral("image:") + QString::fromLatin1(sha256(data).left(12).toHex());
}

std::optional<QString> ClipImageStore::keep(const QByteArray& data, const QString& ext) const
{
    QDir().mkpath(m_folder);
    const QString path =
        m_folder + u'/' + QUuid::createUuid().toString(QUuid::WithoutBraces) + u'.' + ext;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) return std::nullopt;
    return path;
}

void ClipImageStore::clear() const
{
    QDir(m_folder).removeRecursively();
}

void ClipImageStore::prune(const QSet<QString>& keeping) const
{
    QSet<QString> names;
    for (const QString& path : keeping) names.insert(QFileInfo(path).fileName());
    const QDir dir(m_folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
        if (!names.contains(name)) QFile::remove(dir.filePath(name));
}

std::optional<ClipImageStore::Data> ClipImageStore::normalised(const QByteArray& bytes,
                                                               const QString& type)
{
    if (type == QLatin1String("image/png")) return Data{bytes, "png"};
    if (type == QLatin1String("image/jpeg")) return Data{bytes, "jpeg"};
    QImageReader::setAllocationLimit(kAllocationLimitMb);
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    QImage image = reader.read();
    // Qt reads TIFF only with an optional plugin; the plain forms copies come in are read here.
    if (image.isNull() && type == QLatin1String("image/tiff"))
        image = TiffImage::read(bytes).value_or(QImage());
    if (image.isNull()) return std::nullopt;
    if (image.dotsPerMeterX() <= 0) image.setDotsPerMeterX(qRound(72.0 / 0.0254));
    image.setDotsPerMeterY(image.dotsPerMeterX());
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    if (!QImageWriter(&out, "png").write(image)) return std::nullopt;
    return Data{png, "png"};
}

std::optional<ClipImage::Facts> ClipImageStore::facts(const QByteArray& bytes)
{
    QImageReader::setAllocationLimit(kAllocationLimitMb);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    ClipImage::Facts facts;
    facts.format = reader.format();
    const QSize size = reader.size();
    if (facts.format.isEmpty() || !size.isValid()) return std::nullopt;
    facts.width = size.width();
    facts.height = size.height();
    // Orientation and resolution are in the header; reading the header is enough for both,
    // but QImageReader only exposes them after a read, so decode once at a bounded size.
    facts.orientation = orientation(reader.transformation());
    const QImage image = reader.read();
    if (image.dotsPerMeterX() > 0) facts.dpiX = image.dotsPerMeterX() * 0.0254;
    return facts;
}

}  // namespace quorlen

namespace quorlen {

QImage ClipImageStore::thumbnail(const QByteArray& bytes, int longest)
{
    QImageReader::setAllocationLimit(kAllocationLimitMb);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Scaled while decoding, before the turn: the longer side is the same either way.
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) return {};
    const int side = std::max(size.width(), size.height());
    if (side > longest)
        reader.setScaledSize(QSize(std::max(1, size.width() * longest / side),
                                   std::max(1, size.height() * longest / side)));
    return reader.read();
}

}  // namespace quorlen
