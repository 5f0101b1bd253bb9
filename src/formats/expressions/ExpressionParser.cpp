/*
 * Evaluates an infix formula by recursive descent, computing values directly instead of building a
 * tree. parse loads the first token, the five operator levels call each other from loosest to
 * tightest, and each parsing routine leaves the token after its own part as the current one.
 * Arguments of a call gather on the stack of the current nesting level until eval_function picks
 * the function by name and argument count. Errors are thrown as ExpressionException and caught in
 * parse, which restores the nesting level before it returns NaN or rethrows.
 */
#include "formats/expressions/ExpressionParser.h"

#include "foundation/common/Logger.h"
#include "foundation/common/PseudoRandom.h"
#include "formats/expressions/CLocaleNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

namespace
{
const size_t kInitialStacks = 50;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The ids double as precedence groups: parse_operators accepts a contiguous range, namely 0 to 1,
// 3 to 6, 7 to 12, 13 to 14 or 15 to 18. Renumbering an operator therefore changes how tightly it
// binds. OP_NOT lies in none of the ranges, because parse_unary handles it as a prefix.
enum Operator
{
    OP_AND = 0,
    OP_OR = 1,
    OP_NOT = 2,
    OP_BIT_AND = 3,
    OP_BIT_OR = 4,
    OP_SHIFT_LEFT = 5,
    OP_SHIFT_RIGHT = 6,
    OP_EQUAL = 7,
    OP_NOT_EQUAL = 8,
    OP_LESS = 9,
    OP_GREATER = 10,
    OP_LESS_EQUAL = 11,
    OP_GREATER_EQUAL = 12,
    OP_PLUS = 13,
    OP_MINUS = 14,
    OP_MULTIPLY = 15,
    OP_DIVIDE = 16,
    OP_MODULO = 17,
    OP_XOR = 18
};

// A line break is not a blank here; get_token rejects it as a syntax error.
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// ASCII only, so a byte above 127 neither starts nor continues a name.
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isOperatorChar(char c)
{
    // strchr also finds the terminating zero of its list, so a zero byte in the text has to be
    // excluded first.
    return c != '\0' && std::strchr("&|<>=+/*%^!", c) != nullptr;
}

// Values outside the 32-bit range, infinities included, become the smallest integer.
int32_t truncatedInt32(double value)
{
    const double t = std::trunc(value);
    // Written as a negation so that NaN, which fails both comparisons, takes this branch too and
    // never reaches the cast.
    if (!(t >= INT32_MIN && t <= INT32_MAX))
        return INT32_MIN;
    return static_cast<int32_t>(t);
}

// One byte per character, so that columns stay character positions. Characters beyond
// ISO 8859-1 cannot start a token either way, so any byte above 127 serves for them.
std::string toSingleBytes(const wxString& text)
{
    std::string bytes;
    bytes.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        const wxUint32 c = static_cast<wxUint32>((*it).GetValue());
        bytes.push_back(static_cast<char>(c <= 0xFF ? c : 0xFF));
    }
    return bytes;
}

double fnSqr(double x)
{
    return x * x;
}

double fnPow10(double x)
{
    return std::pow(10.0, x);
}

// Works on the truncated integer, so abs(-2.7) is 2. The step through long long is needed because
// the magnitude of INT32_MIN, 2147483648, does not fit in 32 bits.
double fnAbs(double x)
{
    if (std::isnan(x))
        return x;
    return static_cast<double>(std::llabs(static_cast<long long>(truncatedInt32(x))));
}

// Drawn afresh from the calendar second on every call, so calls within one second agree;
// the program's shared sequence (and the C library's generator) are left alone.
double fnRandom(double x)
{
    if (std::isnan(x))
        return x;
    const long long n = std::llabs(static_cast<long long>(truncatedInt32(x)));
    // The truncated bound is the divisor below, so rnd(0.5) has no result either. Otherwise the
    // result lies from 0 to n - 1: rnd(10) and rnd(-10) both give 0 to 9.
    if (n == 0)
        return kNaN;
    // Two 15-bit draws make 30 bits, so a large bound still reaches its whole range.
    const uint32_t second = static_cast<uint32_t>(std::time(nullptr));
    const long long drawn = (static_cast<long long>(PseudoRandom::firstAfterSeed(second)) << 15) |
                            PseudoRandom::firstAfterSeed(second ^ 0x9E3779B9u);
    return static_cast<double>(drawn % n);
}

