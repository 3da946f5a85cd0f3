/*
 * Checks which parts of a free text LinkDetector reads as links, and which URL each one opens. The
 * found() helper turns the result of find() into pairs of covered text and encoded URL, so one
 * comparison covers position, length and target. Further tests cover the scheme check of live(),
 * the small store of recent results behind links(), and the time find() needs on long runs of
 * marks.
 */
#include "Clipboard/LinkDetector.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace quorlen;
using namespace Qt::StringLiterals;

namespace {

// Each found link as the text it covers and the URL it opens.
std::vector<std::pair<QString, QString>> found(const QString& text)
{
    std::vector<std::pair<QString, QString>> out;
    for (const LinkDetector::Link& link : LinkDetector::find(text))
        out.emplace_back(text.mid(link.start, link.length), link.url.toString(QUrl::FullyEncoded));
    return out;
}

using Found = std::vector<std::pair<QString, QString>>;

}  // namespace

TEST(LinkDetectorTest, acceptsWebAndMailLinksAndBareAddresses)
{
    const std::vector<std::pair<QString, Found>> cases = {
        {u"see https://x.org/a?b=1#c now"_s,
         {{u"https://x.org/a?b=1#c"_s, u"https://x.org/a?b=1#c"_s}}},
        {u"http://example.com"_s, {{u"http://example.com"_s, u"http://example.com"_s}}},
        {u"HTTPS://X.ORG/Path"_s, {{u"HTTPS://X.ORG/Path"_s, u"https://x.org/Path"_s}}},
        {u"Https://x.org"_s, {{u"Https://x.org"_s, u"https://x.org"_s}}},
        {u"http://localhost:8080/"_s, {{u"http://localhost:8080/"_s, u"http://localhost:8080/"_s}}},
        {u"https://[::1]/x"_s, {{u"https://[::1]/x"_s, u"https://[::1]/x"_s}}},
        {u"https://user@x.org/"_s, {{u"https://user@x.org/"_s, u"https://user@x.org/"_s}}},
        {u"mail me at ann@example.com."_s, {{u"ann@example.com"_s, u"mailto:ann@example.com"_s}}},
        {u"<first.last+tag@mail.example.co.uk>"_s,
         {{u"first.last+tag@mail.example.co.uk"_s, u"mailto:first.last+tag@mail.example.co.uk"_s}}},
        {u"mailto:ann@example.com"_s, {{u"mailto:ann@example.com"_s, u"mailto:ann@example.com"_s}}},
        {u"MAILTO:Ann@Example.com?subject=Hi"_s,
         {{u"MAILTO:Ann@Example.com?subject=Hi"_s, u"mailto:Ann@Example.com?subject=Hi"_s}}},
        // Sentence marks and brackets opened before the link stay outside it.
        {u"(see https://x.org/a)."_s, {{u"https://x.org/a"_s, u"https://x.org/a"_s}}},
        {u"[docs](https://x.org/a_(b))"_s, {{u"https://x.org/a_(b)"_s, u"https://x.org/a_(b)"_s}}},
        {u"[https://x.org](https://x.org/a)"_s,
         {{u"https://x.org"_s, u"https://x.org"_s}, {u"https://x.org/a"_s, u"https://x.org/a"_s}}},
        {u"[mail](mailto:a@b.org?subject=Hi)"_s,
         {{u"mailto:a@b.org?subject=Hi"_s, u"mailto:a@b.org?subject=Hi"_s}}},
        {u"<https://x.org/a>"_s, {{u"https://x.org/a"_s, u"https://x.org/a"_s}}},
        {u"\"https://x.org\", 'https://y.org'"_s,
         {{u"https://x.org"_s, u"https://x.org"_s}, {u"https://y.org"_s, u"https://y.org"_s}}},
        {u"**https://x.org/b**!"_s, {{u"https://x.org/b"_s, u"https://x.org/b"_s}}},
        {u"\u201Chttps://x.org\u201D"_s, {{u"https://x.org"_s, u"https://x.org"_s}}},
        // Two kinds in one text, in order; an address right after a link's end.
        {u"a@b.io,https://x.org"_s,
         {{u"a@b.io"_s, u"mailto:a@b.io"_s}, {u"https://x.org"_s, u"https://x.org"_s}}},
        {u"https://b\u00FCcher.de/"_s,
         {{u"https://b\u00FCcher.de/"_s, u"https://xn--bcher-kva.de/"_s}}},
        {u"note:ann@example.com"_s, {{u"ann@example.com"_s, u"mailto:ann@example.com"_s}}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(found(text), expected);
    }
}

TEST(LinkDetectorTest, refusesOtherSchemesHostNamesAndBrokenAddresses)
{
    const std::vector<QString> cases = {
        u"ftp://example.org/file"_s,
        // What another scheme holds is not read as a link of its own.
        u"ftp://user@example.org/x"_s,
        u"file:///home/ann/notes.txt"_s,
        u"javascript:alert(1)"_s,
        u"tel:+1-555-0100"_s,
        u"xhttps://x.org"_s,
        u"http://"_s,
        u"https:///path"_s,
        u"https://.x.org"_s,
        u"https:x.org"_s,
        u"mailto:"_s,
        u"mailto:nobody"_s,
        u"example.org"_s,
        u"www.example.org"_s,
        u"ann@localhost"_s,
        u"ann@example.c"_s,
        u"ann@1.2.3.4"_s,
        u"@example.com"_s,
        u"ann@-example.com"_s,
        u"ann..b@example.com"_s,
        u"ann@example.com@other.org"_s,
        u"12:30 and 3:2 odds, a:b"_s,
        u""_s,
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(found(text), Found{});
    }
}

TEST(LinkDetectorTest, onlyWebAndMailSchemesAreLive)
{
    const std::vector<std::pair<QString, bool>> cases = {
        {u"https://x.org"_s, true}, {u"HTTP://x.org"_s, true}, {u"mailto:a@b.org"_s, true},
        {u"ftp://x.org"_s, false},  {u"file:///tmp"_s, false}, {u"x.org"_s, false},
    };
    for (const auto& [url, live] : cases) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_EQ(LinkDetector::live(QUrl(url)), live);
    }
}

