/*
 * Checks how installed applications are found and started on a Linux desktop. Desktop entries are
 * parsed from text and their Exec line is turned into an argument list for a file or a link. The
 * mimeapps.list parser collects which entries are set as default, added or removed for a type, and
 * the XDG rules give the folders and files to read, in order of precedence. Command-line tools are
 * looked up through a shell script whose output is parsed back. Input comes in as strings and a
 * fake environment, so no result depends on the machine.
 */
#include "Open/DesktopEntry.h"
#include "Open/MimeApps.h"
#include "Open/ToolLookup.h"
#include "Open/XdgDirs.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

// Wraps an Exec line in an otherwise valid entry; its Name and Icon are what %c and %i expand to.
// A fatal ASSERT cannot be used in a function that returns a value, so a failed parse is recorded
// and an empty entry returned.
DesktopEntry entry(const QString& exec, const QString& extra = {})
{
    const auto parsed = DesktopEntry::parse(
        "[Desktop Entry]\nType=Application\nName=Ed\nIcon=ed\nExec=" + exec + "\n" + extra);
    EXPECT_TRUE(parsed.has_value()) << exec.toStdString();
    return parsed.value_or(DesktopEntry{});
}

TEST(DesktopEntry, Parse)
{
    // Only the main group counts: the Name and Exec of the action group must not replace the real
    // ones, nor may Name[de] replace Name. In the MimeType list an escaped semicolon belongs to
    // the item, and the closing one adds no empty item.
    const auto code = DesktopEntry::parse(QString(
        "# comment\n[Desktop Entry]\nName=Visual Studio Code\nName[de]=Code DE\n"
        "Exec=/usr/share/code/code %F\nType=Application\n"
        "MimeType=text/plain;inode/directory;application/x-a\\;b;\nNoDisplay=false\n"
        "[Desktop Action new-empty-window]\nName=New Empty Window\nExec=code --new-window\n"));
    ASSERT_TRUE(code);
    EXPECT_EQ(code->name, "Visual Studio Code");
    EXPECT_EQ(code->exec, "/usr/share/code/code %F");
    EXPECT_EQ(code->mimeTypes, (QStringList{"text/plain", "inode/directory", "application/x-a;b"}));
    EXPECT_FALSE(code->noDisplay);

    // Hidden marks an entry as deleted, so it has to parse even without the Type, Name and Exec
    // that other entries need.
    const auto hidden = DesktopEntry::parse(u"[Desktop Entry]\nHidden=true\n");
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(hidden->hidden);
    EXPECT_TRUE(DesktopEntry::parse(u"[Desktop Entry]\nType=Application\nName=A\nExec=a\n"
                                    u"NoDisplay=true\nTerminal=true")
                    ->noDisplay);

    // One requirement is broken at a time: the group header, Type=Application, a Name, and an Exec
    // that is more than blanks.
    for (const char* broken :
         {"", "Name=A\nExec=a\nType=Application",
          "[Desktop Entry]\nType=Link\nName=A\nURL=http://x",
          "[Desktop Entry]\nType=Application\nExec=a", "[Desktop Entry]\nType=Application\nName=A",
          "[Desktop Entry]\nType=Application\nName=A\nExec=  ", "\x01\x02garbage"})
        EXPECT_FALSE(DesktopEntry::parse(QString::fromLatin1(broken))) << broken;
}

// The Exec value is unescaped twice, first as a desktop file string and then inside quotes, so a
// double backslash before $HOME ends as a plain $HOME that is not expanded. The first pass runs
// before the line is split, which is why \s separates two arguments. A path stays one argument
// whatever characters it holds, %i becomes two, and %d is dropped. There is no command when the
// target cannot be passed on: no field code, a link for %f, or an unclosed quote.
TEST(DesktopEntry, Command)
{
    const auto file = DesktopEntry::Target::file("/n/a b$'\".md");
    const QString fileUrl = "file:///n/a%20b$'%22.md";
    const auto scheme = DesktopEntry::Target::link(QUrl("obsidian://open?path=%2Fv%2Fa.md"));
    const struct {
        const char* exec;
        DesktopEntry::Target target;
        std::optional<QStringList> expected;
    } cases[] = {
        {"/usr/share/code/code %F", file, QStringList{"/usr/share/code/code", "/n/a b$'\".md"}},
        {"zed %U", file, QStringList{"zed", fileUrl}},
        {"obsidian %u", scheme, QStringList{"obsidian", "obsidian://open?path=%2Fv%2Fa.md"}},
        {"typora %f", scheme, std::nullopt},
        {"ed --name=%c %i --file=%f %% %d", file,
         QStringList{"ed", "--name=Ed", "--icon", "ed", "--file=/n/a b$'\".md", "%"}},
        {"\"/opt/My Ed/ed\" \"--x=\\\\$HOME\\\"\" %f", file,
         QStringList{"/opt/My Ed/ed", "--x=$HOME\"", "/n/a b$'\".md"}},
        {"ed\\s--flag %f", file, QStringList{"ed", "--flag", "/n/a b$'\".md"}},
        {"ed --new-window", file, std::nullopt},
        {"\"ed %f", file, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exec);
        EXPECT_EQ(entry(c.exec).command(c.target), c.expected);
    }
}

