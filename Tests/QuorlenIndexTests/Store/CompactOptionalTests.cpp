#include "Paths/RootPath.h"
#include "Store/OptionalDateTime.h"
#include "Store/SharedOptional.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace quorlen;
using namespace Qt::StringLiterals;

// It reads and compares as a std::optional does, at the size of a pointer; copies share the one
// value, which a reader wanting a std::optional is handed without a copy.
TEST(SharedOptional, ReadsAsAnOptionalAndCopiesShareOneValue)
{
    static_assert(sizeof(SharedOptional<RootPath>) == sizeof(void*));
    SharedOptional<RootPath> none;
    EXPECT_FALSE(none);
    EXPECT_TRUE(none == std::nullopt);
    EXPECT_EQ(none.optional(), std::nullopt);
    EXPECT_EQ(none.value_or(RootPath{u"r"_s, u"x"_s}).path, u"x"_s);

    const RootPath project{u"r"_s, u"projects/a"_s};
    SharedOptional<RootPath> one = project;
    SharedOptional<RootPath> copy = one;
    EXPECT_TRUE(copy.sharesWith(one));
    EXPECT_EQ(copy->path, u"projects/a"_s);
    EXPECT_EQ(&copy.optional(), &one.optional());
    EXPECT_TRUE(copy == project);
    EXPECT_TRUE(copy == std::optional<RootPath>(project));

    // An equal value made apart is equal but not shared; replacing one copy leaves the others.
    const SharedOptional<RootPath> apart = std::optional<RootPath>(project);
    EXPECT_TRUE(apart == one);
    EXPECT_FALSE(apart.sharesWith(one));
    copy = RootPath{u"r"_s, u"projects/b"_s};
    EXPECT_EQ(one->path, u"projects/a"_s);
    EXPECT_FALSE(copy == one);
    copy.reset();
    EXPECT_TRUE(copy == none);
}

// It reads and compares as a std::optional<QDateTime> does, in the size of the moment itself;
// the moment keeps how it is written.
TEST(OptionalDateTime, ReadsAsAnOptionalMomentInTheSizeOfOne)
{
    static_assert(sizeof(OptionalDateTime) == sizeof(QDateTime));
    OptionalDateTime date;
    EXPECT_FALSE(date);
    EXPECT_TRUE(date == std::nullopt);
    EXPECT_EQ(std::optional<QDateTime>(date), std::nullopt);
    EXPECT_TRUE(OptionalDateTime(std::optional<QDateTime>()) == date);

    const QDateTime moment(QDate(2026, 3, 1), QTime(12, 0), QTimeZone(3600));
    date = std::optional<QDateTime>(moment);
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(date->timeSpec(), moment.timeSpec());
    EXPECT_EQ(date->toString(Qt::ISODate), moment.toString(Qt::ISODate));
    EXPECT_TRUE(date == moment);
    EXPECT_TRUE(date == std::optional<QDateTime>(moment));
    EXPECT_FALSE(date == OptionalDateTime());
    EXPECT_EQ(date.value_or(QDateTime()), moment);
    date.reset();
    EXPECT_FALSE(date.has_value());
}
