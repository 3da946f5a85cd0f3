#include "Model/JsonSettingsFormat.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// A long text with what JSON escapes, characters beyond ASCII and pairs of surrogates, one of
// them across every boundary a writer in pieces might cut at.
QString longText()
{
    QString text;
    const QString some = QStringLiteral("{\"key\":\"a\\\\b\",\tline\nnext\u00e9\u20ac\x01 ");
    while (text.size() < 200'000) {
        text += some;
        text += QString::fromUcs4(U"\U0001F600", 1);
    }
    for (qsizetype at = 1; at < 8; ++at)
        text.insert(at * 16 * 1024 - 1, QString::fromUcs4(U"\U0001F4A9", 1));
    return text;
}

struct Case {
    const char* name;
    QVariantMap values;
};

class WrittenSettings : public testing::TestWithParam<Case> {};

// The file is the indented text of the whole object, whatever the values, and reads back as
// written: a record of megabytes kept as text is saved without the file made whole in memory
// first, and nothing about the file changes for it.
TEST_P(WrittenSettings, AreTheWholeObjectsIndentedText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("settings.json");
    {
        QSettings settings(path, JsonSettingsFormat::format());
        for (auto it = GetParam().values.begin(); it != GetParam().values.end(); ++it)
            settings.setValue(it.key(), it.value());
        // A key saved and then removed leaves nothing, an empty object included.
        settings.setValue("gone", 1);
        settings.sync();
        settings.remove("gone");
        settings.sync();
        ASSERT_EQ(settings.status(), QSettings::NoError);
    }
    QJsonObject whole;
    for (auto it = GetParam().values.begin(); it != GetParam().values.end(); ++it)
        whole.insert(it.key(), QJsonValue::fromVariant(it.value()));
    const QByteArray expected = QJsonDocument(whole).toJson(QJsonDocument::Indented);
    EXPECT_EQ(fileBytes(path), expected);

    QSettings read(path, JsonSettingsFormat::format());
    for (auto it = GetParam().values.begin(); it != GetParam().values.end(); ++it)
        EXPECT_EQ(QJsonValue::fromVariant(read.value(it.key())),
                  QJsonValue::fromVariant(it.value()))
            << it.key().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    JsonSettingsFormat, WrittenSettings,
    testing::Values(Case{"Nothing", {}}, Case{"OneString", {{"appearance", "dark"}}},
                    Case{"EveryKind",
                         {{"a.flag", true},
                          {"b.count", 30},
                          {"c.ratio", 0.5},
                          {"d.list", QStringList{"one", "two \"quoted\""}},
                          {"e.map", QVariantMap{{"x", QVariantMap{{"y", false}}},
                                                {"z", QVariantList{1, "t"}}}},
                          {"f.empty", QString()},
                          {"g.text", "tab\tquote\" back\\ ctl\x02 \u00fc\u4e2d"}}},
                    Case{"ALongRecord", {{"a", 1}, {"focusPrompts", longText()}, {"z", "last"}}}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
