/*
 * Writes a block of failed tests as JSON and reads it back, where the first missing or mistyped
 * part ends the reading with a message instead of a partial block.
 */
#include "TaskList/FailedTests.h"

namespace quorlen {

JsonValue FailedTests::toJson() const
{
    JsonValue::Array names;
    names.reserve(size_t(tests.size()));
    for (const QString& test : tests) names.emplace_back(test);
    return JsonValue::Object{{QStringLiteral("file"), file.toJson()},
                             {QStringLiteral("tests"), std::move(names)}};
}

std::expected<FailedTests, QString> FailedTests::fromJson(const JsonValue& json)
{
    if (!json.isObject()) return std::unexpected(QStringLiteral("Failed tests are not an object"));
    // Checked before the path is read, so that a missing file gets its own message rather than the
    // path reader's.
    if (!json.contains(QStringLiteral("file")))
        return std::unexpected(QStringLiteral("Failed tests have no file"));
    auto file = RootPath::fromJson(json[QStringLiteral("file")]);
    if (!file) return std::unexpected(file.error());
    const JsonValue::Array* names = json[QStringLiteral("tests")].array();
    // An empty list passes and gives a block without tests.
    if (!names) return std::unexpected(QStringLiteral("Failed tests have no list of tests"));
    FailedTests result{*file, {}};
    for (const JsonValue& name : *names) {
        const std::optional<QString> text = name.toString();
        if (!text) return std::unexpected(QStringLiteral("A failed test is not a text"));
        result.tests.append(*text);
    }
    return result;
}

}  // namespace quorlen
