#pragma once

#include "Sites/StaticBlog.h"
#include "Text/RawValue.h"

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace quorlen {

// The tool that builds a site; stored by raw value, the case name.
enum class SiteSystem { hugo, markdown, jekyll, hexo, eleventy, astro };

QString toRaw(SiteSystem system);
template <>
std::optional<SiteSystem> fromRaw<SiteSystem>(QStringView raw);
template <>
std::span<const SiteSystem> allCases<SiteSystem>();

// The system's display name ("Hugo", "Markdown", ...).
QString title(SiteSystem system);
// What kind of site a folder is, with its article ("a Hugo site", "a blog", ...).
QString kindPhrase(SiteSystem system);
// Whether a site tool builds the site into an output folder (not for plain Markdown blogs).
bool builds(SiteSystem system);
// The flavour the shared Jekyll and Hexo readers take.
std::optional<StaticBlog::Kind> staticKind(SiteSystem system);

inline size_t qHash(SiteSystem system, size_t seed = 0)
{
    return qHash(toRaw(system), seed);
}

}  // namespace quorlen
