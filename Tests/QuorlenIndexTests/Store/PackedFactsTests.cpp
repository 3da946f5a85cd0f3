#include "Store/FileFactsCoding.h"
#include "Store/FileRecord.h"
#include "Store/PackedFacts.h"
#include "Store/Store.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::test;

namespace {

PostFacts fullPost()
{
    PostFacts post(QStringLiteral("Grüße 🚀"), QStringLiteral("2026-03-05"), true,
                   QStringLiteral("the intro"),
                   std::map<QString, QString>{{QStringLiteral("permalink"), QStringLiteral("/a/")},
                                              {QStringLiteral("slug"), QString()}});
    post.titleFocus = true;
    post.published = false;
    post.lists = std::map<QString, QStringList>{
        {QStringLiteral("tags"), {QStringLiteral("a"), QStringLiteral("b c")}},
        {QStringLiteral("empty"), {}}};
    return post;
}

// Every fact of a file in its fullest and emptiest forms.
FileRecord factsOf(bool full)
{
    FileRecord file;
    file.rootID = QStringLiteral("R");
    file.path = QStringLiteral("a.md");
    if (full) {
        file.plan = std::vector<PlanPhaseRecord>{{QStringLiteral("One"), 2, 1, 3},
                                                 {QStringLiteral("Zwei ä"), -4, 0, 1LL << 40}};
        file.post = fullPost();
        file.headings = std::vector<SectionFocus::Heading>{{4, 2, QStringLiteral("Intro"), true, 9},
                                                           {12, 6, QString(), false, -1}};
        file.note = NoteFacts{QStringLiteral("N"), true, QStringLiteral("w"), false};
    } else {
        file.plan = std::vector<PlanPhaseRecord>{};
        file.post = PostFacts();
        file.headings = std::vector<SectionFocus::Heading>{};
        file.note = NoteFacts{};
    }
    return file;
}

// What one packed fact gives back, against the value it was made from.
template <class T>
void expectPacked(const PackedFacts<T>& packed, const T& value, const char* name)
{
    ASSERT_TRUE(packed.has_value()) << name;
    EXPECT_EQ(*packed, value) << name;
    EXPECT_EQ(std::optional<T>(packed), std::optional<T>(value)) << name;
    EXPECT_EQ(packed.bytes(), QByteArrayView(FileFactsCoding::toBinary(value))) << name;
    // Taken back from its bytes, and refused cut short, run on or of another form.
    const QByteArray bytes = packed.bytes().toByteArray();
    const auto taken = PackedFacts<T>::fromBinary(bytes);
    ASSERT_TRUE(taken.has_value()) << name;
    EXPECT_EQ(*taken, packed) << name;
    for (qsizetype size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(PackedFacts<T>::fromBinary(QByteArrayView(bytes).first(size))) << name << size;
    EXPECT_FALSE(PackedFacts<T>::fromBinary(bytes + '\0')) << name;
    QByteArray otherForm = bytes;
    otherForm[0] = 2;
    EXPECT_FALSE(PackedFacts<T>::fromBinary(otherForm)) << name;
}

}  // namespace

// A plan's phases and a post's facts are each one block of its compact form behind one pointer, and
// gives back exactly what the full decode of that form gives.
TEST(PackedFacts, EachFactIsOneCompactBlockDecodedAsTheFullDecode)
{
    static_assert(sizeof(FileRecord::plan) == sizeof(void*));
    static_assert(sizeof(FileRecord::post) == sizeof(void*));
    for (bool full : {true, false}) {
        const FileRecord file = factsOf(full);
        const FileRecord plain = factsOf(full);
        expectPacked(file.plan, *plain.plan, "plan");
        expectPacked(file.post, *plain.post, "post");
    }
    EXPECT_EQ(*factsOf(true).post, fullPost());

    PackedFacts<PostFacts> none;
    EXPECT_FALSE(none.has_value());
    EXPECT_TRUE(none.bytes().isEmpty());
    EXPECT_EQ(std::optional<PostFacts>(none), std::nullopt);
    EXPECT_EQ(none, std::nullopt);
    EXPECT_EQ(none, PackedFacts<PostFacts>(std::optional<PostFacts>()));
    EXPECT_NE(none, PackedFacts<PostFacts>(PostFacts()));
    EXPECT_THROW((void)none.value(), std::bad_optional_access);
}

// Whether a post has a date is read off its compact form alike with and without the texts before
// and after it, and a form that is not a post's has none.
TEST(PackedFacts, APostsDateIsSeenWithoutUnpackingIt)
{
    for (const bool titled : {true, false})
        for (const bool dated : {true, false}) {
            PostFacts post = fullPost();
            if (!titled) post.title.reset();
            if (!dated) post.date.reset();
            EXPECT_EQ(FileFactsCoding::postHasDate(FileFactsCoding::toBinary(post)), dated)
                << titled << dated;
        }
    EXPECT_FALSE(FileFactsCoding::postHasDate({}));
    EXPECT_FALSE(FileFactsCoding::postHasDate("\xff\x01"));
}

// A member changed through the arrow is packed again, in the changed copy only.
TEST(PackedFacts, ChangesThroughTheArrowArePackedAgain)
{
    FileRecord file = factsOf(true);
    FileRecord copy = file;
    EXPECT_EQ(copy, file);
    copy.post->title = QStringLiteral("Other");
    copy.plan->push_back({QStringLiteral("Three"), 20, 0, 2});
    EXPECT_EQ(copy.post->title, QStringLiteral("Other"));
    EXPECT_EQ(file.post->title, fullPost().title);
    EXPECT_EQ(copy.plan->size(), 3u);
    EXPECT_EQ(file.plan->size(), 2u);
    PostFacts expected = fullPost();
    expected.title = QStringLiteral("Other");
    EXPECT_EQ(copy.post.bytes(), QByteArrayView(FileFactsCoding::toBinary(expected)));
    copy = file;
    EXPECT_EQ(copy, file);
}

// A row read back keeps its packed facts in the very bytes it was saved with, and a damaged compact
// column still fails the read.
TEST(PackedFacts, RowsReadBackKeepTheSavedBytes)
{
    auto store = memoryStore();
    ASSERT_NE(store, nullptr);
    const FileRecord file = factsOf(true);
    ASSERT_TRUE(store->save(file, std::nullopt, QDateTime::currentDateTimeUtc()).has_value());
    const auto read = store->allFiles();
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ(read->front(), file);
    EXPECT_EQ(read->front().post.bytes(), file.post.bytes());
    EXPECT_EQ(*read->front().headings, *file.headings);

    for (const char* column : {"plan", "post", "headings", "note"}) {
        auto damaged = memoryStore();
        ASSERT_NE(damaged, nullptr);
        ASSERT_TRUE(damaged->save(file, std::nullopt, QDateTime::currentDateTimeUtc()).has_value());
        execute(damaged->db(), QStringLiteral("UPDATE file SET %1 = substr(%1, 1, length(%1) - 1)")
                                   .arg(QLatin1String(column)));
        EXPECT_FALSE(damaged->allFiles().has_value()) << column;
    }
}
