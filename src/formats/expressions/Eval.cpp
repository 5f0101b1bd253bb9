/*
 * Computes statements by recursive descent while it reads the text, building no tree. evaluate
 * fetches a statement's first token; expr, term and prim each take a flag that tells whether to
 * fetch a token first, and leave the token after their operand in m_token. That one token of
 * lookahead is the state they share, with the number or name last read. Errors leave evaluate as
 * exceptions.
 */
#include "formats/expressions/Eval.h"

#include "formats/expressions/CLocaleChar.h"
#include "formats/expressions/CLocaleNumber.h"
#include "formats/expressions/CalculatorLevels.h"
#include "formats/expressions/ExpressionNesting.h"

#include <cmath>
#include <string>

Eval::Eval() : m_token(';'), m_numberValue(0), m_lastResult(0)
{
}

void Eval::addConstants()
{
    m_symbols["pi"] = M_PI;
    m_symbols["e"] = 2.718281828459045;
}

double Eval::evaluate(const wxString& text)
{
    // An earlier run leaves the end-of-file flag set and str does not reset it; the loop below
    // would then not run at all.
    m_input.clear();
    // Sized, so that a NUL character is read like any other instead of ending the text.
    const wxScopedCharBuffer bytes = text.utf8_str();
    m_input.str(std::string(bytes.data(), bytes.length()));
    while (!m_input.eof())
    {
        getToken();
        if (m_token == TOKEN_END)
            break;
        if (m_token == ';')
            continue;
        // A throw here leaves m_lastResult at the last statement that finished. Text without
        // statements returns that value too, even from an earlier call.
        m_lastResult = expr(false);
    }
    return m_lastResult;
}

int Eval::getToken()
{
    int c = m_input.get();
    while (CLocaleChar::isBlank(c))
        c = m_input.get();
    if (c == std::char_traits<char>::eof())
        return m_token = TOKEN_END;
    switch (c)
    {
    case '\n':
    case ';':
        return m_token = ';';
    case '(':
    case ')':
    case '*':
    case '+':
    case '-':
    case '/':
    case '=':
        return m_token = c;
    default:
        break;
    }
    if (isNumberChar(c))
    {
        // Put back, so that readNumber collects the whole run.
        m_input.unget();
        m_numberValue = readNumber();
        return m_token = TOKEN_NUMBER;
    }
    if (CLocaleChar::isLetter(c))
    {
        m_input.unget();
        m_name = readName();
        return m_token = TOKEN_NAME;
    }
    throw SyntaxError("Bad token!");
}

double Eval::prim(bool get)
{
    // Groups, minus signs and assignments all recurse through prim, so this check bounds them;
    // long sums and products loop instead.
    const ExpressionNesting level(m_depth);
    if (level.tooDeep())
        throw SyntaxError("Nested too deep!\n");
    if (get)
        getToken();
    switch (m_token)
    {
    case TOKEN_NUMBER:
        return CalculatorLevels::numberValue(m_numberValue, [this] { getToken(); });
    case TOKEN_NAME:
    {
        const auto it = m_symbols.find(m_name);
        if (it == m_symbols.end())
            throw SyntaxError("Symbol not found: " + m_name + "\n");
        // An assignment gives the value of its right side; the constants stay as they are.
        return CalculatorLevels::namedValue(it->second, [this] { return getToken(); }, [this] { return expr(true); });
    }
    case '(':
        return CalculatorLevels::parenthesised<SyntaxError>(
            m_token, [this] { return expr(true); }, [this] { getToken(); }, "')' expected!\n");
    case '-':
        // Binds tighter than the products: -2*3 is (-2)*3, and 2--3 gives 5.
        return -prim(true);
    default:
        throw SyntaxError("Primary symbol expected!\n");
    }
}

double Eval::term(bool get)
{
    // m_token goes by reference, so product sees the tokens that prim and the later operands read.
    return CalculatorLevels::product<ZeroDivideException>(m_token, prim(get),
                                                          [this] { return prim(true); });
}

double Eval::expr(bool get)
{
    return CalculatorLevels::sum(m_token, term(get), [this] { return term(true); });
}

double Eval::readNumber()
{
    return CalculatorLevels::readNumber(m_input);
}

wxString Eval::readName()
{
    std::string run;
    for (int c = m_input.peek(); CLocaleChar::isLetter(c) || CLocaleChar::isDigit(c); c = m_input.peek())
        run += static_cast<char>(m_input.get());
    return wxString(run);
}

bool Eval::isNumberChar(int c)
{
    return c == '.' || CLocaleChar::isDigit(c);
}

wxString boolToString(bool value)
{
    return value ? "true" : "false";
}
