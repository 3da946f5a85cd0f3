#pragma once

#include "Parsers/FrontMatter.h"
#include "Text/RawValue.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTimeZone>

#include <optional>
#include <vector>

namespace quorlen {

// Where a new Hugo post goes and what is written for it: its section and path, the archetypes
// to try, the front-matter format, the draft written without Hugo, the title put into what
// `hugo new` wrote, and a one-line summary of a site's layout rule. Paths are relative to the
// content folder (archetypes to the site folder) and use "/".
namespace HugoNewPost {

// One content section: its folder ("" for the top level) and whether more than half of its
// posts are bundles (an index file in a folder of its own).
struct Section {
    QString path;
    bool bundles = false;
    bool operator==(const Section&) const = default;
};

// Where new posts go; stored by raw value, the case name.
enum class Layout { matchSection, folders, singleFiles };

// What an archetype contributes: its front-matter lines that the draft does not write itself,
// and its body.
struct Kept {
    QStringList fields;
    QStringList body;
    bool operator==(const Kept&) const = default;
};

std::vector<Section> sections(const QStringList& posts);
QString sectionPath(QStringView post);
QString summary(const std::vector<Section>& sections, Layout layout);
// Letters and digits of the title, folded and lower-cased, runs of anything else one "-".
QString slug(QStringView title);
QString path(QStringView section, QStringView slug, bool bundle);
QStringList archetypeCandidates(QStringView section);
FrontMatter::Format format(const std::optional<QString>& archetype,
                           const std::optional<QString>& post);
QString draft(QStringView title, const QDateTime& date, const QTimeZone& timeZone,
              FrontMatter::Format format, const std::optional<QString>& archetype);
QString adjusted(QStringView text, QStringView title);
Kept kept(QStringView archetype);

}  // namespace HugoNewPost

QString toRaw(HugoNewPost::Layout layout);
template <>
std::optional<HugoNewPost::Layout> fromRaw<HugoNewPost::Layout>(QStringView raw);
template <>
std::span<const HugoNewPost::Layout> allCases<HugoNewPost::Layout>();

inline size_t qHash(HugoNewPost::Layout layout, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(layout), seed);
}

}  // namespace quorlen
