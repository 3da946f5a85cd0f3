/*
 * Maps each site system to its stored name, its display name, its phrase with an article and the
 * reader flavour it uses. `fromRaw` reverses `toRaw` by trying each entry of `kSystems`, so the
 * two cannot disagree on a spelling. The functions keep no state.
 */
#include "Sites/SiteSystem.h"

#include <array>

namespace quorlen {

namespace {

// A new enum case must be added here as well: one that is missing can be written by `toRaw` but
// not read back by `fromRaw`.
constexpr std::array<SiteSystem, 6> kSystems{SiteSystem::hugo,     SiteSystem::markdown,
                                             SiteSystem::jekyll,   SiteSystem::hexo,
                                             SiteSystem::eleventy, SiteSystem::astro};

}  // namespace

QString toRaw(SiteSystem system)
{
    // These strings are the stored form, so changing one makes values saved earlier unreadable.
    // The last case breaks out to the final return, which gives the function a result on every
    // path.
    switch (system) {
        case SiteSystem::hugo:
            return QStringLiteral("hugo");
        case SiteSystem::markdown:
            return QStringLiteral("markdown");
        case SiteSystem::jekyll:
            return QStringLiteral("jekyll");
        case SiteSystem::hexo:
            return QStringLiteral("hexo");
        case SiteSystem::eleventy:
            return QStringLiteral("eleventy");
        case SiteSystem::astro:
            break;
    }
    return QStringLiteral("astro");
}

template <>
std::optional<SiteSystem> fromRaw<SiteSystem>(QStringView raw)
{
    // The match is exact, case included: "hugo" is found, "Hugo" gives none.
    for (SiteSystem system : kSystems)
        if (raw == toRaw(system)) return system;
    return std::nullopt;
}

template <>
std::span<const SiteSystem> allCases<SiteSystem>()
{
    return kSystems;
}

QString title(SiteSystem system)
{
    switch (system) {
        case SiteSystem::hugo:
            return QStringLiteral("Hugo");
        case SiteSystem::markdown:
            return QStringLiteral("Markdown");
        case SiteSystem::jekyll:
            return QStringLiteral("Jekyll");
        case SiteSystem::hexo:
            return QStringLiteral("Hexo");
        case SiteSystem::eleventy:
            return QStringLiteral("Eleventy");
        case SiteSystem::astro:
            break;
    }
    return QStringLiteral("Astro");
}

QString kindPhrase(SiteSystem system)
{
    switch (system) {
        case SiteSystem::markdown:
            return QStringLiteral("a blog");
        case SiteSystem::eleventy:
            return QStringLiteral("an Eleventy site");
        case SiteSystem::astro:
            return QStringLiteral("an Astro site");
        // The names that take "a" share the phrase built below, as in "a Jekyll site"; the two
        // that start with a vowel are written out above.
        case SiteSystem::hugo:
        case SiteSystem::jekyll:
        case SiteSystem::hexo:
            break;
    }
    return QStringLiteral("a ") + title(system) + QStringLiteral(" site");
}

bool builds(SiteSystem system)
{
    return system != SiteSystem::markdown;
}

std::optional<StaticBlog::Kind> staticKind(SiteSystem system)
{
    if (system == SiteSystem::jekyll) return StaticBlog::Kind::jekyll;
    if (system == SiteSystem::hexo) return StaticBlog::Kind::hexo;
    return std::nullopt;
}

}  // namespace quorlen
