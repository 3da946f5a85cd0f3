/*
 * Pins down how LinkCleaner strips tracking parameters from a copied text that is one lone web or
 * mail link. The tables pass the text and a pattern list to clean() and compare the whole result,
 * so they fix what must survive as well as what is removed. link() decides which texts count as a
 * link, and cleans() has to agree with clean() on every row.
 */
#include "Clipboard/LinkCleaner.h"

#include "Support/TestText.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::support;

TEST(LinkCleanerTest, Defaults)
{
    // The whole list is compared in order, so adding, dropping or moving a pattern fails here.
    EXPECT_EQ(LinkCleaner::defaults(),
              (QStringList{"utm_*", "fbclid", "gclid", "dclid", "gbraid", "wbraid", "msclkid",
                           "yclid", "mc_cid", "mc_eid", "igshid", "ref_src", "_hsenc", "_hsmi"}));
}

TEST(LinkCleanerTest, RecognisesOnlyLoneWebAndMailLinks)
{
    const std::vector<std::pair<const char16_t*, bool>> cases = {
        {u"https://example.org/a?b=1", true},
        {u"  http://example.org  \n", true},
        {u"HTTPS://example.org", true},
        {u"mailto:a@b.org", true},
        {u"mailto:", false},
        {u"ftp://example.org/file", false},
        {u"https:///path", false},
        {u"https://example.org\nsecond line", false},
        {u"see https://example.org", false},
        {u"example.org", false},
        {u"", false},
        {u"https://exa\u00A0mple.org", false},
    };
    for (const auto& [text, isLink] : cases) {
        EXPECT_EQ(LinkCleaner::link(text).has_value(), isLink) << s(text).toStdString();
    }
}

TEST(LinkCleanerTest, Cleans)
{
    struct Case {
        const char16_t* in;
        QStringList patterns;
        const char16_t* out;
    };
    const QStringList d = LinkCleaner::defaults();
    // Outer blanks go only when a parameter goes too: the row with utm_source loses its padding,
    // while the row with just a=%41&B comes back with it. Names match in any case but as written,
    // so %75tm_source stays. Patterns are trimmed, and a blank one matches nothing.
    const std::vector<Case> cases = {
        {u"https://x.org/p?utm_source=a&utm_medium=b#frag", d, u"https://x.org/p#frag"},
        {u"https://x.org/p?a=1&utm_campaign=z&b=%20q+r", d, u"https://x.org/p?a=1&b=%20q+r"},
        {u"  https://x.org/p?a=1&utm_source=z \n", d, u"https://x.org/p?a=1"},
        {u"  https://x.org/p?a=%41&B \n", d, u"  https://x.org/p?a=%41&B \n"},
        {u"https://x.org/p?UTM_Source=a&k", d, u"https://x.org/p?k"},
        {u"https://x.org/p?%75tm_source=a", d, u"https://x.org/p?%75tm_source=a"},
        {u"https://x.org/p?fbclid=1", {u"   "_qs}, u"https://x.org/p?fbclid=1"},
        {u"https://x.org/p?fbclid=1&a", {u" FBCLID\t"_qs}, u"https://x.org/p?a"},
        {u"https://x.org/p?a=1&b=2#x", {u"*"_qs}, u"https://x.org/p#x"},
        {u"mailto:a@b.org?utm_source=x&subject=hi", d, u"mailto:a@b.org?subject=hi"},
        {u"https://x.org/p#frag?utm_source=a", d, u"https://x.org/p#frag?utm_source=a"},
        {u"https://x.org/p?utm_source=a\nmore", d, u"https://x.org/p?utm_source=a\nmore"},
        {u"https://x.org/p?utm_source=a", {}, u"https://x.org/p?utm_source=a"},
        {u"https://x.org/p?gclid", d, u"https://x.org/p"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LinkCleaner::clean(c.in, c.patterns), s(c.out)) << s(c.in).toStdString();
        // The expected value is worked out from the row itself: cleans() must be true exactly when
        // clean() changes the text, trimming included.
        EXPECT_EQ(LinkCleaner::cleans(c.in, c.patterns), s(c.in) != s(c.out));
    }
}
