/*
 * Covers how a Project turns its names into slugs, answers questions about its signals, compares
 * and hashes itself, and passes through JSON. The slug rules come first because tagSlugs and
 * earlierSlugs build on them. Comparison is the strict part: names are folded by case when listed,
 * but not when two projects are compared.
 */
#include "Model/Project.h"

#include "Support/TestText.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;
using Signal = Project::Signal;

TEST(Project, SignalRawValues)
{
    const std::vector<std::pair<Signal, QString>> cases = {
        {Signal::git, "git"},     {Signal::hugo, "hugo"}, {Signal::promoted, "promoted"},
        {Signal::vault, "vault"}, {Signal::site, "site"},
    };
    // Stops the test here when the sizes differ, because the loop indexes allCases by the table's
    // size.
    ASSERT_EQ(allCases<Signal>().size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(allCases<Signal>()[i], cases[i].first);
        EXPECT_EQ(toRaw(cases[i].first), cases[i].second);
        EXPECT_EQ(fromRaw<Signal>(cases[i].second), cases[i].first);
    }
    EXPECT_EQ(fromRaw<Signal>(u"Git"), std::nullopt);
    EXPECT_EQ(fromRaw<Signal>(u"obsidian"), std::nullopt);
}

TEST(Project, Slugs)
{
    // Letters and numbers are kept in lower case, and a run of other characters becomes one
    // hyphen, dropped at either end of the slug. A slash is kept as it is, and the trimming does
    // not happen around it: "a / b" becomes "a-/-b". A name with nothing to keep gives an empty
    // slug, so callers must expect one.
    const std::vector<std::pair<QString, QString>> cases = {
        {"My Project", "my-project"},
        {"  Hello,  World!  ", "hello-world"},
        {"notes/2024 plan", "notes/2024-plan"},
        {"a / b", "a-/-b"},
        {"x__y", "x-y"},
        {"R&D", "r-d"},
        {s(u"Caf\u00E9 D\u00E9j\u00E0-vu"), s(u"caf\u00E9-d\u00E9j\u00E0-vu")},
        {"---", ""},
        {"", ""},
        {" - _ ", ""},
        // A base letter keeps its combining mark; a lone mark is a separator.
        {s(u"Cafe\u0301 x"), s(u"cafe\u0301-x")},
        {s(u"a \u0301 b"), "a-b"},
        // Numbers of any numeric type count: fractions, superscripts, Roman numerals.
        {s(u"Part \u00BD \u00B2 \u2163"), s(u"part-\u00BD-\u00B2-\u2173")},
        // Full default lower-casing, not the locale's.
        {s(u"\u0130stanbul"), s(u"i\u0307stanbul")},
        {s(u"STRASSE \u1E9E"), s(u"strasse-\u00DF")},
        {s(u"Emoji \U0001F600 name"), "emoji-name"},
        {"/root/", "/root/"},
    };
    for (const auto& [name, slug] : cases) {
        EXPECT_EQ(Project::slug(name), slug) << name.toStdString();
    }
}

TEST(Project, NamesAndSlugs)
{
    // Name and folder differ only in letter case. That is enough to count as renamed, yet both
    // share one slug, and allNames lists them once.
    const Project quill("Quill", "/p/quill", {Signal::git}, QStringLiteral("quill"));
    EXPECT_EQ(quill.tagSlug(), "quill");
    EXPECT_EQ(quill.tagSlugs(), std::set<QString>{"quill"});
    EXPECT_TRUE(quill.isRenamed());
    EXPECT_EQ(quill.allNames(), QStringList{"Quill"});

    const Project atlas("Atlas", "/p/atlas-app", {Signal::git}, QStringLiteral("atlas-app"),
                        {"Old Atlas", "ATLAS", "old atlas"});
    // The order is current name, folder name, then earlier names. "ATLAS" and "old atlas" are
    // dropped because they repeat an entry already listed, ignoring case.
    EXPECT_EQ(atlas.allNames(), (QStringList{"Atlas", "atlas-app", "Old Atlas"}));
    // An earlier slug is listed even if it equals the current one: "ATLAS" gives "atlas", which is
    // in tagSlugs as well. tagSlugs itself takes in the name and the folder, not the earlier
    // names.
    EXPECT_EQ(atlas.earlierSlugs(), (std::set<QString>{"old-atlas", "atlas"}));
    EXPECT_EQ(atlas.tagSlugs(), (std::set<QString>{"atlas", "atlas-app"}));

    const Project plain("Plain", "/p/Plain", {});
    // Without a folder name the project's name is used, not the end of the path: the project "E"
    // at "/e" further down is stored with the folder name "E".
    EXPECT_EQ(plain.folderName, "Plain");
    EXPECT_FALSE(plain.isRenamed());
    EXPECT_TRUE(plain.earlierSlugs().empty());

    // Canonically equivalent spellings are one name.
    const Project cafe(s(u"Caf\u00E9"), "/p/cafe", {}, s(u"Cafe\u0301"));
    EXPECT_EQ(cafe.allNames(), QStringList{s(u"Caf\u00E9")});
}

