/*
 * Evaluates statements straight from a stream by recursive descent, with variables from a table
 * and functions made from registered prototypes. Control runs from expr, the conditional, down
 * through the bitwise, relational, shift, sum and product levels to prim, which comes back to expr
 * for groups, assignments and function arguments. Each level starts on a current token, or fetches
 * it when its flag says so, and leaves the first token it cannot use in m_token for its caller.
 * Syntax errors and zero divisions are caught per statement, so the result is that of the last
 * statement that finished.
 */
#include "formats/expressions/Evaluation.h"

#include "foundation/common/Logger.h"
#include "formats/expressions/CLocaleChar.h"
#include "formats/expressions/CLocaleNumber.h"
#include "formats/expressions/CalculatorLevels.h"
#include "formats/expressions/Error.h"
#include "formats/expressions/ExpressionNesting.h"
#include "formats/expressions/FunctionBase.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace
{
const int kEof = std::char_traits<char>::eof();

// Points and brackets belong to names, so a[3].b is one name and not an indexed access.
bool isNameChar(int c)
{
    return CLocaleChar::isLetter(c) || CLocaleChar::isDigit(c) || c == '_' || c == '.' || c == '['
           || c == ']';
}

// Values outside the 32-bit range, NaN and the infinities become the smallest integer, as
// the processor's own conversion does.
int32_t toInt32(double value)
{
    // Truncation goes toward zero, so -1.5 becomes -1. The range test is negated because a NaN
    // fails both comparisons; casting a value out of range would be undefined.
    const double t = std::trunc(value);
    if (!(t >= INT32_MIN && t <= INT32_MAX))
        return INT32_MIN;
    return static_cast<int32_t>(t);
}
}

Evaluation::Evaluation()
    : m_input(nullptr), m_variableTable(nullptr), m_numberValue(0), m_token(';'), m_errorCount(0)
{
}

double Evaluation::evaluate(const wxString& text)
{
    // Sized, so that a NUL character ends a statement instead of the text.
    const wxScopedCharBuffer bytes = text.utf8_str();
    std::istringstream stream(std::string(bytes.data(), bytes.length()));
    const double result = evaluateStream(stream);
    // The stream is local, so the pointer must not outlive this call.
    m_input = nullptr;
    return result;
}

double Evaluation::evaluateStream(std::istringstream& stream)
{
    m_input = &stream;
    double result = 0;
    while (m_input->peek() != kEof)
    {
        try
        {
            getToken();
            if (m_token == TOKEN_END)
                break;
            if (m_token == ';')
                continue;
            // Assigned only when expr returns: "2;1/0" gives 2, because the division throws before
            // it can replace the result.
            result = expr(false);
        }
        catch (const Error::ZeroDivide&)
        {
            skipStatement();
        }
        catch (const Error::SyntaxError&)
        {
            skipStatement();
        }
    }
    return result;
}

void Evaluation::registerFunction(const wxString& name, FunctionBase* prototype)
{
    m_functions[name] = prototype;
}

int Evaluation::getToken()
{
    int c = m_input->peek();
    while (CLocaleChar::isBlank(c))
    {
        m_input->get();
        c = m_input->peek();
    }
    if (c == kEof)
        return m_token = TOKEN_END;
    // A NUL has to be handled before the strchr below, which would find it as the terminator of
    // the operator list and make it a token.
    if (c == '\0' || c == '\n' || c == ';')
    {
        m_input->get();
        return m_token = ';';
    }
    if (std::strchr("&()*+,-/:=?|", c))
    {
        m_input->get();
        return m_token = c;
    }
    if (c == '<' || c == '>')
    {
        m_input->get();
        // Only two adjacent signs make a shift; "< <" with a blank gives two relation tokens.
        if (m_input->peek() != c)
            return m_token = c;
        m_input->get();
        return m_token = c == '<' ? TOKEN_SHIFT_LEFT : TOKEN_SHIFT_RIGHT;
    }
    if (c == '.' || CLocaleChar::isDigit(c))
    {
        m_numberValue = readNumber();
        return m_token = TOKEN_NUMBER;
    }
    if (c == '"')
    {
        m_input->get();
        m_text = readName();
        const int after = m_input->get();
        if (after == ')')
            return m_token = ')';
        if (after != '"' && after != kEof)
            Logger::logMessage(0, "Evaluation::prim() in get_token \": c=%c", after);
        return m_token = TOKEN_STRING;
    }
    if (CLocaleChar::isLetter(c))
    {
        m_text = readName();
        // The "(" must follow the name directly, otherwise the name is a variable. It is consumed
        // here, so call starts at the first argument.
        if (m_input->peek() == '(')
        {
            m_input->get();
            return m_token = TOKEN_FUNCTION;
        }
        return m_token = TOKEN_NAME;
    }
    throw Error::SyntaxError("bad token");
}

