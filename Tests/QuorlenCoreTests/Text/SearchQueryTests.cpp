/*
 * Follows a search from the typed text to the highlighted result. A query is split into terms,
 * which are folded and kept as UTF-8 needles, and these are looked for in the fields of an item or
 * in its haystack, the folded fields joined into one run of bytes. Matches are also mapped back
 * onto the unfolded text as ranges, offsets and pieces. Further tests hold the memoised fields and
 * the haystacks made in one block against the plain way of getting them, so that the quicker ways
 * give equal answers.
 */
#include "Model/SearchQuery.h"

#include "Model/HaystackMaker.h"
#include "Model/SearchFields.h"
#include "Support/TestText.h"
#include "Text/Unicode.h"

#include <gtest/gtest.h>

#include <thread>

using namespace quorlen;
using namespace quorlen::support;

namespace {

using Range = SearchQuery::Range;
using Offset = SearchQuery::Offset;
using Piece = SearchQuery::Piece;

}  // namespace

TEST(SearchQuery, SplitsTermsAtWhitespace)
{
    struct Case {
        QString text;
        QStringList terms;
    };
    const std::vector<Case> cases = {
        {"", {}},
        {"  \n\r\n\t ", {}},
        {s(u"Caf\u00E9  Bar"), {s(u"Caf\u00E9"), "Bar"}},
        {s(u"a\u00A0b\u3000c\u2028d"), {"a", "b", "c", "d"}},
        {" lead trail ", {"lead", "trail"}},
    };
    // The terms keep the case and accents as typed; folded and needles run parallel to them, one
    // entry for each term, so text of whitespace alone leaves all three empty.
    for (const auto& c : cases) {
        const SearchQuery query(c.text);
        EXPECT_EQ(query.terms, c.terms) << c.text.toStdString();
        EXPECT_EQ(query.isEmpty(), c.terms.isEmpty());
        EXPECT_EQ(query.folded.size(), c.terms.size());
        EXPECT_EQ(query.needles.size(), static_cast<size_t>(c.terms.size()));
    }
    // Equality ignores the whitespace around and between terms, but the order of the terms counts.
    EXPECT_EQ(SearchQuery(u"a  b"), SearchQuery(u" a b\n"));
    EXPECT_FALSE(SearchQuery(u"a b") == SearchQuery(u"b a"));
}

TEST(SearchQuery, FoldsCaseAndDiacriticsButNotWidth)
{
    // Folding can change the length: the sharp s becomes two letters, and e with a combining
    // accent becomes one. Positions in folded text are therefore not positions in the original.
    const std::vector<std::pair<QString, QString>> cases = {
        {"Hello World", "hello world"},
        {s(u"\u00C9"), "e"},
        {s(u"\u00E9"), "e"},
        {s(u"e\u0301"), "e"},
        {s(u"Stra\u00DFe"), "strasse"},
        {s(u"\u00C5ngstr\u00F6m"), "angstrom"},
        {s(u"\u03A3\u03C2"), s(u"\u03C3\u03C3")},
        {s(u"\u0130stanbul"), "istanbul"},
        {s(u"\uFF21"), s(u"\uFF41")},  // a full-width letter stays full-width
        {s(u"\U0001F600 Ok"), s(u"\U0001F600 ok")},
        {s(u"\uAC00"), s(u"\uAC00")},  // Hangul syllables come back composed
    };
    for (const auto& [text, folded] : cases)
        EXPECT_EQ(SearchQuery::fold(text), folded) << text.toStdString();

    const SearchQuery query(s(u"CAF\u00C9"));
    EXPECT_EQ(query.folded, QStringList{"cafe"});
    // The needles are the folded terms as UTF-8 bytes, the form in which a haystack is searched.
    EXPECT_EQ(query.needles, std::vector<QByteArray>{"cafe"});
}

