/*
 * Pins down which C++ types a Value can be read as and what comes out. The first test runs a table
 * of numbers, enumerators and strings past ValueFits, which answers whether a conversion is
 * allowed, and then reads a few of them with ValueAs, which performs it. The second stores one
 * struct by value, by pointer and by shared pointer and reads each back through the same calls.
 */
#include "engine/core/Value.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace zorvo
{
namespace
{
enum class Colour
{
    RED,
    GREEN
};
enum class Shape
{
    ROUND
};
struct Record
{
    int id = 0;
};

TEST(ValueRules, NumbersEnumerationsAndStrings)
{
    struct Case
    {
        Value v;
        bool toInt, toShort, toEnum, toFloat, toDouble, toBool, toString;
    };
    // Integers are judged by their value: 3 fits a short, while 2^40 fits neither int nor short
    // yet still converts to float. A float widens to double, but a double does not narrow to
    // float.
    const Case cases[] = {
        {Value(3), true, true, true, true, true, false, false},
        {Value(int64_t(1) << 40), false, false, true, true, true, false, false},
        {Value(Colour::GREEN), true, true, true, false, false, false, false},
        {Value(Shape::ROUND), true, true, false, false, false, false, false},
        {Value(1.5f), false, false, false, true, true, false, false},
        {Value(1.5), false, false, false, false, true, false, false},
        {Value(true), false, false, false, false, false, true, false},
        {Value("text"), false, false, false, false, false, false, true},
        {Value(nullptr), false, false, false, false, false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.v.Describe());
        EXPECT_EQ(ValueFits<int>(c.v), c.toInt);
        EXPECT_EQ(ValueFits<short>(c.v), c.toShort);
        EXPECT_EQ(ValueFits<Colour>(c.v), c.toEnum);
        EXPECT_EQ(ValueFits<float>(c.v), c.toFloat);
        EXPECT_EQ(ValueFits<double>(c.v), c.toDouble);
        EXPECT_EQ(ValueFits<bool>(c.v), c.toBool);
        EXPECT_EQ(ValueFits<const std::string&>(c.v), c.toString);
        EXPECT_TRUE(ValueFits<const Value&>(c.v));
    }
    EXPECT_EQ(ValueAs<Colour>(Value(1)), Colour::GREEN);
    EXPECT_EQ(ValueAs<int>(Value(Colour::GREEN)), 1);
    EXPECT_EQ(ValueAs<double>(Value(2)), 2.0);
    // A null reads as an empty string, in line with its toString entry in the table.
    EXPECT_EQ(ValueAs<const std::string&>(Value(nullptr)), "");
    EXPECT_FALSE(ValueFits<unsigned>(Value(-1)));
}

TEST(ValueRules, RecordsByValuePointerOrSharedPointer)
{
    Record r{7};
    const Value byValue(r), byPointer(&r), byShared(std::make_shared<Record>(Record{9})),
        wrong(std::string("x"));
    EXPECT_EQ(ValueAs<const Record&>(byValue).id, 7);
    EXPECT_EQ(ValueAs<const Record&>(byPointer).id, 7);
    EXPECT_EQ(ValueAs<const Record&>(byShared).id, 9);
    EXPECT_EQ(ValueAs<Record*>(byPointer), &r);
    EXPECT_FALSE(ValueFits<const Record&>(wrong));
    // A reference needs an object to bind to, so null is refused here but accepted as a pointer.
    EXPECT_FALSE(ValueFits<const Record&>(Value(nullptr)));
    EXPECT_TRUE(ValueFits<Record*>(Value(nullptr)));
    // The pointer type matches, so this refusal depends on the pointer's value being null.
    EXPECT_FALSE(ValueFits<const Record&>(Value(static_cast<Record*>(nullptr))));
}
} // namespace
} // namespace zorvo
