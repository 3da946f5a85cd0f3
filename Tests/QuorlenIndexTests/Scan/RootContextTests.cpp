#include "Scan/FileStat.h"
#include "Scan/RootContext.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorlen;

namespace {

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

}  // namespace

TEST(RootContext, LoadsSettingsAndHash)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = realPath(dir.path());

    // No settings file: empty settings, no hash, and a key from the nested list alone.
    const RootContext bare = RootContext::load("r1", root, {});
    EXPECT_EQ(bare.id, "r1");
    EXPECT_EQ(bare.url, root);
    EXPECT_EQ(bare.config, RootConfig());
    EXPECT_FALSE(bare.configHash);
    EXPECT_FALSE(bare.configFile);
    EXPECT_EQ(bare.walkKey(), sha256("markers-4"));

    const QByteArray bytes = "ignore = [\"out/\"]\n[[tasks]]\nshape = \"plan\"\n";
    write(root + "/.quorlen.toml", bytes);
    const RootContext loaded = RootContext::load("r1", root, {});
    EXPECT_EQ(loaded.config.ignore, QStringList{"out/"});
    EXPECT_EQ(loaded.config.problems, QStringList{"tasks #1: needs a glob"});
    EXPECT_EQ(loaded.configHash, sha256(bytes));
    EXPECT_EQ(loaded.walkKey(), sha256(sha256(bytes) + "markers-4"));

    // A trailing newline more changes the hash and the key.
    write(root + "/.quorlen.toml", bytes + "\n");
    const RootContext longer = RootContext::load("r1", root, {});
    EXPECT_EQ(longer.config, loaded.config);
    EXPECT_NE(longer.configHash, loaded.configHash);
    EXPECT_NE(longer.walkKey(), loaded.walkKey());

    // Bytes that are no text count as no file; the hash is of the raw bytes, not the text.
    write(root + "/.quorlen.toml", QByteArray("ignore = [\"\xff\"]\n"));
    const RootContext binary = RootContext::load("r1", root, {});
    EXPECT_EQ(binary.config, RootConfig());
    EXPECT_FALSE(binary.configHash);
    const QByteArray utf16 = QByteArray("\xff\xfe", 2) +
                             QByteArray(reinterpret_cast<const char*>(u"follow = [\"l\"]"), 28);
    write(root + "/.quorlen.toml", utf16);
    const RootContext wide = RootContext::load("r1", root, {});
    EXPECT_EQ(wide.config.follow, QStringList{"l"});
    EXPECT_EQ(wide.configHash, sha256(utf16));

    // A folder in place of the file is no readable file.
    ASSERT_TRUE(QFile::remove(root + "/.quorlen.toml"));
    ASSERT_TRUE(QDir(root).mkdir(".quorlen.toml"));
    EXPECT_FALSE(RootContext::load("r1", root, {}).configHash);
}

TEST(RootContext, NestedFolders)
{
    const RootContext context = RootContext::load(
        "r", "/a/b", {"/a/b", "/a", "/a/b2", "/a/bc", "/a/b/z", "/a/b/c/d", "/x/a/b/y"});
    EXPECT_EQ(context.nested, QStringList({"c/d", "z"}));
    for (const auto& [path, nested] : std::vector<std::pair<QString, bool>>{{"c/d/e.md", true},
                                                                            {"z", true},
                                                                            {"c/d", true},
                                                                            {"c", false},
                                                                            {"zz", false},
                                                                            {"", false},
                                                                            {"c/dd", false}}) {
        EXPECT_EQ(context.isNested(path), nested) << path.toStdString();
    }
    // A nested folder added or removed changes the key, the settings being the same.
    const RootContext fewer = RootContext::load("r", "/a/b", {"/a/b/z"});
    EXPECT_NE(fewer.walkKey(), context.walkKey());
    EXPECT_EQ(context.walkKey(), sha256("c/d\nz"
                                        "markers-4"));
    // Code-point order, not UTF-16 order.
    const RootContext wide = RootContext::load(
        "r", "/a",
        {QStringView(u"/a/\U0001F600").toString(), QStringView(u"/a/\uFF5E").toString()});
    EXPECT_EQ(wide.nested, QStringList({QStringView(u"\uFF5E").toString(),
                                        QStringView(u"\U0001F600").toString()}));
}

TEST(RootContext, AbsolutePathsAndConfigDirectory)
{
    // Letters and digits only in the folder's name, so that only its slashes are encoded.
    QTemporaryDir dir(QDir::tempPath() + "/folderXXXXXX");
    ASSERT_TRUE(dir.isValid());
    const QString real = realPath(dir.path());
    ASSERT_TRUE(QDir(real).mkpath("notes/inner"));
    ASSERT_TRUE(QDir(real).mkdir("configs"));
    ASSERT_TRUE(QFile::link(real + "/notes", real + "/link"));
    write(real + "/notes/.quorlen.toml", "ignore = [\"local\"]\n");

    // Given through a link: every path uses the resolved location.
    const RootContext context = RootContext::load("r", real + "/link", {real + "/notes/inner"});
    EXPECT_EQ(context.url, real + "/notes");
    EXPECT_EQ(context.nested, QStringList{"inner"});
    EXPECT_EQ(context.absolute(u""), real + "/notes");
    EXPECT_EQ(context.absolute(u"notes/a.md"), real + "/notes/notes/a.md");
    EXPECT_EQ(context.absolute(u".quorlen.toml"), real + "/notes/.quorlen.toml");
    EXPECT_EQ(context.config.ignore, QStringList{"local"});

    // With a config directory the settings come from there, named after the folder's path.
    const QString configs = real + "/configs";
    const QString expected = configs + "/" + QString(real + "/notes").replace("/", "%2F") + ".toml";
    EXPECT_EQ(RootContext::configFileFor(real + "/link", configs), expected);
    write(expected, "ignore = [\"elsewhere\"]\n");
    const RootContext moved = RootContext::load("r", real + "/link", {}, configs);
    EXPECT_EQ(moved.configFile, expected);
    EXPECT_EQ(moved.absolute(u".quorlen.toml"), expected);
    EXPECT_EQ(moved.absolute(u"a/.quorlen.toml"), real + "/notes/a/.quorlen.toml");
    EXPECT_EQ(moved.config.ignore, QStringList{"elsewhere"});

    EXPECT_EQ(RootContext::configFileFor("/Users/me/Notes", "/c"), "/c/%2FUsers%2Fme%2FNotes.toml");
    EXPECT_EQ(RootContext::configFileFor(QStringView(u"/tmp/a b.\u00E9\u0301-1").toString(), "/c"),
              QStringView(u"/c/%2Ftmp%2Fa%20b%2E\u00E9\u0301%2D1.toml").toString());
}
