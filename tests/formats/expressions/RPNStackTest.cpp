/*
 * Checks the stack that expression tokens work on: the items it holds, their order, and the two
 * ways it deals with a fault. Popping an empty stack throws, while a stack set to defer faults
 * records a division by zero and lets the caller ask for it.
 */
#include "formats/expressions/RPNStack.h"

#include "formats/expressions/ExpError.h"
#include "formats/expressions/ExpressionFvDiv.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(RPNStackItemTest, ANewItemIsTheNumberOneAndATextKeepsIt)
{
    RPNStackItem item;
    EXPECT_EQ(item.getKind(), RPN_ITEM_NUMBER);
    EXPECT_EQ(item.getNumber(), 1.0);
    EXPECT_TRUE(item.getString().empty());
    item.setString("curve");
    EXPECT_EQ(item.getKind(), RPN_ITEM_STRING);
    EXPECT_EQ(item.getNumber(), 1.0);
    item.setNumber(2.5);
    EXPECT_EQ(item.getKind(), RPN_ITEM_NUMBER);
    EXPECT_EQ(item.getNumber(), 2.5);
}

TEST(RPNStackTest, PopsTheLastPushedFirst)
{
    RPNStack stack;
    stack.pushNumber(1);
    stack.pushString("two");
    stack.pushNumber(3);
    EXPECT_EQ(stack.pop().getNumber(), 3);
    const RPNStackItem text = stack.pop();
    EXPECT_EQ(text.getString(), "two");
    // The text item still carries the default number, so a text used as a number counts as 1.
    EXPECT_EQ(text.getNumber(), 1.0);
    EXPECT_EQ(stack.pop().getNumber(), 1);
    EXPECT_TRUE(stack.empty());
}

TEST(RPNStackTest, PoppingAnEmptyStackIsAStackUnderflow)
{
    RPNStack stack;
    try
    {
        stack.pop();
        // Reached only if pop() returned without throwing.
        FAIL();
    }
    catch (const ExpError::SyntaxError& e)
    {
        EXPECT_EQ(e.getMessage(), "RPNStack::pop() stack underflow");
    }
    EXPECT_TRUE(stack.empty());
    stack.clear();
    EXPECT_TRUE(stack.empty());
    stack.pushNumber(1);
    stack.pushNumber(2);
    stack.clear();
    EXPECT_EQ(stack.size(), 0u);
}

TEST(RPNStackTest, ADeferringStackTakesADivisionByZeroInsteadOfAThrow)
{
    ExpressionFvDiv divide;
    RPNStack stack;
    stack.setDeferFaults(true);
    stack.pushNumber(5);
    // Negative zero compares equal to zero, so it faults too, and the message keeps its sign.
    stack.pushNumber(-0.0);
    EXPECT_NO_THROW(divide.interpret(stack));
    EXPECT_TRUE(stack.faulted());
    // Both operands are taken and no quotient is pushed.
    EXPECT_TRUE(stack.empty());
    EXPECT_EQ(stack.faultMessage(), "divide by zero: 5.000000/-0.000000");
    stack.clearFault();
    EXPECT_FALSE(stack.faulted());
    EXPECT_EQ(stack.faultMessage(), "");
    // A NaN divisor still divides, on either kind of stack.
    stack.pushNumber(1);
    stack.pushNumber(std::nan(""));
    divide.interpret(stack);
    EXPECT_FALSE(stack.faulted());
    EXPECT_TRUE(std::isnan(stack.pop().getNumber()));
}