TEST(Project, SignalQueries)
{
    struct Case {
        std::set<Signal> signalSet;
        bool vaultOnly;
        bool promoted;
        bool hugo;
    };
    // isVaultOnly needs the vault signal and no other, so adding git or promoted turns it off. The
    // other two queries hold whatever signals stand beside theirs.
    const std::vector<Case> cases = {
        {{Signal::vault}, true, false, false},
        {{Signal::vault, Signal::git}, false, false, false},
        {{}, false, false, false},
        {{Signal::promoted}, false, true, false},
        {{Signal::hugo, Signal::site, Signal::git}, false, false, true},
        {{Signal::vault, Signal::promoted}, false, true, false},
    };
    for (const Case& c : cases) {
        const Project p("P", "/p", c.signalSet);
        EXPECT_EQ(p.isVaultOnly(), c.vaultOnly);
        EXPECT_EQ(p.isPromoted(), c.promoted);
        EXPECT_EQ(p.isHugoSite(), c.hugo);
    }
}

TEST(Project, EqualityAndHash)
{
    // The signals go in in opposite orders, which must affect neither equality nor hash, since
    // they form a set. The earlier names are a list, and there the order counts, as the swapped
    // copy shows.
    Project a("A", "/p/a", {}, std::nullopt, {"x", "y"});
    a.signalSet.insert(Signal::git);
    a.signalSet.insert(Signal::vault);
    Project b("A", "/p/a", {}, std::nullopt, {"x", "y"});
    b.signalSet.insert(Signal::vault);
    b.signalSet.insert(Signal::git);
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));

    Project swapped = a;
    swapped.earlierNames = {"y", "x"};
    EXPECT_NE(a, swapped);

    Project renamed = a;
    renamed.name = "a";
    EXPECT_NE(a, renamed);

    Project moved = a;
    moved.path = "/p/b";
    EXPECT_NE(a, moved);

    Project fewer = a;
    fewer.signalSet.erase(Signal::git);
    EXPECT_NE(a, fewer);

    // Canonical equivalence: composed and decomposed spellings are the same project.
    const Project composed(s(u"Caf\u00E9"), s(u"/p/caf\u00E9"), {Signal::git});
    const Project decomposed(s(u"Cafe\u0301"), s(u"/p/cafe\u0301"), {Signal::git});
    EXPECT_EQ(composed, decomposed);
    // Equal projects must hash alike, or a QSet could hold both spellings of one project.
    EXPECT_EQ(qHash(composed), qHash(decomposed));

    QSet<Project> set{a, b, swapped};
    // a and b are equal and share one entry; swapped makes the second.
    EXPECT_EQ(set.size(), 2);
}

TEST(Project, JsonRoundTrip)
{
    const Project p("Atlas", "/p/atlas-app", {Signal::vault, Signal::git},
                    QStringLiteral("atlas-app"), {"Old Atlas"});
    const JsonValue json = p.toJson();
    // Keys are written in alphabetical order, and git comes before vault although the project was
    // built with vault first, so equal projects give the same bytes.
    EXPECT_EQ(json.write().value(),
              R"({"earlierNames":["Old Atlas"],"folderName":"atlas-app","name":"Atlas",)"
              R"("path":"/p/atlas-app","signals":["git","vault"]})");
    EXPECT_EQ(Project::fromJson(json), p);

    // Empty lists are written, never left out.
    const Project empty("E", "/e", {});
    EXPECT_EQ(empty.toJson().write().value(),
              R"({"earlierNames":[],"folderName":"E","name":"E","path":"/e","signals":[]})");
    EXPECT_EQ(Project::fromJson(empty.toJson()), empty);
}

TEST(Project, JsonReadingIsStrict)
{
    const auto read = [](const char* text) {
        // value() needs a successful parse, so the texts below must be well-formed JSON. The
        // refusals are then those of Project::fromJson.
        return Project::fromJson(JsonValue::parse(QByteArray(text)).value());
    };
    // Signals in any order, unknown keys ignored.
    const auto ok = read(R"({"name":"A","folderName":"a","earlierNames":[],"path":"/a",)"
                         R"("signals":["site","promoted"],"extra":1})");
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->signalSet, (std::set<Signal>{Signal::promoted, Signal::site}));
    EXPECT_EQ(ok->folderName, "a");

    // After the value that is no object come five texts that each lack one required key, then
    // values of the wrong type. One unknown signal or one non-string earlier name refuses the
    // whole project; the entry is not skipped.
    const std::vector<const char*> bad = {
        R"([])",
        R"({"folderName":"a","earlierNames":[],"path":"/a","signals":[]})",
        R"({"name":"A","earlierNames":[],"path":"/a","signals":[]})",
        R"({"name":"A","folderName":"a","path":"/a","signals":[]})",
        R"({"name":"A","folderName":"a","earlierNames":[],"signals":[]})",
        R"({"name":"A","folderName":"a","earlierNames":[],"path":"/a"})",
        R"({"name":null,"folderName":"a","earlierNames":[],"path":"/a","signals":[]})",
        R"({"name":"A","folderName":"a","earlierNames":"x","path":"/a","signals":[]})",
        R"({"name":"A","folderName":"a","earlierNames":[1],"path":"/a","signals":[]})",
        R"({"name":"A","folderName":"a","earlierNames":[],"path":"/a","signals":["obsidian"]})",
        R"({"name":"A","folderName":"a","earlierNames":[],"path":"/a","signals":[true]})",
    };
    for (const char* text : bad) EXPECT_FALSE(read(text).has_value()) << text;
}
