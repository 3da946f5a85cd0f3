/*
 * Feeds fixed commands, console output and configuration text to the HugoServer functions and
 * compares what they return. One half covers reading: the server's address, the error line worth
 * showing and the kind of failure are picked out of printed output. The other half covers
 * building: a preview command gets its port, base URL and configuration files. The free port comes
 * from a callback, so the tests choose its value and count how often it is asked for. The last
 * test follows values taken from a site into those commands.
 */
#include "Sites/HugoConfig.h"
#include "Sites/HugoServer.h"

#include <gtest/gtest.h>

using namespace quorlen;
using HugoServer::Failure;

namespace {

// Builds the port callback that prepared() takes. The lambda copies the pointer and not the
// counter, so a counter passed in must outlive the callback.
std::function<std::optional<int>()> gives(std::optional<int> port, int* calls = nullptr)
{
    return [port, calls] {
        if (calls) ++*calls;
        return port;
    };
}

}  // namespace

TEST(HugoServer, Defaults)
{
    EXPECT_EQ(HugoServer::defaultCommand(), "hugo server -D -F --renderToMemory");
    EXPECT_EQ(HugoServer::oldDefaults(), QStringList({"hugo server -D", "hugo server -D -F"}));
    // Tabs and the no-break space U+00A0 separate words just as spaces do, and runs or outer
    // blanks yield no empty words.
    EXPECT_EQ(HugoServer::words(u"  hugo\tserver \u00A0-D  "),
              QStringList({"hugo", "server", "-D"}));
}

TEST(HugoServer, Plain)
{
    // Colour and erase sequences are removed before trimming. In the second case the blanks follow
    // "\x1b[2K", so trimming first would leave them in place.
    EXPECT_EQ(HugoServer::plain(u"\x1b[1;31mERROR\x1b[0m boom  \r"), "ERROR boom");
    EXPECT_EQ(HugoServer::plain(u"\x1b[2K  text"), "text");
    EXPECT_EQ(HugoServer::plain(u""), "");
}

TEST(HugoServer, Addresses)
{
    const struct {
        const char* output;
        const char* address;  // empty for none
    } cases[] = {
        {"Web Server is available at http://localhost:1313/ (bind address 127.0.0.1)\n",
         "http://127.0.0.1:1313"},
        {"Web Server is available at http://localhost:1315/blog/ (bind address 0.0.0.0)",
         "http://127.0.0.1:1315"},
        {"Web Server is available at //localhost:1313/x/?q=1#f (bind address ::)",
         "http://127.0.0.1:1313"},
        {"Web Server is available at http://localhost:1313/ (bind address [::1])",
         "http://[::1]:1313"},
        {"Web Server is available at http://localhost:1313/ (bind address 127.0.0.2)",
         "http://127.0.0.2:1313"},
        {"Web Server is available at http://mybox:1313/ (bind address 192.168.1.4)",
         "http://mybox:1313"},
        {"Web Server is available at http://mybox:1313/ (bind address 0.0.0.0",
         "http://mybox:1313"},
        {"Web Server is available at http://localhost:1313/ (bind address )",
         "http://127.0.0.1:1313"},
        {"\x1b[32mWeb Server is available at http://localhost:1400/\x1b[0m",
         "http://localhost:1400"},
        {"Web Server is available at http://localhost/ (bind address 127.0.0.1)", ""},
        {"Serving at http://localhost:1313/", ""},
        {"Web Server is available at  (bind address 127.0.0.1)", ""},
    };
    for (const auto& c : cases) {
        const std::optional<QUrl> url = HugoServer::address(QString::fromUtf8(c.output));
        if (*c.address == 0)
            EXPECT_FALSE(url) << c.output;
        else
            EXPECT_EQ(url.value_or(QUrl()).toString(), QString::fromUtf8(c.address)) << c.output;
    }
}