TEST(MimeApps, Parse)
{
    // Blanks around the equals sign and empty items are dropped, and a group with another name
    // adds nothing.
    const MimeApps apps = MimeApps::parse(QString(
        "[Default Applications]\ntext/markdown=typora.desktop;code.desktop;\n"
        "text/plain = code.desktop\n[Added Associations]\ntext/markdown=zed.desktop;;\n"
        "[Removed Associations]\ntext/markdown=gedit.desktop\n[Other]\ntext/x=y.desktop\n"));
    EXPECT_EQ(apps.defaults.value("text/markdown"),
              (QStringList{"typora.desktop", "code.desktop"}));
    EXPECT_EQ(apps.defaults.value("text/plain"), QStringList{"code.desktop"});
    EXPECT_EQ(apps.added.value("text/markdown"), QStringList{"zed.desktop"});
    EXPECT_EQ(apps.removed.value("text/markdown"), QStringList{"gedit.desktop"});
    EXPECT_FALSE(apps.defaults.contains("text/x"));
}

// Any program may write the list: a line of tens of thousands of ids, many repeated, is read
// with work in proportion to its ids (bench_open times a 2 MB list).
TEST(MimeApps, ALongLineIsReadInProportionToItsIds)
{
    constexpr int n = 20000;
    QString text = "[Added Associations]\ntext/plain=";
    QStringList expected;
    for (int i = 0; i < n; ++i) {
        const QString id = QString("app%1.desktop").arg(i);
        text += id + ";";
        expected << id;
    }
    // Repeats each even-numbered id with blanks around it, so ids must be trimmed before they are
    // recognised as duplicates.
    for (int i = 0; i < n; i += 2) text += QString(" app%1.desktop ;").arg(i);
    // A second line for the same type extends the first; app7 is already known, so only
    // late.desktop is new.
    text += "\ntext/plain=app7.desktop;late.desktop\n";
    expected << "late.desktop";
    qsizetype looked = 0;
    const MimeApps apps = MimeApps::parse(text, &looked);
    EXPECT_EQ(apps.added.value("text/plain"), expected) << "each id once, where it first stood";
    // 20000 first ids, 10000 repeats and 2 on the second line make 30002, so up to 60004 looks are
    // allowed. Comparing each id with all those before it would take about 200 million for the
    // first 20000 alone.
    const qsizetype ids = n + n / 2 + 2;
    EXPECT_LE(looked, 2 * ids);
}

TEST(XdgDirs, FromEnvironment)
{
    QHash<QString, QString> env;
    // Captures env by reference, so the assignment further down changes what the next make call
    // sees.
    const auto variable = [&](const char* name) -> std::optional<QString> {
        if (!env.contains(name)) return std::nullopt;
        return env.value(name);
    };
    XdgDirs dirs = XdgDirs::make(variable, "/home/u", {"/var/lib/flatpak/exports/share"});
    EXPECT_EQ(dirs.applicationDirs(),
              (QStringList{"/home/u/.local/share/applications", "/usr/local/share/applications",
                           "/usr/share/applications",
                           "/home/u/.local/share/flatpak/exports/share/applications",
                           "/var/lib/flatpak/exports/share/applications"}));
    EXPECT_EQ(dirs.mimeappsFiles().first(), "/home/u/.config/mimeapps.list");

    // The relative folder is ignored and the trailing slash removed. The system Flatpak folder is
    // already in XDG_DATA_DIRS, so it keeps that place and is not listed twice, while the user's
    // one follows XDG_DATA_HOME.
    env = {{"XDG_DATA_HOME", "/d/home"},
           {"XDG_DATA_DIRS", "relative:/s/one/:/var/lib/flatpak/exports/share"},
           {"XDG_CONFIG_HOME", "/c"},
           {"XDG_CONFIG_DIRS", "/etc/xdg"},
           {"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}};
    dirs = XdgDirs::make(variable, "/home/u", {"/var/lib/flatpak/exports/share"});
    EXPECT_EQ(dirs.applicationDirs(), (QStringList{"/d/home/applications", "/s/one/applications",
                                                   "/var/lib/flatpak/exports/share/applications",
                                                   "/d/home/flatpak/exports/share/applications"}));
    // Within a config folder, the files for the current desktops come before the general one, in
    // the order of XDG_CURRENT_DESKTOP and in lower case.
    EXPECT_EQ(dirs.mimeappsFiles().mid(0, 4),
              (QStringList{"/c/ubuntu-mimeapps.list", "/c/gnome-mimeapps.list", "/c/mimeapps.list",
                           "/etc/xdg/ubuntu-mimeapps.list"}));
    EXPECT_TRUE(dirs.mimeappsFiles().contains("/d/home/applications/mimeapps.list"));
}

TEST(ToolLookup, ScriptAndOutput)
{
    EXPECT_EQ(ToolLookup::script({"zed", "codium", "windsurf"}),
              "command -v 'zed'; command -v 'codium'; command -v 'windsurf'");
    // A single quote cannot be escaped inside single quotes, so the quoting is closed, an escaped
    // quote added, and the quoting opened again.
    EXPECT_EQ(ToolLookup::script({"it's"}), "command -v 'it'\\''s'");
    // Only absolute paths that end in a file name are kept, keyed by that name; aliases, bare
    // names and blank lines are passed over. When a tool appears twice, the later path wins.
    const QHash<QString, QString> tools = ToolLookup::parse(
        u"/usr/bin/zed\nalias codium='flatpak run com.vscodium.codium'\n\n/opt/a/windsurf\n"
        u"/usr/local/bin/windsurf\nwindsurf\n/trailing/\n");
    EXPECT_EQ(tools, (QHash<QString, QString>{{"zed", "/usr/bin/zed"},
                                              {"windsurf", "/usr/local/bin/windsurf"}}));
}

}  // namespace
