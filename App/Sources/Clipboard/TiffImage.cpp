/*
 * Decodes a TIFF held in memory into an RGBA image. read() checks the header, collects the entries
 * of the first directory in a map by tag, and tests that the layout is one it handles. It then
 * gathers the strip data in one buffer and widens each pixel to four bytes. Numbers are read
 * through Bytes, which knows the file's byte order and gives none for a position past the end. Too
 * little pixel data ends in none, not in a partial picture.
 */
#include "Clipboard/TiffImage.h"

#include <cstring>
#include <map>
#include <vector>

namespace quorlen {

namespace {

enum Tag : quint16 {
    imageWidth = 256,
    imageLength = 257,
    bitsPerSample = 258,
    compression = 259,
    photometric = 262,
    stripOffsets = 273,
    samplesPerPixel = 277,
    rowsPerStrip = 278,
    stripByteCounts = 279,
    xResolution = 282,
    planarConfiguration = 284,
    resolutionUnit = 296,
};

constexpr quint16 kShort = 3;
constexpr quint16 kLong = 4;
constexpr quint16 kRational = 5;
constexpr quint32 kUncompressed = 1;
constexpr quint32 kPackBits = 32773;

// Reads unsigned numbers at absolute offsets in the file's byte order. It holds a reference, so
// the QByteArray must outlive it. at() checks no range: its callers compare with size() first.
class Bytes {
public:
    Bytes(const QByteArray& data, bool little) : m_data(data), m_little(little) {}

    std::optional<quint32> u16(qint64 at) const { return number(at, 2); }
    std::optional<quint32> u32(qint64 at) const { return number(at, 4); }
    qint64 size() const { return m_data.size(); }
    const char* at(qint64 offset) const { return m_data.constData() + offset; }

private:
    std::optional<quint32> number(qint64 at, int width) const
    {
        if (at < 0 || at + width > m_data.size()) return std::nullopt;
        quint32 value = 0;
        for (int i = 0; i < width; ++i) {
            // Takes the most significant byte first in either order: the little-endian bytes 2A 00
            // are read as 00, then 2A, which makes 42.
            const auto byte = static_cast<quint8>(m_data[at + (m_little ? width - 1 - i : i)]);
            value = (value << 8) | byte;
        }
        return value;
    }

