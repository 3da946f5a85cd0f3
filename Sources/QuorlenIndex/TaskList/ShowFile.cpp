#include "TaskList/ShowFile.h"

#include "Model/WellKnownFile.h"

#include <array>

namespace quorlen {

namespace {

constexpr std::array kAllKinds = {ShowFile::plan, ShowFile::tests, ShowFile::bugs};

}  // namespace

QString toRaw(ShowFile kind)
{
    switch (kind) {
        case ShowFile::plan:
            return QStringLiteral("plan");
        case ShowFile::tests:
            return QStringLiteral("tests");
        case ShowFile::bugs:
            return QStringLiteral("bugs");
    }
    return {};
}

template <>
std::optional<ShowFile> fromRaw<ShowFile>(QStringView raw)
{
    for (const ShowFile kind : kAllKinds) {
        if (raw == toRaw(kind)) return kind;
    }
    return std::nullopt;
}

template <>
std::span<const ShowFile> allCases<ShowFile>()
{
    return kAllKinds;
}

QString title(ShowFile kind)
{
    switch (kind) {
        case ShowFile::plan:
            return QStringLiteral("Plan");
        case ShowFile::tests:
            return QStringLiteral("Tests");
        case ShowFile::bugs:
            return QStringLiteral("Bugs");
    }
    return {};
}

const QStringList& names(ShowFile kind)
{
    switch (kind) {
        case ShowFile::plan:
            return names(WellKnownFile::plan);
        case ShowFile::tests:
            return names(WellKnownFile::tests);
        case ShowFile::bugs:
            return names(WellKnownFile::bugs);
    }
    return names(WellKnownFile::plan);
}

bool matches(ShowFile kind, QStringView path)
{
    // The same rule that makes a file a plan, a tests or a bugs file: a "plan.md" that is read
    // as a plan is kept by the plan filter too.
    return isNamed(path, names(kind));
}

}  // namespace quorlen