// With a NaN on either side the second argument is returned: min(NaN, 3) is 3, min(3, NaN) is NaN.
double fnMin(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return b;
    return b < a ? b : a;
}

double fnMax(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return b;
    return a < b ? b : a;
}

// Both branches are already evaluated when this runs, so an error in the one not chosen still
// fails the expression. A NaN condition differs from 0 and selects yes.
double fnIf(double condition, double yes, double no)
{
    return condition != 0 ? yes : no;
}
}

ExpressionParser::ExpressionParser()
    : m_variables(new VariableList()), m_ownsVariables(true), m_stacks(kInitialStacks)
{
    useBuiltInFunctions();
}

// The function pointers refer to empty maps instead of being null, so lookup can search them
// without a check and reports any call as an unknown function.
ExpressionParser::ExpressionParser(VariableList* variables)
    : m_variables(variables), m_ownsVariables(false), m_stacks(kInitialStacks)
{
    static const std::map<std::string, Function1> none1;
    static const std::map<std::string, Function2> none2;
    static const std::map<std::string, Function3> none3;
    m_functions1 = &none1;
    m_functions2 = &none2;
    m_functions3 = &none3;
}

ExpressionParser::~ExpressionParser()
{
    if (m_ownsVariables)
        delete m_variables;
}

// The lambdas select the double overloads of the overloaded library functions and convert to plain
// function pointers. The same name may stand in several tables, since the number of arguments
// decides which one is searched.
void ExpressionParser::useBuiltInFunctions()
{
    static const std::map<std::string, Function1> functions1 = {
        {"sin", [](double x) { return std::sin(x); }},
        {"cos", [](double x) { return std::cos(x); }},
        {"tan", [](double x) { return std::tan(x); }},
        {"asin", [](double x) { return std::asin(x); }},
        {"acos", [](double x) { return std::acos(x); }},
        {"atan", [](double x) { return std::atan(x); }},
        {"exp", [](double x) { return std::exp(x); }},
        {"log", [](double x) { return std::log(x); }},
        {"pow10", fnPow10},
        {"sqrt", [](double x) { return std::sqrt(x); }},
        {"sqr", fnSqr},
        {"ceil", [](double x) { return std::ceil(x); }},
        {"floor", [](double x) { return std::floor(x); }},
        {"abs", fnAbs},
        {"rnd", fnRandom},
        {"rand", fnRandom},
    };
    static const std::map<std::string, Function2> functions2 = {
        {"atan2", [](double y, double x) { return std::atan2(y, x); }},
        {"pow", [](double x, double y) { return std::pow(x, y); }},
        {"min", fnMin},
        {"max", fnMax},
    };
    static const std::map<std::string, Function3> functions3 = {{"if", fnIf}};
    m_functions1 = &functions1;
    m_functions2 = &functions2;
    m_functions3 = &functions3;
}

// A null list is accepted: variables then fail as unknown, and neither setVariable nor parse
// stores anything.
void ExpressionParser::setVariables(VariableList* variables)
{
    if (m_ownsVariables)
        delete m_variables;
    m_ownsVariables = false;
    m_variables = variables;
}

void ExpressionParser::setVariable(const wxString& name, double value)
{
    if (m_variables)
        m_variables->set(name, value);
}

// Leaves the variables, the argument stacks and the last expression text alone. parse sets the
// text and token fields itself, but takes m_level as it finds it.
void ExpressionParser::reset()
{
    m_text.clear();
    m_cursor = 0;
    m_token.clear();
    m_tokenKind = TOKEN_NONE;
    m_operator = -1;
    m_level = 0;
}

