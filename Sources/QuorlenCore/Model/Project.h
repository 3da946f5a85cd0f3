#pragma once

#include "Text/JsonValue.h"
#include "Text/RawValue.h"

#include <QHashFunctions>
#include <QString>
#include <QStringList>

#include <expected>
#include <optional>
#include <set>

namespace quorlen {

// One folder treated as a project: a repository, a note vault, a static site or a folder the
// user promoted. Pure data; detection, naming and git facts live elsewhere.
struct Project {
    // Why a folder is a project; stored by its raw value, the case name.
    enum class Signal { git, hugo, promoted, vault, site };

    QString name;              // the name shown (the folder's name unless the user gave another)
    QString folderName;        // the name of the project's folder
    QStringList earlierNames;  // earlier names, in the order the caller gave them
    QString path;              // the folder's path, as the detecting code gives it
    // Why the folder is a project ("signals" in the JSON form; `signals` is a Qt keyword).
    std::set<Signal> signalSet;

    Project() = default;
    // A missing folder name means the folder is named like the project.
    Project(QString name, QString path, std::set<Signal> signalSet,
            std::optional<QString> folderName = std::nullopt, QStringList earlierNames = {});

    bool isPromoted() const { return signalSet.contains(Signal::promoted); }
    bool isHugoSite() const { return signalSet.contains(Signal::hugo); }
    // Exactly a vault: a vault that is also a repository, a site or promoted is not.
    bool isVaultOnly() const;
    bool isRenamed() const { return name != folderName; }

    // The form project tags are matched in: lower-cased, runs of anything but letters,
    // numbers and "/" collapsed to one "-", none at either end.
    static QString slug(QStringView text);
    QString tagSlug() const { return slug(name); }
    std::set<QString> tagSlugs() const;
    std::set<QString> earlierSlugs() const;
    // The name, the folder name and the earlier names, keeping the first of names that are
    // equal when lower-cased.
    QStringList allNames() const;

    JsonValue toJson() const;
    static std::expected<Project, QString> fromJson(const JsonValue& json);

    // All five fields; strings under canonical equivalence, signals as a set.
    bool operator==(const Project& other) const;
};

QString toRaw(Project::Signal signal);
template <>
std::optional<Project::Signal> fromRaw<Project::Signal>(QStringView raw);
template <>
std::span<const Project::Signal> allCases<Project::Signal>();

size_t qHash(const Project& project, size_t seed = 0);

}  // namespace quorlen
