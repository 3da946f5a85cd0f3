#include "AppProcess.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::x11;

namespace {

void xclip(const QByteArray& bytes, const QString& type = {})
{
    QProcess process;
    QStringList arguments{"-selection", "clipboard"};
    if (!type.isEmpty()) arguments << "-t" << type;
    process.start("xclip", arguments << "-i");
    ASSERT_TRUE(process.waitForStarted(5000));
    process.write(bytes);
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(5000));
}

QJsonObject newestTile(const QJsonObject& status)
{
    return status["copyTiles"].toArray().first().toObject();
}

// The open tile's control of that name as the app reports it; none while it is not shown.
std::optional<QJsonObject> control(const QJsonObject& status, const QString& name)
{
    for (const QJsonValue& tile : status["copyTiles"].toArray())
        for (const QJsonValue& shown : tile.toObject()["controls"].toArray())
            if (shown.toObject()["name"].toString() == name) return shown.toObject();
    return std::nullopt;
}

void clickAt(const QJsonArray& at)
{
    shell::xdotool({"mousemove", "--sync", QString::number(at[0].toInt()),
                    QString::number(at[1].toInt()), "click", "1"});
}

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The real app over a Hugo site whose posts are folder posts but for the draft trip.md, and
// the project "ship" with its TODO.md.
class CopyFormsX11 : public AppProcess {
protected:
    void SetUp() override
    {
        AppProcess::SetUp();
        if (HasFatalFailure()) return;
        if (QStandardPaths::findExecutable("xclip").isEmpty())
            GTEST_SKIP() << "xclip is not installed";
        posts = work + "/field/content/posts";
        for (const QString& folder : {posts + "/moss", posts + "/ferns"})
            ASSERT_TRUE(QDir().mkpath(folder));
        put(work + "/field/hugo.toml",
            "title = \"Field Notes\"\nbaseURL = \"https://field.example/\"\n");
        put(posts + "/moss/index.md",
            "---\ntitle: Moss\ndate: 2024-05-02\n---\n![Moss](moss.png)\n");
        put(posts + "/ferns/index.md",
            "---\ntitle: Ferns\ndate: 2023-03-01\n---\n![Ferns](ferns.png)\n");
        put(posts + "/trip.md", trip);
    }

    // The Clipboard tab of the running app, showing every copy.
    void openClipboard()
    {
        ASSERT_TRUE(becomes([](const QJsonObject& s) { return s["visible"].toBool(); }));
        shell::xdotool(
            {"search", "--onlyvisible", "--name", "^Quorlen$", "windowactivate", "--sync"});
        shell::xdotool({"key", "--clearmodifiers", "ctrl+4"});
        ASSERT_TRUE(becomes([](const QJsonObject& s) { return s["tab"] == "clipboard"; }));
    }

    // Copies the bytes and opens the new copy's tile until it shows the control.
    void copyAndOpen(const QByteArray& bytes, const QString& type, const QString& shows)
    {
        const int copies = status()["copies"].toInt();
        xclip(bytes, type);
        ASSERT_TRUE(becomes([&](const QJsonObject& s) { return s["copies"].toInt() > copies; }))
            << QJsonDocument(status()).toJson().toStdString();
        if (!newestTile(status())["open"].toBool()) clickAt(newestTile(status())["at"].toArray());
        ASSERT_TRUE(becomes([&](const QJsonObject& s) { return control(s, shows).has_value(); }))
            << QJsonDocument(status()).toJson().toStdString();
    }

    // Clicks the open tile's control once it shows.
    void click(const QString& name)
    {
        ASSERT_TRUE(becomes([&](const QJsonObject& s) { return control(s, name).has_value(); }))
            << name.toStdString() << QJsonDocument(status()).toJson().toStdString();
        clickAt((*control(status(), name))["at"].toArray());
    }

    static void shoot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("QUORLEN_SHOTS");
        if (folder.isEmpty()) return;
        QTest::qWait(800);  // the tile's fade ends
        QProcess::execute("import", {"-window", "root", folder + "/" + name + ".png"});
    }

    const QByteArray trip = "---\ntitle: Trip to the lakes\ndraft: true\n---\nThe lakes.\n";
    QString posts;
};

QByteArray picture()
{
    QImage image(240, 160, QImage::Format_RGB32);
    image.fill(QColor(0x6a, 0x8f, 0x7a));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

}  // namespace