double ExpressionParser::parse(const wxString& expression, bool logErrors, bool throwErrors)
{
    // Stored before anything can fail, because failAt puts this text into the exception.
    m_expression = expression;
    const int startLevel = m_level;
    try
    {
        m_text = toSingleBytes(expression);
        m_cursor = 0;
        m_token.clear();
        m_tokenKind = TOKEN_NONE;
        m_operator = -1;
        // Also without throwErrors: a cut-off expression would evaluate to something else.
        if (m_text.size() > kMaxLength)
            failAt(static_cast<int>(kMaxLength + 1), ExpressionException::TOO_LONG);
        m_value = 0;
        get_token();
        // Without throwErrors an empty text still fails, but later, in parse_number, and ends as
        // NaN.
        if (throwErrors && tokenIs(TOKEN_DELIMITER, ""))
            fail(ExpressionException::EMPTY_EXPRESSION);
        m_value = parse_logical();
        if (throwErrors)
        {
            // After a complete expression the current token should be the empty end marker. "2 3"
            // stops at the number 3 and "1 = 2" at "=", which has no operator id; with throwErrors
            // both are errors, otherwise the values 2 and 1 read so far are returned.
            switch (m_tokenKind)
            {
            case TOKEN_NUMBER:
            case TOKEN_VARIABLE:
            case TOKEN_FUNCTION:
            case TOKEN_COMMA:
                fail(ExpressionException::UNEXPECTED_END);
            case TOKEN_DELIMITER:
                if (!m_token.empty())
                    fail(ExpressionException::UNKNOWN_OPERATOR, m_token.c_str());
                break;
            default:
                break;
            }
        }
        // Comes after the leftover check, so a rejected text leaves the earlier "result" in place.
        if (m_variables)
            m_variables->set("result", m_value);
        return m_value;
    }
    catch (const ExpressionException& e)
    {
        // Arguments a failed evaluation left behind would be counted by the next call.
        for (size_t i = static_cast<size_t>(startLevel) + 1; i < m_stacks.size(); ++i)
            m_stacks[i].clear();
        m_level = startLevel;
        if (logErrors)
        {
            Logger::logMessage(0, "ExpressionParser::parse() - %s", e.getMessage());
            Logger::logMessage(0, "ExpressionParser::parse() - %s", e.caretLine());
        }
        if (throwErrors)
            throw;
        return kNaN;
    }
}

// Advances to the next token and sets its kind, text and operator id together. The end of the text
// is a TOKEN_DELIMITER with an empty token, which is what callers test for.
void ExpressionParser::get_token()
{
    m_tokenKind = TOKEN_NONE;
    m_token.clear();
    m_operator = -1;
    const size_t length = m_text.size();
    while (m_cursor < length && isBlank(m_text[m_cursor]))
        ++m_cursor;
    if (m_cursor == length)
    {
        m_tokenKind = TOKEN_DELIMITER;
        return;
    }
    const size_t start = m_cursor;
    const char c = m_text[m_cursor];
    // These are always tokens of one character, unlike the other operator characters, which are
    // taken as a run. That is why "2*-3" splits into "*" and "-", and "((" into two parentheses.
    if (c == '-' || c == '(' || c == ')')
    {
        m_tokenKind = TOKEN_DELIMITER;
        ++m_cursor;
    }
    else if (c == ',')
    {
        m_tokenKind = TOKEN_COMMA;
        ++m_cursor;
    }
    else if (isOperatorChar(c))
    {
        m_tokenKind = TOKEN_DELIMITER;
        while (m_cursor < length && isOperatorChar(m_text[m_cursor]))
            ++m_cursor;
    }
    else if (isDigit(c) || c == '.')
    {
        // Only finds where the number ends; parse_number converts it. In "0x1F" the digit loop
        // takes the 0, and the x and the hexadecimal digits follow in the last step.
        m_tokenKind = TOKEN_NUMBER;
        while (m_cursor < length && (isDigit(m_text[m_cursor]) || m_text[m_cursor] == '.'))
            ++m_cursor;
        if (m_cursor < length && (m_text[m_cursor] == 'e' || m_text[m_cursor] == 'E'))
        {
            ++m_cursor;
            if (m_cursor < length && (m_text[m_cursor] == '+' || m_text[m_cursor] == '-'))
                ++m_cursor;
            while (m_cursor < length && isDigit(m_text[m_cursor]))
                ++m_cursor;
        }
        if (m_cursor < length && (m_text[m_cursor] == 'x' || m_text[m_cursor] == 'X'))
        {
            ++m_cursor;
            while (m_cursor < length && isHexDigit(m_text[m_cursor]))
                ++m_cursor;
        }
    }
    else if (isLetter(c))
    {
        while (m_cursor < length && (isLetter(m_text[m_cursor]) || isDigit(m_text[m_cursor])))
            ++m_cursor;
        // Looks past blanks without moving the cursor, so "sin (1)" is a call as well. A name
        // before "(" is always taken as a function, even when a variable has that name.
        size_t ahead = m_cursor;
        while (ahead < length && isBlank(m_text[ahead]))
            ++ahead;
        m_tokenKind = (ahead < length && m_text[ahead] == '(') ? TOKEN_FUNCTION : TOKEN_VARIABLE;
    }
    else
    {
        m_tokenKind = TOKEN_OTHER;
        // Taking the whole rest as the token keeps the column right, as fail subtracts the token
        // length from the cursor: for "2 $ 3" that is 5 - 3 + 1 = 3.
        m_cursor = length;
        m_token.assign(m_text, start, std::string::npos);
        fail(ExpressionException::SYNTAX_ERROR);
    }
    m_token.assign(m_text, start, m_cursor - start);
    m_operator = get_operator_id(m_token);
}