double Evaluation::prim(bool get)
{
    const ExpressionNesting level(m_depth);
    if (level.tooDeep())
        throw Error::SyntaxError("nested too deep");
    if (get)
        getToken();
    switch (m_token)
    {
    case TOKEN_NUMBER:
        return CalculatorLevels::numberValue(m_numberValue, [this] { getToken(); });
    case TOKEN_NAME:
    {
        // Checked only when a name turns up, so expressions of plain numbers work without a table.
        if (!m_variableTable)
            throw Error::SyntaxError("table is not set!)");
        auto it = m_variableTable->find(m_text);
        if (it == m_variableTable->end())
        {
            Logger::logMessage(0, "%s",
                               "Evaluation::prim() variable not found in hash table!!! " + m_text);
            // The name is entered with 0, so the table grows and the message is logged once per
            // name as long as the entry stays.
            it = m_variableTable->insert(DoubleHash::value_type(m_text, 0.0)).first;
        }
        // An assignment gives the value of its right side and leaves the table as it is.
        return CalculatorLevels::namedValue(it->second, [this] { return getToken(); }, [this] { return expr(true); });
    }
    case TOKEN_FUNCTION:
        return call();
    case '(':
        return CalculatorLevels::parenthesised<Error::SyntaxError>(
            m_token, [this] { return expr(true); }, [this] { getToken(); }, ") expected");
    case '-':
        return -prim(true);
    default:
        throw Error::SyntaxError("primary expected");
    }
}

double Evaluation::call()
{
    // Looked up first, because reading the arguments overwrites m_text.
    const auto it = m_functions.find(m_text);
    if (it == m_functions.end())
        throw Error::SyntaxError(wxString::Format("function %s not found!", m_text));
    // Each call fills an object of its own, so f(f(1)) does not mix its arguments, and the object
    // is freed when an argument throws.
    const std::unique_ptr<FunctionBase> function(it->second->create());
    // For f(1,2), expr reads 1 and stops at the comma, the next round reads 2 and stops at ")". If
    // the text ends first, expr meets TOKEN_END and throws.
    while (m_token != ')')
    {
        getToken();
        if (m_token == TOKEN_STRING)
        {
            function->addText(m_text);
            getToken();
        }
        else
        {
            function->addValue(expr(false));
        }
    }
    // This also runs for a call in a branch that is not taken.
    const double value = function->evaluate();
    getToken();
    return value;
}

double Evaluation::term(bool get)
{
    // While m_untaken is raised, a zero divisor gives 0 instead of throwing.
    return CalculatorLevels::product<Error::ZeroDivide>(m_token, prim(get), [this] { return prim(true); },
                                                        m_untaken > 0);
}

double Evaluation::sum(bool get)
{
    return CalculatorLevels::sum(m_token, term(get), [this] { return term(true); });
}

double Evaluation::shift(bool get)
{
    double left = sum(get);
    while (m_token == TOKEN_SHIFT_LEFT || m_token == TOKEN_SHIFT_RIGHT)
    {
        // Noted before sum(true) replaces m_token.
        const bool toLeft = m_token == TOKEN_SHIFT_LEFT;
        const int32_t value = toInt32(left);
        // Only the low five bits count, since shifting by 32 or more is undefined: 1<<33 gives 2.
        const int count = toInt32(sum(true)) & 31;
        // Shifted as unsigned to the left, so that negative values shift without overflow.
        left = toLeft ? static_cast<int32_t>(static_cast<uint32_t>(value) << count) : value >> count;
    }
    return left;
}

double Evaluation::relation(bool get)
{
    double left = shift(get);
    while (m_token == '<' || m_token == '>')
    {
        const bool less = m_token == '<';
        const double right = shift(true);
        // Chains compare the previous 1 or 0: 3>2>1 becomes 1>1 and gives 0.
        left = (less ? left < right : left > right) ? 1 : 0;
    }
    return left;
}

double Evaluation::andExpr(bool get)
{
    double left = relation(get);
    // Only operands of "&" lose their fraction, 6.9&3 gives 2; a lone relation passes unchanged.
    while (m_token == '&')
        left = toInt32(left) & toInt32(relation(true));
    return left;
}

double Evaluation::orExpr(bool get)
{
    double left = andExpr(get);
    while (m_token == '|')
        left = toInt32(left) | toInt32(relation(true));
    return left;
}

double Evaluation::expr(bool get)
{
    const double condition = orExpr(get);
    if (m_token != '?')
        return condition;
    // Chained conditionals recurse from here after prim has returned, so they need a check of
    // their own.
    const ExpressionNesting level(m_depth);
    if (level.tooDeep())
        throw Error::SyntaxError("nested too deep");
    // Both branches are read; only the one the condition takes may fail the statement.
    const bool yesTaken = condition != 0;
    const double yes = branch(yesTaken);
    if (m_token != ':')
        throw Error::SyntaxError(": expected");
    // The second branch is a full expression, so conditionals group to the right: 0?1:0?2:3 gives
    // 3.
    const double no = branch(!yesTaken);
    return yesTaken ? yes : no;
}

double Evaluation::branch(bool taken)
{
    if (taken)
        return expr(true);
    // A counter and not a flag, because branches nest: in 0?(0?1:1/0):5 the inner division is
    // taken but still lies inside an untaken branch, and the result is 5.
    ++m_untaken;
    try
    {
        const double value = expr(true);
        --m_untaken;
        return value;
    }
    catch (...)
    {
        // Without this, a syntax error in the branch would leave the count raised, and zero
        // divisors in later statements would no longer throw.
        --m_untaken;
        throw;
    }
}

wxString Evaluation::readName()
{
    std::string run;
    while (isNameChar(m_input->peek()))
        run += static_cast<char>(m_input->get());
    return wxString(run);
}

double Evaluation::readNumber()
{
    return CalculatorLevels::readNumber(*m_input);
}

void Evaluation::skipStatement()
{
    // Syntax errors and zero divisions count alike.
    ++m_errorCount;
    for (int c = m_input->get(); c != kEof; c = m_input->get())
    {
        if (c == '\n' || c == ';')
        {
            m_input->get();
            return;
        }
    }
}
