/*
 * Tests containment, orders, and converts to and from JSON a path paired with its root.
 */
#include "Store/RootPath.h"

namespace quorlen {

namespace {

// Code-point order: UTF-16 order differs from it above U+FFFF, so compare scalars.
std::strong_ordering compareCodePoints(const QString& a, const QString& b)
{
    // U+FFFF sorts before U+10000 here; by UTF-16 units the latter would come first, as it starts
    // with 0xD800.
    const auto ua = a.toUcs4();
    const auto ub = b.toUcs4();
    return std::lexicographical_compare_three_way(ua.begin(), ua.end(), ub.begin(), ub.end());
}

}  // namespace

bool RootPath::contains(const RootPath& other) const
{
    if (other.root != root) return false;
    // An empty path stands for the whole root.
    if (path.isEmpty() || other.path == path) return true;
    // The slash keeps "a/b" from containing "a/bc", while "a/b/c" passes; the size check keeps
    // at() in range.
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
    // The root decides first; paths count only when roots are equal.
    if (auto order = compareCodePoints(root, other.root); order != 0) return order;
    return compareCodePoints(path, other.path);
}

}  // namespace quorlen