// Gives -1 for whatever is not a two-operand operator or "!", such as numbers, names, parentheses
// and a single "=". No range in parse_operators includes -1, so such a token ends every operator
// loop.
int ExpressionParser::get_operator_id(const std::string& token)
{
    // Runs for every token, so it looks at the characters instead of comparing texts.
    if (token.size() == 1)
    {
        switch (token[0])
        {
        case '!': return OP_NOT;
        case '&': return OP_BIT_AND;
        case '|': return OP_BIT_OR;
        case '<': return OP_LESS;
        case '>': return OP_GREATER;
        case '+': return OP_PLUS;
        case '-': return OP_MINUS;
        case '*': return OP_MULTIPLY;
        case '/': return OP_DIVIDE;
        case '%': return OP_MODULO;
        case '^': return OP_XOR;
        default: return -1;
        }
    }
    if (token.size() == 2)
    {
        const char first = token[0];
        const char second = token[1];
        if (first == second)
        {
            switch (first)
            {
            case '&': return OP_AND;
            case '|': return OP_OR;
            case '<': return OP_SHIFT_LEFT;
            case '>': return OP_SHIFT_RIGHT;
            case '=': return OP_EQUAL;
            default: return -1;
            }
        }
        if (second == '=')
        {
            switch (first)
            {
            case '!': return OP_NOT_EQUAL;
            case '<': return OP_LESS_EQUAL;
            case '>': return OP_GREATER_EQUAL;
            default: return -1;
            }
        }
    }
    return -1;
}

double ExpressionParser::eval_operator(int op, double left, double right)
{
    // Tested before the operators, so a NaN operand makes even comparisons and "&&" or "||" give
    // NaN instead of 0 or 1.
    if (std::isnan(left) || std::isnan(right))
        return kNaN;
    // Only the bitwise, shift and modulo operators use these integers, so 7.9 % 3 is 7 % 3 = 1
    // while 7.9 / 3 keeps the fraction.
    const int32_t l = truncatedInt32(left);
    const int32_t r = truncatedInt32(right);
    // The mask keeps the count within 0 to 31, since shifting a 32-bit value by 32 or more is
    // undefined. A count of 35 shifts by 3, and -1 shifts by 31.
    const auto shiftCount = static_cast<unsigned>(r) & 31u;
    switch (op)
    {
    case OP_AND:
        return left == 0 ? 0 : (right != 0 ? 1 : 0);
    case OP_OR:
        return left != 0 ? 1 : (right != 0 ? 1 : 0);
    case OP_BIT_AND:
        return l & r;
    case OP_BIT_OR:
        return l | r;
    case OP_XOR:
        return l ^ r;
    case OP_SHIFT_LEFT:
        return static_cast<int32_t>(static_cast<uint32_t>(l) << shiftCount);
    case OP_SHIFT_RIGHT:
        return l >> shiftCount;
    case OP_EQUAL:
        return left == right ? 1 : 0;
    case OP_NOT_EQUAL:
        return left != right ? 1 : 0;
    case OP_LESS:
        return left < right ? 1 : 0;
    case OP_GREATER:
        return left > right ? 1 : 0;
    case OP_LESS_EQUAL:
        return left <= right ? 1 : 0;
    case OP_GREATER_EQUAL:
        return left >= right ? 1 : 0;
    case OP_PLUS:
        return left + right;
    case OP_MINUS:
        return left - right;
    case OP_MULTIPLY:
        return left * right;
    // Floating-point division without a zero check: 1 / 0 is infinity and 0 / 0 is NaN.
    case OP_DIVIDE:
        return left / right;
    case OP_MODULO:
        // An integer division by zero has no result; the smallest integer by -1 would trap.
        if (r == 0)
            return kNaN;
        if (r == -1)
            return 0;
        return l % r;
    default:
        return kNaN;
    }
}