TEST(HugoServer, PageAddresses)
{
    const QUrl server(QStringLiteral("http://127.0.0.1:1313"));
    const std::optional<QUrl> blog = QUrl(QStringLiteral("https://example.org/blog/"));
    // Only the path of the site's base URL is used; scheme, host and port come from the running
    // server. With no base URL the page hangs directly below the server's root.
    EXPECT_EQ(HugoServer::pageURL(server, blog, u"posts/a/").toString(),
              "http://127.0.0.1:1313/blog/posts/a/");
    EXPECT_EQ(HugoServer::pageURL(server, blog, u"").toString(), "http://127.0.0.1:1313/blog/");
    EXPECT_EQ(HugoServer::pageURL(server, blog, u"feed.xml").toString(),
              "http://127.0.0.1:1313/blog/feed.xml");
    EXPECT_EQ(HugoServer::pageURL(server, std::nullopt, u"posts/a/").toString(),
              "http://127.0.0.1:1313/posts/a/");
    // Neither the base URL nor the page brings a path here, so no slash is added.
    EXPECT_EQ(
        HugoServer::pageURL(server, QUrl(QStringLiteral("https://example.org")), u"").toString(),
        "http://127.0.0.1:1313");
    // The base path arrives already encoded and the page path does not. Both must end up encoded
    // exactly once: "%20" must not turn into "%2520", and the space in "My Page" must become
    // "%20". Comparing the fully encoded form makes such a difference visible.
    EXPECT_EQ(
        HugoServer::pageURL(server, QUrl(QStringLiteral("https://e.org/my%20blog/")), u"x/My Page/")
            .toString(QUrl::FullyEncoded),
        "http://127.0.0.1:1313/my%20blog/x/My%20Page/");
}