TEST(LinkDetectorTest, keepsTheLinksOfTheLastTextsAsked)
{
    LinkDetector detector;
    const QString text = u"https://x.org and a@b.org"_s;
    // The tests below compare this handle itself, not the links in it, so equality means that the
    // same stored result came back. It is read again at the end, after its entry was pushed out,
    // so the handle must keep its links alive.
    const auto first = detector.links(text);
    ASSERT_EQ(first->size(), 2u);
    // An equal text built apart, and the same shared text, both come from what was kept.
    EXPECT_EQ(detector.links(QString(text.data(), text.size())), first);
    EXPECT_EQ(detector.links(text), first);
    // With the first text, kept - 1 others fill the store exactly, so nothing has to be dropped
    // yet. One more round would push out the oldest.
    for (std::size_t n = 0; n < LinkDetector::kept - 1; ++n)
        detector.links(u"other "_s + QString::number(n));
    EXPECT_EQ(detector.links(text), first);
    // These texts differ from the earlier ones, so kept of them replace whatever was stored, the
    // first text included.
    for (std::size_t n = 0; n < LinkDetector::kept; ++n)
        detector.links(u"more "_s + QString::number(n));
    const auto again = detector.links(text);
    // The old result is still held by first, so a new one cannot reuse its address: unequal
    // handles prove a fresh read, and the next line that it found the same links.
    EXPECT_NE(again, first);
    EXPECT_EQ(*again, *first);
}

TEST(LinkDetectorTest, aLongRunOfMarksAfterALinkIsReadOnce)
{
    // Closing brackets and colons by the hundred thousand, as a log or a minified file holds.
    const QString text = u"https://x.org/a"_s + QString(200000, u')') + u" a"_s +
                         QString(200000, u':') + u"@b.org "_s + QString(200000, u'@');
    QElapsedTimer took;
    took.start();
    const LinkDetector::Links links = LinkDetector::find(text);
    // Read once, this takes milliseconds even under the sanitizers; counting the brackets
    // again for each one dropped took most of a minute.
    EXPECT_LT(took.elapsed(), 5000);
    // Only the opening link counts. The brackets close nothing opened inside it and are dropped,
    // @b.org has a colon and not a name before it, and the closing run of @ holds no address. The
    // assert also guards the index below.
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0].url, QUrl(u"https://x.org/a"_s));
}