// Leaves the name as the current token, so that a failure can report its text and column;
// parse_number advances afterwards.
double ExpressionParser::eval_variable()
{
    double value = 0;
    if (!m_variables || !m_variables->get(m_token.c_str(), value))
        fail(ExpressionException::UNKNOWN_VARIABLE, m_token.c_str());
    return value;
}

// Must follow parse_group(true), which leaves the level raised and the arguments on that level's
// stack. A single argument is not on the stack but arrives as value, so a count of 0 means one
// argument.
double ExpressionParser::eval_function(const std::string& name, double value)
{
    std::vector<double>& args = stack();
    const size_t count = args.size();
    if (count > 3)
    {
        args.clear();
        Logger::logMessage(0, "ExpressionParser::eval_function() - too many arguments for %s",
                           wxString(name.c_str(), wxConvISO8859_1));
        fail(ExpressionException::UNKNOWN_FUNCTION, name.c_str());
    }
    double a[3] = {0, 0, 0};
    std::copy(args.begin(), args.end(), a);
    // Emptied before the lookup, which may throw, so that the next call on this level starts with
    // no arguments.
    args.clear();
    double result = 0;
    // The count selects the table, so min(1) fails as an unknown function although a min with two
    // arguments exists.
    if (count <= 1)
        result = lookup(*m_functions1, name)(value);
    else if (count == 2)
        result = lookup(*m_functions2, name)(a[0], a[1]);
    else
        result = lookup(*m_functions3, name)(a[0], a[1], a[2]);
    // Balances the increment in parse_group. When the lookup throws, this is skipped and parse
    // resets the level.
    --m_level;
    return result;
}

double ExpressionParser::parse_logical()
{
    return parse_operators(OP_AND, OP_OR, &ExpressionParser::parse_bitwise);
}

// Comparisons bind tighter than these operators, unlike in C: 1 & 2 == 2 is 1 & (2 == 2), which
// gives 1.
double ExpressionParser::parse_bitwise()
{
    return parse_operators(OP_BIT_AND, OP_SHIFT_RIGHT, &ExpressionParser::parse_comparison);
}

double ExpressionParser::parse_comparison()
{
    return parse_operators(OP_EQUAL, OP_GREATER_EQUAL, &ExpressionParser::parse_additive);
}

double ExpressionParser::parse_additive()
{
    return parse_operators(OP_PLUS, OP_MINUS, &ExpressionParser::parse_multiplicative);
}

// Also holds "^", the exclusive or, which thus binds as tightly as "*": 1 + 6 ^ 3 is 1 + 5 = 6.
double ExpressionParser::parse_multiplicative()
{
    return parse_operators(OP_MULTIPLY, OP_XOR, &ExpressionParser::parse_unary);
}

// Folds from the left, so 10 - 4 - 3 is 6 - 3 = 3. The right operand is evaluated in every case,
// also for "&&" and "||", so an unknown variable fails the expression even after 0 &&.
double ExpressionParser::parse_operators(int firstOperator, int lastOperator, Level operand)
{
    double left = (this->*operand)();
    while (m_operator >= firstOperator && m_operator <= lastOperator)
    {
        // Saved first, because get_token overwrites m_operator with that of the operand.
        const int op = m_operator;
        get_token();
        left = eval_operator(op, left, (this->*operand)());
    }
    return left;
}

