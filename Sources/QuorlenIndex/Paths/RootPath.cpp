#include "Paths/RootPath.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace quorlen {

namespace {

bool isSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// Code-point order: UTF-16 order differs from it above U+FFFF, so compare scalars.
std::strong_ordering compareScalars(const QString& a, const QString& b)
{
    const auto ua = a.toUcs4();
    const auto ub = b.toUcs4();
    return std::lexicographical_compare_three_way(ua.begin(), ua.end(), ub.begin(), ub.end());
}

// The same order read off the UTF-16 units where they decide it alike: at the first
// difference, or where one text ends, no surrogate is involved. Paths are compared in sorts
// and searches, and converting them on every comparison cost more than everything else.
std::strong_ordering compareCodePoints(const QString& a, const QString& b)
{
    const char16_t* x = QStringView(a).utf16();
    const char16_t* y = QStringView(b).utf16();
    const qsizetype n = std::min(a.size(), b.size());
    // Paths of one folder share long beginnings, and the folders' ids are equal: the units are
    // compared four at a time up to the first word that differs.
    qsizetype at = 0;
    for (; at + 4 <= n; at += 4) {
        std::uint64_t left;
        std::uint64_t right;
        std::memcpy(&left, x + at, sizeof left);
        std::memcpy(&right, y + at, sizeof right);
        if (left != right) break;
    }
    while (at < n && x[at] == y[at]) ++at;
    if (at < n) {
        if (isSurrogate(x[at]) || isSurrogate(y[at])) return compareScalars(a, b);
        return x[at] <=> y[at];
    }
    if (a.size() == b.size()) return std::strong_ordering::equal;
    // One text ends: a surrogate on either side of the end may pair up or stand alone.
    const char16_t* longer = a.size() > b.size() ? x : y;
    if ((n > 0 && isSurrogate(longer[n - 1])) || isSurrogate(longer[n]))
        return compareScalars(a, b);
    return a.size() <=> b.size();
}

}  // namespace

bool RootPath::contains(const RootPath& other) const
{
    if (other.root != root) return false;
    if (path.isEmpty() || other.path == path) return true;
    return other.path.size() > path.size() && other.path.startsWith(path) &&
           other.path.at(path.size()) == QLatin1Char('/');
}

JsonValue RootPath::toJson() const
{
    return JsonValue(
        JsonValue::Object{{QStringLiteral("root"), root}, {QStringLiteral("path"), path}});
}

std::expected<RootPath, QString> RootPath::fromJson(const JsonValue& json)
{
    auto root = json[QStringLiteral("root")].toString();
    auto path = json[QStringLiteral("path")].toString();
    if (!root || !path)
        return std::unexpected(QStringLiteral("A root path needs \"root\" and \"path\" as texts"));
    return RootPath{*root, *path};
}

std::strong_ordering RootPath::operator<=>(const RootPath& other) const
{
    return order(root, path, other.root, other.path);
}

std::strong_ordering RootPath::order(const QString& root, const QString& path,
                                     const QString& otherRoot, const QString& otherPath)
{
    // Copies of one text are equal without a look at their units.
    const auto shared = [](const QString& a, const QString& b) {
        return a.size() == b.size() && a.constData() == b.constData();
    };
    if (!shared(root, otherRoot)) {
        if (auto order = compareCodePoints(root, otherRoot); order != 0) return order;
    }
    if (shared(path, otherPath)) return std::strong_ordering::equal;
    return compareCodePoints(path, otherPath);
}

}  // namespace quorlen
