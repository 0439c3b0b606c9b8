/*
 * Checks the string class through its public calls: a copy shares its source's body until one of
 * them is written, InsertChar and Erase answer 0 when done and 1 when refused, and a missing text
 * (null) stays distinct from an empty one. Every test builds its own strings, so the tests can run
 * in any order.
 */
#include "engine/runtime/core/engine_string.h"

#include <gtest/gtest.h>

namespace vardo {
namespace {

TEST(StringTest, CopyOnWriteKeepsOtherCopy) {
    String a("abc");
    String b(a);
    EXPECT_TRUE(a.SharesBodyWith(b));
    EXPECT_EQ(b.InsertChar('x', 1), 0);
    EXPECT_STREQ(a.Text(), "abc");
    EXPECT_STREQ(b.Text(), "axbc");
    *a.WritableCharAt(0) = 'z';
    EXPECT_STREQ(a.Text(), "zbc");
    EXPECT_STREQ(b.Text(), "axbc");
}

TEST(StringTest, InsertAtEndAppendsPastEndRefuses) {
    String s("ab");
    EXPECT_EQ(s.InsertChar('c', 2), 0);
    EXPECT_STREQ(s.Text(), "abc");
    // The length is 3 here, so position 4 is past the end, while position 2 at length 2 above was
    // an append.
    EXPECT_EQ(s.InsertChar('d', 4), 1);
    EXPECT_STREQ(s.Text(), "abc");
    String none;
    EXPECT_EQ(none.InsertChar('q', 0), 0);
    EXPECT_STREQ(none.Text(), "q");
}

TEST(StringTest, MissingAndEmptyTextsDiffer) {
    String s("hello");
    EXPECT_EQ(s.Erase(0, 5), 0);
    ASSERT_NE(s.Text(), nullptr);
    EXPECT_EQ(s.Length(), 0);
    const String none;
    EXPECT_NE(s, none);
    EXPECT_EQ(none, String(static_cast<const char*>(nullptr)));
    EXPECT_TRUE(none < s);
    EXPECT_FALSE(s < none);
    EXPECT_EQ(s.Erase(0, 1), 1);
    String empty_none;
    EXPECT_EQ(empty_none.Erase(0, 0), 0);
    EXPECT_EQ(empty_none.Text(), nullptr);
}

TEST(StringTest, AppendRules) {
    String s("ab");
    s.Append(String(""));
    EXPECT_STREQ(s.Text(), "ab");
    String empty;
    empty.Append(s);
    // Appending to a missing text takes over the other string's body instead of copying its
    // characters.
    EXPECT_TRUE(empty.SharesBodyWith(s));
    String t("cd");
    String before(s);
    s.Append(t);
    EXPECT_STREQ(s.Text(), "abcd");
    EXPECT_STREQ(before.Text(), "ab");
}

TEST(StringTest, SelfAssignmentAndTextAssignment) {
    String s("keep");
    String& alias = s;
    s = alias;
    EXPECT_STREQ(s.Text(), "keep");
    String shared(s);
    shared = "other";
    EXPECT_STREQ(s.Text(), "keep");
    EXPECT_STREQ(shared.Text(), "other");
    shared = static_cast<const char*>(nullptr);
    EXPECT_EQ(shared.Text(), nullptr);
}

TEST(StringTest, OrderingIsByUnsignedBytes) {
    EXPECT_TRUE(String("B") < String("a"));
    EXPECT_TRUE(String("ab") < String("abc"));
    // The byte 0xE9 is 233 unsigned but negative as a signed char, which would sort it before 'a'
    // (97).
    EXPECT_TRUE(String("a") < String("\xe9"));
    EXPECT_TRUE(String() <= String());
    EXPECT_FALSE(String() < String());
}

}  // namespace
}  // namespace vardo