    const QByteArray& m_data;
    bool m_little;
};

struct Field {
    quint16 type = 0;
    quint32 count = 0;
    qint64 valueAt = 0;  // where the values are: inside the entry when they fit in four bytes
};

// Widens the values of a short or long field to 32 bits. The result is empty for any other type,
// and also when a value lies past the end, so callers see all the values or none.
std::vector<quint32> numbers(const Bytes& bytes, const Field& field)
{
    std::vector<quint32> values;
    if (field.type != kShort && field.type != kLong) return values;
    const int width = field.type == kShort ? 2 : 4;
    // Checked before the loop, so a count the data cannot hold never grows the vector: 100 bytes
    // have room for 25 longs at most.
    if (field.count > quint32(bytes.size() / width)) return values;
    for (quint32 i = 0; i < field.count; ++i) {
        const auto value = width == 2 ? bytes.u16(field.valueAt + qint64(i) * 2)
                                      : bytes.u32(field.valueAt + qint64(i) * 4);
        if (!value) return {};
        values.push_back(*value);
    }
    return values;
}

// PackBits runs: a count byte n, then n + 1 literal bytes (n from 0 to 127) or one byte
// repeated 1 - n times (n from -127 to -1); -128 is nothing.
bool unpack(const char* in, qint64 size, QByteArray& out, qint64 wanted)
{
    qint64 at = 0;
    // The limit is tested between runs, so the last run may carry `out` up to 127 bytes past
    // `wanted`.
    while (at < size && out.size() < wanted) {
        // The sign chooses the kind of run: 0x02 copies the next three bytes, 0xFE is -2 and
        // repeats the next byte three times.
        const auto n = static_cast<qint8>(in[at++]);
        if (n >= 0) {
            if (at + n + 1 > size) return false;
            out.append(in + at, n + 1);
            at += n + 1;
        } else if (n != -128) {
            if (at >= size) return false;
            out.append(qsizetype(1 - n), in[at++]);
        }
    }
    return out.size() >= wanted;
}

}  // namespace

std::optional<QImage> TiffImage::read(const QByteArray& data)
{
    if (data.size() < 8) return std::nullopt;
    const bool little = data.startsWith("II");
    if (!little && !data.startsWith("MM")) return std::nullopt;
    const Bytes bytes(data, little);
    if (bytes.u16(2) != 42u) return std::nullopt;
    // Only this first directory is read, so a file with several pages gives its first one.
    const auto ifd = bytes.u32(4);
    const auto entries = ifd ? bytes.u16(*ifd) : std::nullopt;
    if (!entries) return std::nullopt;

    std::map<quint16, Field> fields;
    for (quint32 i = 0; i < *entries; ++i) {
        // Entries of 12 bytes follow the two-byte entry count: with the directory at 8, the second
        // entry starts at 8 + 2 + 12 = 22.
        const qint64 entry = qint64(*ifd) + 2 + qint64(i) * 12;
        const auto tag = bytes.u16(entry);
        const auto type = bytes.u16(entry + 2);
        const auto count = bytes.u32(entry + 4);
        const auto offset = bytes.u32(entry + 8);
        if (!tag || !type || !count || !offset) return std::nullopt;
        // Other types count as four bytes wide, which decides nothing later: numbers() refuses
        // them, and the resolution is taken from a rational alone.
        const int width = *type == kShort ? 2 : *type == kRational ? 8 : 4;
        // Values of up to four bytes sit in the entry itself. Two shorts take 4 bytes and are
        // inside; three take 6 and are found at the offset.
        const bool inside = qint64(*count) * width <= 4;
        fields[quint16(*tag)] = {quint16(*type), *count, inside ? entry + 8 : qint64(*offset)};
    }
    // Tells a missing field, which gives `absent`, from one that is there but cannot be read,
    // which gives none.
    const auto first = [&](Tag tag, quint32 absent) -> std::optional<quint32> {
        const auto found = fields.find(tag);
        if (found == fields.end()) return absent;
        const auto values = numbers(bytes, found->second);
        if (values.empty()) return std::nullopt;
        return values.front();
    };

    // A missing width or height becomes 0 and is turned down below; the other fields fall back to
    // one sample, no compression, RGB and interleaved samples.
    const auto width = first(imageWidth, 0);
    const auto height = first(imageLength, 0);
    const auto samples = first(samplesPerPixel, 1);
    const auto packing = first(compression, kUncompressed);
    const auto colours = first(photometric, 2);
    const auto planar = first(planarConfiguration, 1);
    if (!width || !height || !samples || !packing || !colours || !planar) return std::nullopt;
    if (*width == 0 || *height == 0 || qint64(*width) * *height > pixelLimit) return std::nullopt;
    // Planar configuration 1 keeps the samples of a pixel side by side, which the copying loop
    // needs, as it steps through them pixel by pixel.
    if (*planar != 1 || (*packing != kUncompressed && *packing != kPackBits)) return std::nullopt;
    const bool grey = *colours <= 1;
    // Grey comes with one sample, or two with alpha, and RGB with three or four. A palette image
    // fits neither and is refused.
    if (!(grey && (*samples == 1 || *samples == 2)) && !(*colours == 2 && *samples >= 3))
        return std::nullopt;
    if (*samples > 4) return std::nullopt;
    if (fields.contains(bitsPerSample))
        for (const quint32 bits : numbers(bytes, fields[bitsPerSample]))
            if (bits != 8) return std::nullopt;

    const auto offsets = fields.contains(stripOffsets) ? numbers(bytes, fields[stripOffsets])
                                                       : std::vector<quint32>();
    const auto counts = fields.contains(stripByteCounts) ? numbers(bytes, fields[stripByteCounts])
                                                         : std::vector<quint32>();
    // Offsets and byte counts are paired by index, so the two lists must have the same length.
    if (offsets.empty() || offsets.size() != counts.size()) return std::nullopt;
    const qint64 rowBytes = qint64(*width) * *samples;
    const qint64 wanted = rowBytes * *height;
    QByteArray pixels;
    pixels.reserve(wanted);
    for (std::size_t i = 0; i < offsets.size() && pixels.size() < wanted; ++i) {
        // Added in 64 bits, so a large offset plus its count cannot wrap round and pass. This is
        // the range check that at() leaves to its caller.
        if (qint64(offsets[i]) + counts[i] > bytes.size()) return std::nullopt;
        if (*packing == kUncompressed) {
            pixels.append(bytes.at(offsets[i]), counts[i]);
        } else {
            QByteArray strip;
            if (!unpack(bytes.at(offsets[i]), counts[i], strip, wanted - pixels.size()))
                return std::nullopt;
            pixels += strip;
        }
    }
    if (pixels.size() < wanted) return std::nullopt;

    // This format stores the bytes as R, G, B, A on any platform, so the loop can write them one
    // at a time.
    QImage image(int(*width), int(*height), QImage::Format_RGBA8888);
    if (image.isNull()) return std::nullopt;
    const bool alpha = grey ? *samples == 2 : *samples == 4;
    for (quint32 y = 0; y < *height; ++y) {
        const auto* in = reinterpret_cast<const quint8*>(pixels.constData() + y * rowBytes);
        quint8* out = image.scanLine(int(y));
        for (quint32 x = 0; x < *width; ++x, in += *samples, out += 4) {
            quint8 level = in[0];
            if (grey && *colours == 0) level = 255 - level;  // zero is white
            out[0] = level;
            out[1] = grey ? level : in[1];
            out[2] = grey ? level : in[2];
            out[3] = alpha ? in[*samples - 1] : 255;
        }
    }

    // The resolution is optional: when it is missing or unusable the image is still returned, with
    // its default. The horizontal value serves for both directions.
    if (fields.contains(xResolution) && fields[xResolution].type == kRational) {
        const auto numerator = bytes.u32(fields[xResolution].valueAt);
        const auto denominator = bytes.u32(fields[xResolution].valueAt + 4);
        const auto unit = first(resolutionUnit, 2);
        if (numerator && denominator && *denominator && unit && (*unit == 2 || *unit == 3)) {
            const double perUnit = double(*numerator) / *denominator;
            // Unit 2 is the inch and 3 the centimetre: 72 per inch is 72 / 0.0254, rounded to 2835
            // per metre.
            const double perMetre = *unit == 2 ? perUnit / 0.0254 : perUnit * 100.0;
            image.setDotsPerMeterX(qRound(perMetre));
            image.setDotsPerMeterY(qRound(perMetre));
        }
    }
    return image;
}

}  // namespace quorlen
