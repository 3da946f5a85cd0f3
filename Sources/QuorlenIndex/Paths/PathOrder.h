#pragma once

#include <QString>
#include <QStringView>

namespace quorlen {

// Paths are ordered by Unicode code points. UTF-16 order agrees with that except where a
// surrogate meets a unit from U+E000 up, so only that case is fixed up.
namespace PathOrder {

inline bool less(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x == y) continue;
        if (x >= 0xD800 && y >= 0xD800) {
            x = x < 0xE000 ? char16_t(x + 0x2000) : char16_t(x - 0x800);
            y = y < 0xE000 ? char16_t(y + 0x2000) : char16_t(y - 0x800);
        }
        return x < y;
    }
    return a.size() < b.size();
}

// Whether `path` is `folder` or lies under it; every path lies under the empty folder.
inline bool inside(QStringView path, QStringView folder)
{
    if (folder.isEmpty() || path == folder) return true;
    return path.size() > folder.size() && path.startsWith(folder) && path[folder.size()] == u'/';
}

// The path without its last component; empty for a path with none.
inline QStringView parent(QStringView path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QStringView() : path.first(slash);
}

// The last "/"-component of a path (the whole path when it has none).
inline QStringView lastComponent(QStringView path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? path : path.sliced(slash + 1);
}

}  // namespace PathOrder
}  // namespace quorlen
