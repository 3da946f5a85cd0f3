/*
 * Turns the kept projects, files, test blocks and p0s flag into task list keys, narrows them to a
 * set of roots, and stores them as JSON. Reading accepts missing members but refuses mistyped
 * ones, stopping at the first error with a message.
 */
#include "TaskList/KeptFocus.h"

namespace quorlen {

namespace {

JsonValue paths(const QSet<RootPath>& set)
{
    JsonValue::Array array;
    array.reserve(size_t(set.size()));
    for (const RootPath& path : set) array.push_back(path.toJson());
    return array;
}

std::expected<QSet<RootPath>, QString> readPaths(const JsonValue& json, const QString& key)
{
    QSet<RootPath> result;
    // A missing member is an empty set, whereas one that is present but not a list is an error
    // naming the key.
    if (!json.contains(key)) return result;
    const JsonValue::Array* array = json[key].array();
    if (!array) return std::unexpected(key + QStringLiteral(" is not a list"));
    for (const JsonValue& entry : *array) {
        auto path = RootPath::fromJson(entry);
        if (!path) return std::unexpected(path.error());
        // Paths listed twice collapse into one entry.
        result.insert(*path);
    }
    return result;
}

}  // namespace

// Projects and files give the same kind of key, a "#focus" text without a heading, so a path kept
// as both yields a single key. A test block's key is made from its file alone, so two blocks of
// one file also share a key and their test texts play no part.
QSet<TaskListKey> KeptFocus::keys() const
{
    QSet<TaskListKey> result;
    for (const RootPath& project : projects)
        result.insert({project, QStringLiteral("#focus"), std::nullopt});
    for (const RootPath& file : files)
        result.insert({file, QStringLiteral("#focus"), std::nullopt});
    for (const FailedTests& block : tests) result.insert(TaskListKey::tests(block.file));
    if (p0s) result.insert(TaskListKey::p0());
    return result;
}

// An empty set of roots drops all projects, files and test blocks.
KeptFocus KeptFocus::within(const QSet<QString>& roots) const
{
    KeptFocus result;
    for (const RootPath& project : projects) {
        if (roots.contains(project.root)) result.projects.insert(project);
    }
    for (const RootPath& file : files) {
        if (roots.contains(file.root)) result.files.insert(file);
    }
    for (const FailedTests& block : tests) {
        if (roots.contains(block.file.root)) result.tests.push_back(block);
    }
    // The flag belongs to no root, so it passes through whatever the roots are.
    result.p0s = p0s;
    return result;
}

JsonValue KeptFocus::toJson() const
{
    JsonValue::Array blocks;
    blocks.reserve(tests.size());
    for (const FailedTests& block : tests) blocks.push_back(block.toJson());
    return JsonValue::Object{{QStringLiteral("projects"), paths(projects)},
                             {QStringLiteral("files"), paths(files)},
                             {QStringLiteral("tests"), std::move(blocks)},
                             {QStringLiteral("p0s"), p0s}};
}

std::expected<KeptFocus, QString> KeptFocus::fromJson(const JsonValue& json)
{
    if (!json.isObject()) return std::unexpected(QStringLiteral("The kept focus is not an object"));
    KeptFocus result;
    auto projects = readPaths(json, QStringLiteral("projects"));
    if (!projects) return std::unexpected(projects.error());
    result.projects = std::move(*projects);
    auto files = readPaths(json, QStringLiteral("files"));
    if (!files) return std::unexpected(files.error());
    result.files = std::move(*files);
    // Unlike the two sets above, blocks keep their stored order and any repeats.
    if (json.contains(QStringLiteral("tests"))) {
        const JsonValue::Array* blocks = json[QStringLiteral("tests")].array();
        if (!blocks) return std::unexpected(QStringLiteral("tests is not a list"));
        for (const JsonValue& entry : *blocks) {
            auto block = FailedTests::fromJson(entry);
            if (!block) return std::unexpected(block.error());
            result.tests.push_back(std::move(*block));
        }
    }
    // When the member is missing, the flag keeps the value a new `KeptFocus` starts with.
    if (json.contains(QStringLiteral("p0s"))) {
        const std::optional<bool> p0s = json[QStringLiteral("p0s")].toBool();
        if (!p0s) return std::unexpected(QStringLiteral("p0s is not true or false"));
        result.p0s = *p0s;
    }
    return result;
}

}  // namespace quorlen