// Accepts one prefix only, as it goes on to parse_operand and not to itself: 5 - -2 is 7, but a
// second prefix fails with VALUE_EXPECTED. The prefix binds before any two-operand operator.
double ExpressionParser::parse_unary()
{
    if (m_token == "-")
    {
        get_token();
        return -parse_operand();
    }
    if (m_token == "!")
    {
        get_token();
        return parse_operand() == 0 ? 1 : 0;
    }
    return parse_operand();
}

double ExpressionParser::parse_operand()
{
    return m_tokenKind == TOKEN_FUNCTION ? parse_call() : parse_parentheses();
}

double ExpressionParser::parse_call()
{
    // Copied, since reading on replaces m_token.
    const std::string name = m_token;
    get_token();
    const double value = parse_group(true);
    return eval_function(name, value);
}

// Expects "(" as the current token and returns the first value. For a call, two or three values
// stay on the raised level for eval_function. A plain group drops them again, so (2, 5) is 2.
double ExpressionParser::parse_group(bool forCall)
{
    get_token();
    const double first = parse_logical();
    // Raised only after the first value but before the others, so calls inside the later arguments
    // use a stack of their own. In max(1, min(2, 3)) the outer stack holds 1 while min collects 2
    // and 3 one level up; its result 2 then joins the 1.
    ++m_level;
    if (static_cast<size_t>(m_level) >= m_stacks.size())
        m_stacks.resize(static_cast<size_t>(m_level) + 1);
    size_t pushed = 0;
    if (m_tokenKind == TOKEN_COMMA)
    {
        stack().push_back(first);
        get_token();
        // Evaluated before stack() is called: a deeper group may resize m_stacks, which would
        // invalidate a reference taken earlier.
        const double second = parse_logical();
        stack().push_back(second);
        pushed = 2;
        if (m_tokenKind == TOKEN_COMMA)
        {
            get_token();
            const double third = parse_logical();
            stack().push_back(third);
            pushed = 3;
        }
    }
    // A fourth argument ends here too, because its comma stands where ")" is required.
    if (!tokenIs(TOKEN_DELIMITER, ")"))
        fail(ExpressionException::PARENTHESIS_MISSING);
    get_token();
    if (!forCall)
    {
        for (; pushed > 0; --pushed)
            stack().pop_back();
        --m_level;
    }
    return first;
}

double ExpressionParser::parse_parentheses()
{
    if (tokenIs(TOKEN_DELIMITER, "("))
        return parse_group(false);
    return parse_number();
}

double ExpressionParser::parse_number()
{
    if (m_tokenKind == TOKEN_NUMBER)
    {
        // Converted before get_token replaces the text of the token.
        const double value = CLocaleNumber::readLeading(m_token.c_str());
        get_token();
        return value;
    }
    if (m_tokenKind == TOKEN_VARIABLE)
    {
        const double value = eval_variable();
        get_token();
        return value;
    }
    // Reached when no operand can start here, as in "2 +" (the end) or "2 + )" (another token),
    // which get different codes.
    fail(tokenIs(TOKEN_DELIMITER, "") ? ExpressionException::UNEXPECTED_END : ExpressionException::VALUE_EXPECTED);
}

bool ExpressionParser::tokenIs(TokenKind kind, const char* text) const
{
    return m_tokenKind == kind && m_token == text;
}

// The reference holds only until m_stacks grows, so it must not be kept across a parsing call.
std::vector<double>& ExpressionParser::stack()
{
    return m_stacks[static_cast<size_t>(m_level)];
}

// The cursor stands just behind the current token, so subtracting its length gives its start, and
// 1 makes the column count from 1. An unknown x in "2+x" is reported at 3 - 1 + 1 = 3.
void ExpressionParser::fail(int code, const char* name) const
{
    failAt(static_cast<int>(m_cursor - m_token.size()) + 1, code, name);
}

// Called directly for an over-long text, where no token has been read and the column is the first
// one past the limit, 1025.
void ExpressionParser::failAt(int column, int code, const char* name) const
{
    throw ExpressionException(-1, column, code, m_expression, name);
}