TEST(HugoServer, ErrorLines)
{
    // The last error line wins over earlier ones, and its "ERROR " or "Error: " prefix is cut
    // along with the site folder. The folder also matches behind "/private", which is where macOS
    // really keeps /var. A closing count such as "ERROR 2 logged 2 error(s)" says nothing useful,
    // so the last other line that is not blank is taken instead. Without the space after the colon
    // the prefix stays, and blank output gives no line.
    const struct {
        const char* output;
        std::optional<QString> folder;
        std::optional<QString> line;
    } cases[] = {
        {"Start\nERROR first\nERROR /site/content/a.md: bad\nTotal in 3 ms\n", QString("/site"),
         QString("content/a.md: bad")},
        {"Building\nError: /private/var/x/site/layouts/a.html: oops\n", QString("/var/x/site"),
         QString("layouts/a.html: oops")},
        {"Building\nsomething odd at /site/a.md\nERROR 2 logged 2 error(s)\n", std::nullopt,
         QString("something odd at /site/a.md")},
        {"Building\nsomething odd at /site/a.md\n\n", QString(""),
         QString("something odd at /site/a.md")},
        {"\n\n", std::nullopt, std::nullopt},
        {"Error:nospace\n", std::nullopt, QString("Error:nospace")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HugoServer::errorLine(QString::fromUtf8(c.output), c.folder), c.line) << c.output;
}

TEST(HugoServer, FailureKinds)
{
    // Statuses 126 and 127 are the shell's own codes for a command it cannot run or find, so they
    // decide before the output is looked at. After that, unknown flags and commands blame the
    // command, even when "ERROR command error" follows. Usage text alone does so too, but not when
    // "ERROR command error" stands before it. Whatever is left counts as a failure of the site.
    const struct {
        int status;
        const char* output;
        Failure failure;
    } cases[] = {
        {127, "ERROR command error: site", Failure::command},
        {126, "", Failure::command},
        {1, "Error: unknown flag: --x\nERROR command error: y", Failure::command},
        {1, "Error: unknown shorthand flag: 'q' in -q", Failure::command},
        {1, "Error: unknown command \"sever\" for \"hugo\"", Failure::command},
        {1, "sh: hugo: command not found", Failure::command},
        {1, "ERROR command error: failed\n\nUsage:\n  hugo", Failure::site},
        {1, "Error: bad\n\nUsage:\n  hugo server [flags]", Failure::command},
        {255, "Error: add site dependencies", Failure::site},
        {0, "", Failure::site},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HugoServer::failure(c.status, QString::fromUtf8(c.output)), c.failure)
            << c.output;
}

TEST(HugoServer, PreparedCommands)
{
    // Options are added only where the words begin with "hugo server" or "hugo serve"; a wrapper
    // such as npx or a full path to hugo leaves the command alone. A port already in the command
    // beats the free one: with --port=1400 and 9 free, the base URL uses 1400. A port flag without
    // a value stops any change. A command with its own base URL gets only the port. Extra slashes
    // around the base path collapse, so "//a/b//" becomes "/a/b/".
    const struct {
        const char* command;
        const char* basePath;
        std::optional<int> free;
        const char* prepared;
    } cases[] = {
        {"hugo server -D -F --renderToMemory", "/blog/", 1313,
         "hugo server -D -F --renderToMemory --port 1313 --baseURL http://127.0.0.1:1313/blog/"},
        {"hugo serve", "", 1313, "hugo serve --port 1313 --baseURL http://127.0.0.1:1313/"},
        {"hugo server", "//a/b//", 1, "hugo server --port 1 --baseURL http://127.0.0.1:1/a/b/"},
        {"hugo new site x", "/", 1313, "hugo new site x"},
        {"npx hugo server", "/", 1313, "npx hugo server"},
        {"hugo", "/", 1313, "hugo"},
        {"/usr/bin/hugo server", "/", 1313, "/usr/bin/hugo server"},
        {"hugo server --port=1400", "/", 9,
         "hugo server --port=1400 --baseURL http://127.0.0.1:1400/"},
        {"hugo server -P 1400", "/", 9, "hugo server -P 1400 --baseURL http://127.0.0.1:1400/"},
        {"hugo server -p", "/", 9, "hugo server -p"},
        {"hugo server -b http://x/", "/", 9, "hugo server -b http://x/ --port 9"},
        {"hugo server --baseURL=http://x/", "/", 9, "hugo server --baseURL=http://x/ --port 9"},
        {"hugo server", "/", std::nullopt, "hugo server"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HugoServer::prepared(QString::fromUtf8(c.command), QString::fromUtf8(c.basePath),
                                       gives(c.free)),
                  QString::fromUtf8(c.prepared))
            << c.command;

    // The callback must not run when the command already has a port flag, even one whose value
    // cannot be read, such as --port=x.
    int calls = 0;
    HugoServer::prepared(u"hugo server -p 1400", u"/", gives(1, &calls));
    HugoServer::prepared(u"hugo server --port=x", u"/", gives(1, &calls));
    EXPECT_EQ(calls, 0);
    HugoServer::prepared(u"hugo server", u"/", gives(1, &calls));
    EXPECT_EQ(calls, 1);
}

TEST(HugoServer, Ports)
{
    // port() reads the value and setsPort() tells whether a flag is there, so the two can differ:
    // "--port=" sets a port but has no readable one. The first flag decides, which is why
    // "--port=abc -p 1400" gives none instead of 1400. Numbers are not checked for range, as -5
    // shows. The capital -P is read by port() but not counted by setsPort().
    const struct {
        const char* command;
        std::optional<int> port;
        bool sets;
    } cases[] = {
        {"hugo server --port=abc -p 1400", std::nullopt, true},
        {"hugo server -p -5", -5, true},
        {"hugo server -p +7", 7, true},
        {"hugo server -P 1400", 1400, false},
        {"hugo server --port 1400", 1400, true},
        {"hugo server --port=", std::nullopt, true},
        {"hugo server -p", std::nullopt, true},
        {"hugo server -p 1e3", std::nullopt, true},
        {"hugo server", std::nullopt, false},
        {"hugo server --portx=1", std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HugoServer::port(QString::fromUtf8(c.command)), c.port) << c.command;
        EXPECT_EQ(HugoServer::setsPort(QString::fromUtf8(c.command)), c.sets) << c.command;
    }
}

TEST(HugoServer, PreviewConfigurations)
{
    // Some name has to stand before ".preview.", and the extension is matched with its case, so
    // ".TOML" is refused.
    EXPECT_TRUE(HugoServer::isPreviewConfig(u"site.preview.toml"));
    EXPECT_TRUE(HugoServer::isPreviewConfig(u"a.b.preview.yml"));
    EXPECT_TRUE(HugoServer::isPreviewConfig(u"..site..preview.json"));
    EXPECT_FALSE(HugoServer::isPreviewConfig(u"preview.toml"));
    EXPECT_FALSE(HugoServer::isPreviewConfig(u"site.preview.txt"));
    EXPECT_FALSE(HugoServer::isPreviewConfig(u"site.preview.TOML"));
    // Sources are returned in file order with duplicates kept, so "../notes" appears twice. The
    // mount of "content", inside the site, is left out.
    EXPECT_EQ(
        HugoServer::mountSources(
            u"[[module.mounts]]\n  source = \"content\"\n  target = \"content\"\n"
            u"[[module.mounts]]\n\tsource=\"../notes\" # outside\n"
            u"source = 'single'\nsource = \"open\nsources = \"../more\"\nsource = \"../notes\"\n"),
        QStringList({"../notes", "../more", "../notes"}));
    // The two files form one argument joined by a comma without a space, the site's own
    // configuration first.
    EXPECT_EQ(HugoServer::command(u"hugo.toml", u"site.preview.toml"),
              QString("hugo server -D -F --renderToMemory --config hugo.toml,site.preview.toml"));
    EXPECT_EQ(HugoServer::command(u"config/_default/hugo.toml", u"a.preview.yaml"),
              QString("hugo server -D -F --renderToMemory --config "
                      "config/_default/hugo.toml,a.preview.yaml"));
}

// A cloned site chooses its own base URL and file names: nothing it writes may reach the
// command as more than the one value it stands for.
TEST(HugoServer, SiteValuesNeverBecomeShellText)
{
    const char* basePaths[] = {"/blog;rm -rf ~/", "/$(touch x)/", "/a`id`/", "/a b/",
                               "/a|b/",           "/a'b/",        "/a\"b/",  "/a&b/",
                               "/a>b/",           "/a\nb/",       "/../x/",  "/-x/"};
    for (const char* base : basePaths) {
        const QString prepared =
            HugoServer::prepared(u"hugo server", QString::fromUtf8(base), gives(1313));
        // An unsuitable base path is left out whole instead of being quoted or repaired, and the
        // port is still added. The last two paths hold no shell characters: they are refused for a
        // ".." segment and for a segment that starts with a hyphen.
        EXPECT_EQ(prepared, "hugo server --port 1313") << base;
    }
    // The base URL as a cloned site's configuration writes it.
    const HugoConfig config = HugoConfig::parse(
        u"baseURL = \"https://example.org/blog;touch pwned;$(id)/\"\n", u"hugo.toml");
    const QString basePath = QUrl(config.baseURL.value_or(QString())).path();
    // Makes sure the semicolon survives parsing; otherwise the next check could pass without a
    // hostile path ever reaching prepared().
    EXPECT_TRUE(basePath.contains(u';'));
    EXPECT_EQ(HugoServer::prepared(HugoServer::defaultCommand(), basePath, gives(1313)),
              "hugo server -D -F --renderToMemory --port 1313");

    const char* names[] = {"x;touch y.preview.toml", "a b.preview.toml", "$(id).preview.toml",
                           "a,b.preview.toml",       "-x.preview.toml",  "../up.preview.toml",
                           "a`b`.preview.toml",      "a|b.preview.toml", "a'.preview.toml"};
    for (const char* name : names) {
        const QString file = QString::fromUtf8(name);
        // Each name is tried in both positions, because either file can come from the site. A
        // comma would split one name into two configuration files, and a leading hyphen could be
        // read as an option. There is no partial command to fall back on, so the result is empty.
        EXPECT_EQ(HugoServer::command(u"hugo.toml", file), std::nullopt) << name;
        EXPECT_EQ(HugoServer::command(file, u"site.preview.toml"), std::nullopt) << name;
    }
    EXPECT_TRUE(HugoServer::isSafeArgument(u"config/_default/hugo.toml"));
    EXPECT_TRUE(HugoServer::isSafeArgument(u"blog/2024~x"));
    // An empty argument would vanish from the command line, and letters outside ASCII are refused
    // too.
    EXPECT_FALSE(HugoServer::isSafeArgument(u""));
    EXPECT_FALSE(HugoServer::isSafeArgument(u"caf\u00e9"));
}