// A copied image goes into the draft as a folder post: "Save to Post…", "Folder post" (on) and
// "Save to Post" write trip/index.md and trip/trip-1.png and copy the Markdown; one Ctrl+Z puts
// trip.md back and removes both. Then "Add as Item" on a two-line text copy writes the task at
// the top of TODO.md.
TEST_F(CopyFormsX11, anImageGoesIntoAFolderPostAndBackAndATextBecomesATask)
{
    launchReady();
    openClipboard();
    copyAndOpen(picture(), "image/png", QStringLiteral("Save to Post\u2026"));
    click(QStringLiteral("Save to Post\u2026"));
    ASSERT_TRUE(becomes([](const QJsonObject& s) { return control(s, "Folder post").has_value(); }))
        << QJsonDocument(status()).toJson().toStdString();
    EXPECT_TRUE((*control(status(), "Folder post"))["checked"].toBool());
    shoot("save-to-post-folder-note");
    click("Save to Post");

    const QString bundle = posts + "/trip/index.md";
    const QString image = posts + "/trip/trip-1.png";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return QFileInfo::exists(bundle) && QFileInfo::exists(image); }, patience));
    EXPECT_EQ(read(bundle), trip);
    EXPECT_FALSE(QFileInfo::exists(posts + "/trip.md"));
    EXPECT_FALSE(QImage(image).isNull());
    QString pasted;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            pasted = shell::run("xclip", {"-selection", "clipboard", "-o"});
            return pasted == "![](trip-1.png)";
        },
        patience))
        << pasted.toStdString();
    // The form closed; the details are back.
    EXPECT_TRUE(becomes([](const QJsonObject& s) { return !control(s, "Folder post"); }));

    shell::xdotool({"key", "--clearmodifiers", "ctrl+z"});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return QFileInfo::exists(posts + "/trip.md") && !QFileInfo::exists(bundle) &&
                   !QFileInfo::exists(image);
        },
        patience));
    EXPECT_EQ(read(posts + "/trip.md"), trip);

    copyAndOpen("first\nsecond\n", QString(), "Add as Item");
    click("Add as Item");
    click("Add Task");
    const QByteArray added =
        "# Ship\n\n- [ ] first second #todo\n- [ ] ship #p0\n- [ ] write the notes\n";
    EXPECT_TRUE(QTest::qWaitFor([&] { return read(work + "/ship/TODO.md") == added; }, patience))
        << read(work + "/ship/TODO.md").toStdString();
    EXPECT_TRUE(
        becomes([](const QJsonObject& s) { return control(s, "Add as Item").has_value(); }));
}

// The save-to-post form with one draft, its menu of two drafts and its folder-post note, the
// capture form, and the save form with the saved card it fills, in the light and dark
// appearance, for a person to look at; only with QUORLEN_SHOTS naming a folder.
TEST_F(CopyFormsX11, screenshotsOfTheForms)
{
    if (qEnvironmentVariableIsEmpty("QUORLEN_SHOTS")) GTEST_SKIP() << "QUORLEN_SHOTS is not set";
    for (const QString look : {"light", "dark"}) {
        QDir().mkpath(home + "/.config/Quorlen/Quorlen");
        put(home + "/.config/Quorlen/Quorlen/settings.json",
            "{\"appearance\": \"" + look.toUtf8() + "\"}");
        QFile::remove(posts + "/lakes.md");
        QFile::remove(work + "/ship/REFERENCE.md");
        QProcess& app = launchReady();
        openClipboard();
        copyAndOpen(picture(), "image/png", QStringLiteral("Save to Post\u2026"));
        click(QStringLiteral("Save to Post\u2026"));
        ASSERT_TRUE(
            becomes([](const QJsonObject& s) { return control(s, "Folder post").has_value(); }));
        shoot("post-one-draft-" + look);

        // A second draft: the form opened again offers the menu of both.
        put(posts + "/lakes.md", "---\ntitle: Lakes\ndraft: true\n---\nLakes.\n");
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (control(status(), "Lakes")) return true;
                if (control(status(), "Cancel")) click("Cancel");
                click(QStringLiteral("Save to Post\u2026"));
                return becomes(
                           [](const QJsonObject& s) { return control(s, "Cancel").has_value(); }) &&
                       control(status(), "Lakes").has_value();
            },
            patience));
        click("Lakes");
        ASSERT_TRUE(becomes([](const QJsonObject& s) { return !s["menu"].toArray().isEmpty(); }))
            << QJsonDocument(status()).toJson().toStdString();
        shoot("post-menu-" + look);
        shell::xdotool({"key", "Down", "Down", "Return"});
        ASSERT_TRUE(
            becomes([](const QJsonObject& s) { return control(s, "Folder post").has_value(); }));
        shoot("post-folder-note-" + look);
        click("Cancel");

        copyAndOpen("Buy more film\nfor the lakes trip " + look.toUtf8() + "\n", QString(),
                    "Add as Item");
        click("Add as Item");
        ASSERT_TRUE(
            becomes([](const QJsonObject& s) { return control(s, "Add Task").has_value(); }));
        shoot("capture-form-" + look);
        click("Cancel");
        click("Save as Reference");
        ASSERT_TRUE(becomes([](const QJsonObject& s) { return control(s, "Cancel").has_value(); }));
        shoot("save-form-" + look);
        shell::xdotool({"key", "Return"});
        ASSERT_TRUE(
            becomes([](const QJsonObject& s) { return control(s, "Add as Item").has_value(); }));
        const QJsonArray saved = status()["targets"].toObject()["Saved"].toArray();
        ASSERT_EQ(saved.size(), 2) << QJsonDocument(status()).toJson().toStdString();
        clickAt(saved);
        ASSERT_TRUE(
            becomes([](const QJsonObject& s) { return s["copyTiles"].toArray().isEmpty(); }));
        shoot("saved-card-" + look);
        app.terminate();
        ASSERT_TRUE(app.waitForFinished(patience));
    }
}