TEST(SearchQuery, MatchesFieldTexts)
{
    struct Case {
        QString query;
        QStringList fields;
        bool matches;
    };
    const std::vector<Case> cases = {
        {" \n ", {}, true},
        {" \n ", {"anything"}, true},
        {s(u"Caf\u00E9  Bar"), {"cafe", "the bar"}, true},
        {s(u"Caf\u00E9  Bar"), {"cafe", "baz"}, false},
        {"a", {}, false},
        {"cafe", {s(u"CAFE\u0301 noir")}, true},
        {s(u"cafe\u0301"), {s(u"Caf\u00E9")}, true},
        {"strasse", {s(u"Stra\u00DFe")}, true},
        {"a", {s(u"\uFF21")}, false},
        {"fix parser", {"Fix the parser", "#p1"}, true},
        {"fix p1", {"Fix the parser", "#p1"}, true},
        {"fix p2", {"Fix the parser", "#p1"}, false},
    };
    // Every term must be found, but each may be in a different field: "fix p1" finds "fix" in the
    // title and "p1" in the tag, while "fix p2" fails on its second term alone. A query without
    // terms matches even an item without fields.
    for (const auto& c : cases) {
        const SearchQuery query(c.query);
        EXPECT_EQ(query.matches(c.fields), c.matches) << c.query.toStdString();
        // The prepared haystack answers the same, since no term here spans two fields.
        EXPECT_EQ(query.matches(SearchQuery::haystack(c.fields)),
                  (c.matches && !c.fields.isEmpty()) || query.isEmpty())
            << c.query.toStdString();
    }
}

TEST(SearchQuery, HaystackKeepsFieldsApart)
{
    const auto haystack = SearchQuery::haystack({"ab", "cd"});
    // The length is given because the literal contains a zero byte, at which the constructor would
    // otherwise stop. That zero is what keeps "bc" from matching across the end of "ab" and the
    // start of "cd".
    EXPECT_EQ(haystack.bytes, QByteArray("ab\0cd", 5));
    EXPECT_FALSE(SearchQuery(u"bc").matches(haystack));
    EXPECT_TRUE(SearchQuery(u"b c").matches(haystack));
    EXPECT_TRUE(SearchQuery(u"").matches(haystack));
    // With no terms there is nothing to look for, so even a haystack without bytes matches.
    EXPECT_TRUE(SearchQuery(u"").matches(SearchQuery::Haystack{}));
    EXPECT_EQ(SearchQuery::haystack({s(u"Cr\u00E8me BR\u00DBL\u00C9E")}).bytes,
              QByteArray("creme brulee"));
}

// A snapshot keeps one haystack per item: each holds its bytes and no room to grow, whatever
// the script (conversion reserves room for the longest encoding).
TEST(SearchQuery, HaystacksKeepNoSpareRoom)
{
    const QStringList texts = {s(u"buy milk #home"), s(u"\u0440\u0435\u043B\u0438\u0437"),
                               s(u"\u65E5\u672C\u8A9E\u306E\u30E1\u30E2"),
                               s(u"caf\u00E9 \U0001F600")};
    for (const QString& text : texts) {
        const auto haystack = SearchQuery::haystack({text, s(u"#tag")});
        EXPECT_EQ(haystack.bytes.capacity(), haystack.bytes.size()) << text.toStdString();
        // The bytes are composed again after folding, so a needle has to be in the same composed
        // form to be found. The 5 counts the zero before "#tag" as well as its four letters.
        EXPECT_EQ(haystack.bytes,
                  Unicode::nfc(SearchQuery::fold(text)).toUtf8() + QByteArray("\0#tag", 5));
    }
}

TEST(SearchQuery, FindsNeedlesAtEveryPlaceOfHaystacksOfEveryLength)
{
    // The terms are 1, 2, 3, 4 and 8 bytes long and none contains an x, so a haystack filled with
    // x can match only where a term is written into it.
    const QStringList terms = {"q", "qz", "qzy", "qzwy", "qzwvutsy"};
    for (const QString& term : terms) {
        const SearchQuery query(term);
        // A near miss: same first and last byte, different middle.
        QByteArray nearMiss = term.toUtf8();
        // "qzy" becomes "qxy"; a term of one or two bytes has no middle to change and gets no near
        // miss.
        if (nearMiss.size() > 2) nearMiss[1] = 'x';
        for (qsizetype size = 0; size <= 48; ++size) {
            EXPECT_FALSE(query.matches(SearchQuery::Haystack{QByteArray(size, 'x')})) << size;
            // The term is put at the first byte, at the last place where it fits and everywhere
            // between. A haystack shorter than the term skips this loop and has only the check
            // above, that nothing is found.
            for (qsizetype at = 0; at + term.size() <= size; ++at) {
                QByteArray bytes(size, 'x');
                bytes.replace(at, term.size(), term.toUtf8());
                EXPECT_TRUE(query.matches(SearchQuery::Haystack{bytes}))
                    << term.toStdString() << " " << size << " " << at;
                if (nearMiss.size() > 2) {
                    QByteArray missed(size, 'x');
                    missed.replace(at, nearMiss.size(), nearMiss);
                    EXPECT_FALSE(query.matches(SearchQuery::Haystack{missed}))
                        << term.toStdString() << " " << size;
                }
            }
        }
    }
}

