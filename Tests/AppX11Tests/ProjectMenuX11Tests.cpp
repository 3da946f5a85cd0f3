#include "AppProcess.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::x11;

namespace {

// The real app over a folder holding "Mapper" and "tools/cli" (git folders), with Zed as the
// code editor: its command-line tool (and its installed entry) is a script on the login shell's
// PATH that writes down what it was asked to open, and two folder apps of the user's own.
class ProjectMenuX11 : public AppProcess {
protected:
    void SetUp() override
    {
        placeFolders();
        if (HasFatalFailure()) return;
        bin = dir.filePath("bin");
        for (const QString& folder :
             {home, runtime, bin, work + "/Mapper/.git", work + "/tools/cli/.git"})
            ASSERT_TRUE(QDir().mkpath(folder));
        ::chmod(QFile::encodeName(runtime).constData(), 0700);
        for (const QString project : {"Mapper", "tools/cli"}) {
            put(work + "/" + project + "/.git/HEAD", "ref: refs/heads/main\n");
            put(work + "/" + project + "/TODO.md", "# Tasks\n\n- [ ] draw the map\n");
        }
        script(bin + "/zed", dir.filePath("zed.args"));
        // Whichever profile the login shell reads puts the tools first.
        const QByteArray profile = "PATH='" + bin.toUtf8() + "':$PATH\nexport PATH\n";
        put(home + "/.bash_profile", profile);
        put(home + "/.profile", profile);
        const QString apps = home + "/.local/share/applications";
        ASSERT_TRUE(QDir().mkpath(apps));
        for (const QString name : {"Folder Viewer", "Folder Lister"})
            put(apps + "/" + QString(name).remove(' ').toLower() + ".desktop",
                "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() +
                    "\nExec=true %U\nMimeType=inode/directory;\n");
        // Zed counts as installed through its entry, which starts the same script.
        put(apps + "/dev.zed.Zed.desktop",
            "[Desktop Entry]\nType=Application\nName=Zed\nExec=" + bin.toUtf8() + "/zed %F\n");
        QDir().mkpath(settingsFolder());
        put(settingsFolder() + "/settings.json", R"({"codeEditor": "zed"})");
        seed();
    }

    void script(const QString& path, const QString& record)
    {
        put(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record.toUtf8() + "'\n");
        ::chmod(QFile::encodeName(path).constData(), 0755);
    }

    QString settingsFolder() const { return home + "/.config/Quorlen/Quorlen"; }

    QByteArray text(const QString& path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    bool at(const QString& name, const QString& button)
    {
        const QJsonArray target = status()["targets"].toObject()[name].toArray();
        if (target.isEmpty()) {
            ADD_FAILURE() << "nothing named " << name.toStdString() << " in "
                          << QJsonDocument(status()).toJson().toStdString();
            return false;
        }
        shell::xdotool({"mousemove", "--sync", QString::number(target[0].toInt()),
                        QString::number(target[1].toInt()), "click", button});
        return true;
    }

    // The open menu's entries, once they hold `wanted` (all of them, in any place).
    bool menuHolds(const QStringList& wanted)
    {
        return becomes([&](const QJsonObject& s) {
            const QJsonArray entries = s["menu"].toArray();
            return std::all_of(wanted.begin(), wanted.end(),
                               [&](const QString& entry) { return entries.contains(entry); });
        });
    }

    static void shoot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("QUORLEN_SHOTS");
        if (folder.isEmpty()) return;
        QTest::qWait(800);  // the panel's own motion ends
        QProcess::execute("import", {"-window", "root", folder + "/" + name + ".png"});
    }

    QString bin;
};

}  // namespace

TEST_F(ProjectMenuX11, thePickerFindsMapperAndItsMenuOpensAndListsTheFolderApps)
{
    const QString look = qEnvironmentVariable("QUORLEN_LOOK", "light");
    put(settingsFolder() + "/settings.json",
        R"({"codeEditor": "zed", "appearance": ")" + look.toUtf8() + R"("})");
    QProcess& app = launchReady();
    ASSERT_TRUE(becomes([](const QJsonObject& s) {
        return s["visible"].toBool() && s["targets"].toObject().contains("Project: All today");
    })) << QJsonDocument(status()).toJson().toStdString();

    // "app" lies inside "Mapper": Down from the first line (the one result) and Return.
    ASSERT_TRUE(at("Project: All today", "1"));
    ASSERT_TRUE(becomes([](const QJsonObject& s) {
        return s["targets"].toObject().contains("All projects");
    })) << QJsonDocument(status()).toJson().toStdString();
    shoot("picker-sections-" + look);
    shell::xdotool({"type", "--delay", "50", "app"});
    ASSERT_TRUE(becomes(
        [](const QJsonObject& s) { return !s["targets"].toObject().contains("All projects"); }));
    shoot("picker-search-" + look);
    shell::xdotool({"key", "Down", "Return"});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return QJsonDocument::fromJson(text(settingsFolder() + "/settings.json"))
                .object()["panel.pick"]
                .toString()
                .contains("Mapper");
        },
        patience))
        << text(settingsFolder() + "/settings.json").toStdString();

    // The scope title's menu: its open entry names the editor, and opens the folder in it.
    ASSERT_TRUE(becomes([](const QJsonObject& s) {
        return s["targets"].toObject().contains("Project: Mapper");
    })) << QJsonDocument(status()).toJson().toStdString();
    ASSERT_TRUE(at("Project: Mapper", "3"));
    ASSERT_TRUE(menuHolds({"Focus Project", "Open in Zed", "Open With", "Show in Folder",
                           "Project Info", "Rename\u2026"}))
        << QJsonDocument(status()).toJson().toStdString();
    shoot("project-menu-" + look);
    shell::xdotool({"key", "Down", "Down", "Return"});
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !text(dir.filePath("zed.args")).isEmpty(); }, patience));
    EXPECT_EQ(QString::fromUtf8(text(dir.filePath("zed.args"))).trimmed(),
              QDir(work).canonicalPath() + "/Mapper");

    // "Open With" lists the folder apps installed for the user.
    ASSERT_TRUE(becomes([](const QJsonObject& s) { return !s.contains("menu"); }));
    ASSERT_TRUE(at("Project: Mapper", "3"));
    ASSERT_TRUE(menuHolds({"Open With"}));
    shell::xdotool({"key", "Down", "Down", "Down", "Right"});
    EXPECT_TRUE(menuHolds({"Folder Lister", "Folder Viewer"}))
        << QJsonDocument(status()).toJson().toStdString();
    shoot("open-with-" + look);
    shell::xdotool({"key", "Escape", "Escape"});
    EXPECT_TRUE(becomes([](const QJsonObject& s) { return !s.contains("menu"); }));
    app.terminate();
    ASSERT_TRUE(app.waitForFinished(patience));
}
