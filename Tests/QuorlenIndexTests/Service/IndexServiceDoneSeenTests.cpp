/*
 * Checks that done marks are kept per watched folder as well as per item. Two folders with
 * identical notes are indexed, one mark is squashed through the store, and then that folder is
 * removed from the service.
 */
#include "ServiceTestSupport.h"

#include <gtest/gtest.h>

using namespace quorlen;
using namespace quorlen::test;

// Two watched folders holding the same relative file keep marks of their own: squashing one
// leaves the other, and removing one folder leaves the other's marks as they were.
TEST(ServiceDoneSeen, TwoFoldersWithTheSameFileKeepSeparateMarks)
{
    ServiceFixture f;
    const QString one = f.folder(QStringLiteral("one"));
    const QString two = f.folder(QStringLiteral("two"));
    // The same text under the same relative path gives both items the same anchor, so only the
    // folder's id can tell their marks apart.
    for (const QString& folder : {one, two})
        f.write(folder + QStringLiteral("/notes.md"), "- [x] shipped the release #todo\n");
    IndexService& service = f.make(false);
    const QString a = f.addRoot(one);
    const QString b = f.addRoot(two);

    auto marks = [&] {
        return ServiceFixture::result(service.withStore([](Store& store) {
                   return store.doneSeen().value_or(std::map<Store::DoneKey, DoneSeenRecord>{});
               }))
            .value_or(std::map<Store::DoneKey, DoneSeenRecord>{});
    };
    auto before = marks();
    ASSERT_EQ(before.size(), 2u);
    // Taken from one mark and looked up under both folders, which proves that the anchors are
    // equal.
    const QString anchor = before.begin()->first.anchor;
    EXPECT_TRUE(before.contains(Store::DoneKey{a, anchor}));
    EXPECT_TRUE(before.contains(Store::DoneKey{b, anchor}));

    ASSERT_TRUE(ServiceFixture::result(service.withStore([&](Store& store) {
                    return store.setSquashed({{a, anchor}}, true).has_value();
                })).value_or(false));
    auto squashed = marks();
    EXPECT_TRUE(squashed.at(Store::DoneKey{a, anchor}).squashed);
    EXPECT_FALSE(squashed.at(Store::DoneKey{b, anchor}).squashed);

    ASSERT_TRUE(ServiceFixture::result(service.removeRoot(a)).has_value());
    auto after = marks();
    ASSERT_EQ(after.size(), 1u);
    // Compared with the mark as it was before the squash, so neither step may have touched it.
    EXPECT_EQ(after.begin()->second, before.at(Store::DoneKey{b, anchor}));
}