TEST(SearchQuery, NarrowsAnEarlierQuery)
{
    struct Case {
        QString later;
        QString earlier;
        bool narrows;
    };
    const std::vector<Case> cases = {
        {"ab", "a", true},      {"ab", "ac", false}, {"ab", "", true},
        {"", "", true},         {"", "a", false},    {"abc x", "bc x", true},
        {"abc", "bc x", false}, {"a", "ab", false},  {s(u"Caf\u00E9s"), "CAFE", true},
    };
    // A query narrows an earlier one when each earlier term lies within some later term: "abc x"
    // narrows "bc x", as "bc" is in "abc" and "x" in "x". Whatever matches the later query then
    // matches the earlier one too. "abc" does not narrow "bc x", because nothing in it contains
    // "x".
    for (const auto& c : cases) {
        EXPECT_EQ(SearchQuery(c.later).narrows(SearchQuery(c.earlier)), c.narrows)
            << c.later.toStdString() << " / " << c.earlier.toStdString();
    }
}

TEST(SearchQuery, HighlightsWholeCharacters)
{
    struct Case {
        QString query;
        QString text;
        // Counted in UTF-16 units, with the end excluded. The emoji before " ab" takes two units
        // and the space one, so "ab" is at 3 to 5.
        std::vector<Range> ranges;
        // The same matches counted in whole characters: the emoji is one character, and so are CR
        // LF and a letter with its combining accent. After the emoji and the space, "ab" is at 2
        // to 4.
        std::vector<Offset> offsets;
    };
    const std::vector<Case> cases = {
        {"ab bc", "abcd", {{0, 3}}, {{0, 3}}},
        {"a", "banana", {{1, 2}, {3, 4}, {5, 6}}, {{1, 2}, {3, 4}, {5, 6}}},
        {"ab cd", "abcd", {{0, 4}}, {{0, 4}}},  // touching ranges merge
        {"aa", "aaaa", {{0, 4}}, {{0, 4}}},
        {"x", "abc", {}, {}},
        {"", "abc", {}, {}},
        {"cafe", s(u"Un CAF\u00C9 noir"), {{3, 7}}, {{3, 7}}},
        {"te", s(u"e\u0301te"), {{2, 4}}, {{1, 3}}},
        {"e", s(u"e\u0301"), {{0, 2}}, {{0, 1}}},
        {"ss", s(u"Stra\u00DFe"), {{4, 5}}, {{4, 5}}},
        {"s", s(u"Stra\u00DFe"), {{0, 1}}, {{0, 1}}},  // never half of a character
        {"ab", s(u"\U0001F600 ab"), {{3, 5}}, {{2, 4}}},
        {"ab", "x\r\nab", {{3, 5}}, {{2, 4}}},
    };
    // Overlapping matches merge as well: in "abcd", "ab" covers 0 to 2 and "bc" 1 to 3, which
    // gives the single range 0 to 3. A match inside the folding of one character is left out, so
    // "s" does not mark the sharp s, but "ss" does.
    for (const auto& c : cases) {
        const SearchQuery query(c.query);
        EXPECT_EQ(query.ranges(c.text), c.ranges)
            << c.query.toStdString() << " in " << c.text.toStdString();
        EXPECT_EQ(query.offsets(c.text), c.offsets)
            << c.query.toStdString() << " in " << c.text.toStdString();
    }
}

