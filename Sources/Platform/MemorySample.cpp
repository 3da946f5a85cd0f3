/*
 * Takes one reading of the process's memory and formats it as a line. The figures come from
 * jemalloc when it is linked, from the counters of LargeBlocks and from the kernel's status text,
 * which is parsed by field name. A source that cannot be read leaves its fields at zero instead of
 * failing the sample. The sources are read one after another, so figures can disagree a little
 * while other threads allocate.
 */
#include "MemorySample.h"

#include "LargeBlocks.h"

#include <QFile>

#include <cstdint>

// jemalloc's control call, present when the program is linked with it (see Allocator/).
extern "C" int mallctl(const char* name, void* old, std::size_t* oldLength, void* value,
                       std::size_t length) __attribute__((weak));

namespace quorlen {

namespace {

// Returns the named field in bytes, or 0 when it is missing or malformed: a line with 412345 kB
// gives 412345 * 1024 = 422,241,280.
std::size_t statusKilobytes(QByteArrayView status, QByteArrayView field)
{
    for (qsizetype from = 0; from < status.size();) {
        qsizetype end = status.indexOf('\n', from);
        if (end < 0) end = status.size();
        const QByteArrayView line = status.sliced(from, end - from);
        from = end + 1;
        // The colon must follow the name at once, so a longer name that begins with `field` does
        // not match; the size is compared first because the index needs a character there.
        if (!line.startsWith(field) || line.size() == field.size() || line[field.size()] != ':')
            continue;
        // "VmRSS:	  412345 kB"
        bool ok = false;
        const qulonglong value =
            line.sliced(field.size() + 1).trimmed().chopped(2).trimmed().toULongLong(&ok);
        // The two characters cut off above were not looked at, so the unit is checked here.
        return ok && line.endsWith("kB") ? std::size_t(value) * 1024 : 0;
    }
    return 0;
}

std::size_t heapStatistic(const char* name)
{
    std::size_t value = 0;
    std::size_t length = sizeof value;
    if (mallctl(name, &value, &length, nullptr, 0) != 0) return 0;
    return value;
}

qint64 megabytes(std::size_t bytes)
{
    // Adding half a megabyte first rounds to the nearest: 422,241,280 bytes are about 402.7 MB and
    // come out as 403.
    return qint64((bytes + (std::size_t(1) << 19)) >> 20);
}

}  // namespace

void MemorySample::readStatus(QByteArrayView status)
{
    // All four are assigned, so a figure missing from the text becomes 0 even if an earlier
    // reading had set it.
    resident = statusKilobytes(status, "VmRSS");
    highMark = statusKilobytes(status, "VmHWM");
    anonymous = statusKilobytes(status, "RssAnon");
    fileBacked = statusKilobytes(status, "RssFile");
}

MemorySample MemorySample::now()
{
    MemorySample sample;
    // The weak symbol's address is null without jemalloc, and calling it then would crash.
    if (mallctl) {
        // Its statistics are those of the last "epoch": moving it on brings them up to date.
        std::uint64_t epoch = 1;
        std::size_t length = sizeof epoch;
        (void)mallctl("epoch", &epoch, &length, &epoch, length);
        sample.heapInUse = heapStatistic("stats.allocated");
        sample.heapActive = heapStatistic("stats.active");
        sample.heapResident = heapStatistic("stats.resident");
    }
    sample.largeInUse = LargeBlocks::inUseBytes();
    sample.largeWarm = LargeBlocks::warmBytes();
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) sample.readStatus(status.readAll());
    return sample;
}

QString MemorySample::describe() const
{
    // Each arg call fills the lowest marker left, so the calls must keep the order of the numbers.
    return QStringLiteral("rss %1 hwm %2 anon %3 file %4 heap %5/%6/%7 large %8+%9")
        .arg(megabytes(resident))
        .arg(megabytes(highMark))
        .arg(megabytes(anonymous))
        .arg(megabytes(fileBacked))
        .arg(megabytes(heapInUse))
        .arg(megabytes(heapActive))
        .arg(megabytes(heapResident))
        .arg(megabytes(largeInUse))
        .arg(megabytes(largeWarm));
}

}  // namespace quorlen
