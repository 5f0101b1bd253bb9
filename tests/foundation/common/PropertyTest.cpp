#include "foundation/common/Property.h"

#include <gtest/gtest.h>

namespace
{
// Stores the square of what is assigned, so that a property reading the field directly
// instead of through the getter would show.
class Squares
{
public:
    Squares() : value(this, &Squares::setRoot, &Squares::getRoot) {}

    Property<Squares, int> value;

    void setRoot(int root)
    {
        m_square = root * root;
        ++m_sets;
    }
    int getRoot() const { return m_square; }
    int sets() const { return m_sets; }

private:
    int m_square = 0;
    int m_sets = 0;
};
}

TEST(PropertyTest, AssignmentCallsTheSetterAndReadingTheGetter)
{
    Squares squares;
    squares.value = 3;
    EXPECT_EQ(squares.sets(), 1);
    EXPECT_EQ(squares.getRoot(), 9);
    const int read = squares.value;
    EXPECT_EQ(read, 9);
    EXPECT_EQ(squares.value.get(), 9);

    // Between two owners the value travels, the binding stays.
    Squares other;
    other.value = squares.value;
    EXPECT_EQ(other.getRoot(), 81);
    EXPECT_EQ(squares.getRoot(), 9);
}

namespace
{
using SquaresProperty = Property<Squares, int>;

void assignUnbound()
{
    SquaresProperty unbound;
    unbound = 1;
}

int readWithoutOwner()
{
    SquaresProperty property;
    property.bind(nullptr, &Squares::setRoot, &Squares::getRoot);
    return property.get();
}
}

TEST(PropertyDeathTest, AnUnboundPropertyStopsTheProgramNamingTheHeader)
{
    EXPECT_DEATH(assignUnbound(), "common/Property.h");
    EXPECT_DEATH(readWithoutOwner(), "common/Property.h");
}