TEST(SearchQuery, CutsTextIntoPieces)
{
    struct Case {
        QString query;
        QString text;
        // The flag marks matched text. The pieces joined give the text back unfolded, neighbouring
        // matches share one piece, and an empty text still gives one unmarked piece.
        std::vector<Piece> pieces;
    };
    const std::vector<Case> cases = {
        {"x", "abc", {{"abc", false}}},
        {"x", "", {{"", false}}},
        {"abc", "ABC", {{"ABC", true}}},
        {"b", "abc", {{"a", false}, {"b", true}, {"c", false}}},
        {"a c", "abc", {{"a", true}, {"b", false}, {"c", true}}},
        {"na", "banana", {{"ba", false}, {"nana", true}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SearchQuery(c.query).pieces(c.text), c.pieces)
            << c.query.toStdString() << " in " << c.text.toStdString();
    }
}

TEST(SearchQuery, FieldsOfAnItemText)
{
    struct Case {
        QString text;
        QStringList fields;
    };
    const std::vector<Case> cases = {
        {"Fix the **parser** #todo #p1 @sam", {"Fix the parser      ", "#p1", "@sam"}},
        {"Plain words", {"Plain words"}},
        {"", {""}},
        {"#idea Try `code` and [docs](https://x.org) #Urgent",
         {"  Try code and docs  ", "#Urgent"}},
        {"Ask @Ann and @bob. #TODO", {"Ask   and  .  ", "@Ann", "@bob"}},
        {s(u"\U0001F600 @sam done"), {s(u"\U0001F600   done"), "@sam"}},
        {"See [[Notes/Plan|the plan]] #p2", {"See the plan  ", "#p2"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SearchQuery::fields(c.text), c.fields) << c.text.toStdString();
        // The memoised answer is the same.
        EXPECT_EQ(SearchQuery::fields(c.text), c.fields) << c.text.toStdString();
    }
}

TEST(SearchQuery, MemoTablesServeSeveralThreads)
{
    QStringList texts;
    for (int i = 0; i < 200; ++i)
        texts.append(QString("Task %1 #p%2 @who%3 **bold**").arg(i).arg(i % 5).arg(i % 7));
    // Worked out on this thread before the others start, so every thread is held to the same
    // answers.
    std::vector<QStringList> expected;
    for (const QString& text : texts) expected.push_back(SearchQuery::fields(text));

    const SearchQuery query(u"task bold");
    // Each thread counts in its own element, so the counters need no lock; they are read only
    // after all threads have been joined.
    std::vector<int> failures(4, 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < failures.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 5; ++round) {
                for (qsizetype i = 0; i < texts.size(); ++i) {
                    const QStringList fields = SearchQuery::fields(texts[i]);
                    if (fields != expected[static_cast<size_t>(i)] || !query.matches(fields))
                        ++failures[t];
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

// Haystacks made together hold the bytes of the haystack of all their fields, their own and
// the shared ones, and lie side by side in one block.
TEST(SearchQuery, MadeHaystacksHoldTheJoinedBytesSideBySide)
{
    const QStringList shared = {s(u"Caf\u00E9 plans"), s(u"TODO.md")};
    const std::vector<QStringList> cases = {
        {s(u"buy milk"), s(u"#home")},         {s(u"BR\u00DBL\u00C9E")}, {s(u"")}, {},
        {s(u"\U0001F680 launch"), s(u"@sam")},
    };
    HaystackMaker maker;
    // The shared fields are prepared once and passed to each make call, which puts them after the
    // item's own fields. An item with no fields of its own must come out as the haystack of the
    // shared ones alone.
    const QByteArray common = HaystackMaker::shared(shared);
    std::vector<SearchQuery::Haystack> made;
    for (const QStringList& own : cases) {
        made.push_back(maker.make(own, common));
        EXPECT_EQ(made.back(), SearchQuery::haystack(own + shared)) << own.join(u'|').toStdString();
        EXPECT_TRUE(SearchQuery(u"caf\u00E9 todo.md").matches(made.back()));
    }
    // Exactly one byte lies between the end of a haystack and the start of the next.
    for (size_t at = 1; at < made.size(); ++at)
        EXPECT_EQ(made[at].bytes.constData(),
                  made[at - 1].bytes.constData() + made[at - 1].bytes.size() + 1)
            << at;
}

// The fields made afresh are the remembered ones, whatever the text (tags, mentions, Markdown,
// a cut surrogate pair).
TEST(SearchQuery, FieldsMadeAfreshAreTheRememberedOnes)
{
    const QStringList texts = {"Fix the **parser** #todo #p1 @sam",
                               "",
                               "Ask @Ann and @bob. #TODO",
                               s(u"\U0001F600 @sam done"),
                               s(u"\xD83D half #x"),
                               "See [[Notes/Plan|the plan]] #p2"};
    for (const QString& text : texts)
        EXPECT_EQ(SearchFields::of(text), SearchQuery::fields(text)) << text.toStdString();
}
