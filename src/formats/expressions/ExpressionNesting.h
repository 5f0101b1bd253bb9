#pragma once

#include <string_view>

// How deep the expressions of every evaluator may nest. Real formulas use a handful of
// levels; a deeper text is refused, so that no description or typed text can make an
// evaluation crawl on every frame or run the stack out.
//
// An object marks one level for as long as it lives.
class ExpressionNesting
{
public:
    static constexpr int kMax = 64;

    // The deepest nesting of parentheses outside double-quoted literals.
    static int depthOf(std::wstring_view text);

    explicit ExpressionNesting(int& depth) : m_depth(depth) { ++m_depth; }
    ~ExpressionNesting() { --m_depth; }
    ExpressionNesting(const ExpressionNesting&) = delete;
    ExpressionNesting& operator=(const ExpressionNesting&) = delete;

    bool tooDeep() const { return m_depth > kMax; }

private:
    int& m_depth;
};
