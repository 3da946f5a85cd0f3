/*
 * Implements the project record: slugs for tag matching, the list of distinct names, the JSON
 * form, equality and hashing. The tag methods pass names through slug, while allNames compares
 * lower-cased, normalised names but returns them as given. toJson and fromJson share five keys,
 * and signals pass through toRaw and fromRaw on the way. Equality and qHash both treat canonically
 * equivalent strings as one, so a change to either must be matched in the other.
 */
#include "Project.h"

#include "Text/Unicode.h"

#include <QSet>

namespace quorlen {

namespace {

bool sameText(const QString& a, const QString& b)
{
    // The plain comparison comes first, so identical strings skip the cost of normalising;
    // otherwise a composed "é" equals an "e" followed by a combining accent.
    return a == b || Unicode::nfc(a) == Unicode::nfc(b);
}

bool isSlugCharacter(QStringView character)
{
    if (character == u"/") return true;
    // Only the first scalar of the character is judged, so a letter followed by combining marks is
    // kept whole.
    const char32_t first = Unicode::scalarAt(character, 0).value;
    return Unicode::isAlphabetic(first) || Unicode::hasNumericType(first);
}

}  // namespace

QString toRaw(Project::Signal signal)
{
    using Signal = Project::Signal;
    switch (signal) {
        case Signal::git:
            return QStringLiteral("git");
        case Signal::hugo:
            return QStringLiteral("hugo");
        case Signal::promoted:
            return QStringLiteral("promoted");
        case Signal::vault:
            return QStringLiteral("vault");
        case Signal::site:
            return QStringLiteral("site");
    }
    return {};
}

template <>
std::span<const Project::Signal> allCases<Project::Signal>()
{
    using Signal = Project::Signal;
    // fromRaw searches this list, so a signal missing here could be written by toJson but would be
    // refused by fromJson.
    static constexpr Signal cases[] = {Signal::git, Signal::hugo, Signal::promoted, Signal::vault,
                                       Signal::site};
    return cases;
}

template <>
std::optional<Project::Signal> fromRaw<Project::Signal>(QStringView raw)
{
    for (Project::Signal signal : allCases<Project::Signal>()) {
        if (raw == toRaw(signal)) return signal;
    }
    return std::nullopt;
}

// The parameter `name` is copied, not moved, because it also serves as the fallback for the folder
// name.
Project::Project(QString name, QString path, std::set<Signal> signalSet,
                 std::optional<QString> folderName, QStringList earlierNames)
    : name(name),
      folderName(folderName.value_or(name)),
      earlierNames(std::move(earlierNames)),
      path(std::move(path)),
      signalSet(std::move(signalSet))
{
}

bool Project::isVaultOnly() const
{
    // The size check is what excludes a vault with further signals; together the two tests mean
    // the set is exactly {vault}.
    return signalSet.size() == 1 && signalSet.contains(Signal::vault);
}

QString Project::slug(QStringView text)
{
    const QString lower = Unicode::lowercased(text);
    QString out;
    out.reserve(lower.size());
    // A separator is only remembered here and written when the next kept character arrives. So
    // "Hello,  World!" becomes "hello-world": the comma and spaces give one "-", and the "!"
    // leaves a pending separator that is dropped at the end. Leading separators vanish because
    // `out` is still empty, and text with no kept character gives an empty slug.
    bool separatorPending = false;
    for (const Unicode::Grapheme& g : Unicode::graphemes(lower)) {
        const QStringView character = QStringView(lower).mid(g.start, g.length);
        if (!isSlugCharacter(character)) {
            separatorPending = true;
            continue;
        }
        if (separatorPending && !out.isEmpty()) out += u'-';
        separatorPending = false;
        out += character;
    }
    return out;
}

std::set<QString> Project::tagSlugs() const
{
    // A set, so a project that was not renamed gives one slug instead of two.
    return {slug(name), slug(folderName)};
}

std::set<QString> Project::earlierSlugs() const
{
    std::set<QString> slugs;
    for (const QString& earlier : earlierNames) slugs.insert(slug(earlier));
    return slugs;
}

QStringList Project::allNames() const
{
    QStringList names;
    QSet<QString> seen;
    // Takes a name unless an equal one was taken before; since the current name goes first, its
    // spelling wins over the folder name and earlier names.
    const auto take = [&](const QString& candidate) {
        // Canonically equivalent spellings count as one name.
        const QString key = Unicode::nfc(Unicode::lowercased(candidate));
        if (seen.contains(key)) return;
        seen.insert(key);
        names.append(candidate);
    };
    take(name);
    take(folderName);
    for (const QString& earlier : earlierNames) take(earlier);
    return names;
}

JsonValue Project::toJson() const
{
    JsonValue::Array earlier;
    for (const QString& n : earlierNames) earlier.emplace_back(n);
    JsonValue::Array signalArray;
    // The set iterates in enumerator order, so equal sets are written as the same array whatever
    // order they were filled in.
    for (Signal signal : signalSet) signalArray.emplace_back(toRaw(signal));
    return JsonValue::Object{
        {QStringLiteral("name"), name},
        {QStringLiteral("folderName"), folderName},
        {QStringLiteral("earlierNames"), std::move(earlier)},
        {QStringLiteral("path"), path},
        {QStringLiteral("signals"), std::move(signalArray)},
    };
}

// Reads what toJson writes, requiring all five keys with the right types; other keys are ignored.
// The first problem met ends the reading with its message, so no partly filled project is
// returned. Empty strings are accepted.
std::expected<Project, QString> Project::fromJson(const JsonValue& json)
{
    if (!json.isObject()) return std::unexpected(QStringLiteral("A project must be an object."));
    const auto string = [&](const char* key) -> std::expected<QString, QString> {
        const QString k = QString::fromLatin1(key);
        if (!json.contains(k)) return std::unexpected(QStringLiteral("Missing key \"%1\".").arg(k));
        if (auto s = json[k].toString()) return *s;
        return std::unexpected(QStringLiteral("\"%1\" must be a string.").arg(k));
    };
    const auto array = [&](const char* key) -> std::expected<const JsonValue::Array*, QString> {
        const QString k = QString::fromLatin1(key);
        if (!json.contains(k)) return std::unexpected(QStringLiteral("Missing key \"%1\".").arg(k));
        if (const JsonValue::Array* a = json[k].array()) return a;
        return std::unexpected(QStringLiteral("\"%1\" must be an array.").arg(k));
    };

    Project project;
    const auto name = string("name");
    if (!name) return std::unexpected(name.error());
    const auto folderName = string("folderName");
    if (!folderName) return std::unexpected(folderName.error());
    const auto path = string("path");
    if (!path) return std::unexpected(path.error());
    const auto earlier = array("earlierNames");
    if (!earlier) return std::unexpected(earlier.error());
    const auto signalArray = array("signals");
    if (!signalArray) return std::unexpected(signalArray.error());

    project.name = *name;
    project.folderName = *folderName;
    project.path = *path;
    for (const JsonValue& item : **earlier) {
        const auto s = item.toString();
        if (!s) return std::unexpected(QStringLiteral("\"earlierNames\" must hold strings."));
        project.earlierNames.append(*s);
    }
    for (const JsonValue& item : **signalArray) {
        const auto s = item.toString();
        // A non-string entry and an unknown name both end up as nullopt here and share one error.
        const auto signal = s ? fromRaw<Signal>(*s) : std::nullopt;
        if (!signal) return std::unexpected(QStringLiteral("\"signals\" holds an unknown signal."));
        // Duplicate signals in the array collapse into one.
        project.signalSet.insert(*signal);
    }
    return project;
}

bool Project::operator==(const Project& other) const
{
    // Comparing the sizes first also keeps the index loop below within both lists; earlier names
    // must match in order.
    if (signalSet != other.signalSet || earlierNames.size() != other.earlierNames.size())
        return false;
    if (!sameText(name, other.name) || !sameText(folderName, other.folderName) ||
        !sameText(path, other.path))
        return false;
    for (qsizetype i = 0; i < earlierNames.size(); ++i) {
        if (!sameText(earlierNames[i], other.earlierNames[i])) return false;
    }
    return true;
}

// Strings are hashed in NFC form because operator== ignores the difference between equivalent
// spellings, and equal projects must give equal hashes.
size_t qHash(const Project& project, size_t seed)
{
    const auto combine = [](size_t h, const auto& value) {
        // Mixes in the running hash, so the result depends on the order of the fields and of the
        // earlier names.
        return h ^ (::qHash(value) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
    };
    seed = combine(seed, Unicode::nfc(project.name));
    seed = combine(seed, Unicode::nfc(project.folderName));
    seed = combine(seed, static_cast<qint64>(project.earlierNames.size()));
    for (const QString& earlier : project.earlierNames) seed = combine(seed, Unicode::nfc(earlier));
    seed = combine(seed, Unicode::nfc(project.path));
    // A bit per signal: the same members give the same hash in any order.
    unsigned bits = 0;
    // For example, {git, vault} sets bits 0 and 3, giving 9. The shift needs enumerator values
    // below the bit width of unsigned.
    for (Project::Signal signal : project.signalSet) bits |= 1u << static_cast<unsigned>(signal);
    return combine(seed, bits);
}

}  // namespace quorlen
