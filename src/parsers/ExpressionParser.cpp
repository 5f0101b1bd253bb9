/*
 * Evaluates an infix expression while reading it, without building a tree. parse() loads the text,
 * and each parse_ method handles one level of precedence, calls the next tighter one for its
 * operands and leaves the first token it cannot use as the current one. Extra function arguments
 * travel through m_stacks, indexed by m_level, from parse_group() to eval_function(). Errors are
 * thrown by fail() from any depth and end in parse(), which restores the level and either rethrows
 * or returns NaN.
 */
#include "parsers/ExpressionParser.h"

#include "common/Logger.h"
#include "parsers/CLocaleNumber.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

namespace
{
// Only a starting size; parse_group() adds stacks when calls nest deeper.
const size_t kInitialStacks = 50;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Each value is the index of its text in kOperators. The order matters too: the comparisons and
// the multiplicative operators are recognised as ranges of these numbers.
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

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isOperatorChar(char c)
{
    // The minus is left out on purpose of the token rules: get_token() makes it a token of its
    // own, so "2*-3" splits into "*" and "-". The zero test is needed because strchr() would find
    // the terminator.
    return c != '\0' && std::strchr("&|<>=+/*%^!", c) != nullptr;
}

// Values outside the 32-bit range, infinities included, become the smallest integer.
int32_t toInt32(double value)
{
    // Cut before the test, so 2147483647.9 still counts as in range. NaN fails the negated test
    // and also gives the smallest integer.
    const double t = std::trunc(value);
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
        // Each character yields exactly one byte, which lets fail() use byte offsets as columns.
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

double fnAbs(double x)
{
    // toInt32() would turn NaN into the smallest integer, and the result would be 2147483648.
    if (std::isnan(x))
        return x;
    // Works on the integer part, so -2.7 gives 2. The wider type is needed because the smallest
    // 32-bit integer has no positive counterpart in 32 bits.
    return static_cast<double>(std::llabs(static_cast<long long>(toInt32(x))));
}

// Reseeded with the calendar second on every call, so calls within one second agree.
double fnRandom(double x)
{
    if (std::isnan(x))
        return x;
    const long long n = std::llabs(static_cast<long long>(toInt32(x)));
    // The remainder below cannot be taken by zero.
    if (n == 0)
        return kNaN;
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    // The result lies between 0 and n - 1: an argument of 10 or -10 gives 0 to 9.
    return static_cast<double>(std::rand() % n);
}

// With a NaN on either side the second argument wins: NaN and 3 give 3, but 3 and NaN give NaN.
double fnMin(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return b;
    return b < a ? b : a;
}

// Treats NaN as fnMin() does, returning the second argument.
double fnMax(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return b;
    return a < b ? b : a;
}

// Both values are already computed when this runs, so an error in the branch not taken still fails
// the expression. A NaN condition differs from 0 and selects yes.
double fnIf(double condition, double yes, double no)
{
    return condition != 0 ? yes : no;
}
}

// This parser creates its own variable list and deletes it; a list passed in from outside stays
// the caller's.
ExpressionParser::ExpressionParser()
    : m_variables(new VariableList()), m_ownsVariables(true), m_stacks(kInitialStacks)
{
    addFunctions();
}

ExpressionParser::ExpressionParser(VariableList* variables)
    : m_variables(variables), m_ownsVariables(false), m_stacks(kInitialStacks)
{
}

ExpressionParser::~ExpressionParser()
{
    if (m_ownsVariables)
        delete m_variables;
}

void ExpressionParser::addFunctions()
{
    // Angles are in radians and log is the natural logarithm. eval_function() chooses the map by
    // the number of arguments, so a name is only known with the count of the map it stands in.
    m_functions1 = {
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
    m_functions2 = {
        {"atan2", [](double y, double x) { return std::atan2(y, x); }},
        {"pow", [](double x, double y) { return std::pow(x, y); }},
        {"min", fnMin},
        {"max", fnMax},
    };
    m_functions3 = {{"if", fnIf}};
}

// Replaces the list and frees the old one only if this parser made it. The new list must outlive
// its use here. Null is accepted: setting a variable then does nothing and reading one is error
// 103.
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

void ExpressionParser::reset()
{
    m_text.clear();
    m_cursor = 0;
    m_token.clear();
    m_tokenKind = TOKEN_NONE;
    m_level = 0;
}

// Returns the value and also stores it as the variable "result", which a later expression can
// read. With throwErrors an error is rethrown and text left over after the expression is an error
// too; without it the value before the leftover counts, so "1 2" gives 1, and a failed evaluation
// gives NaN.
double ExpressionParser::parse(const wxString& expression, bool logErrors, bool throwErrors)
{
    m_expression = expression;
    // Remembered because an error can leave m_level raised by calls that never finished.
    const int startLevel = m_level;
    try
    {
        m_text = toSingleBytes(expression);
        m_cursor = 0;
        m_token.clear();
        m_tokenKind = TOKEN_NONE;
        // Also without throwErrors: a cut-off expression would evaluate to something else.
        if (m_text.size() > kMaxLength)
            failAt(static_cast<int>(kMaxLength + 1), 200);
        m_value = 0;
        get_token();
        // Asked before parse_logical(), which would report empty text as code 6 and not as 4.
        if (throwErrors && tokenIs(TOKEN_DELIMITER, ""))
            fail(4);
        m_value = parse_logical();
        if (throwErrors)
        {
            // A complete expression ends on the empty delimiter. For "1 2" the current token is
            // the number 2, which gives code 6; for "1 )" it is a named delimiter and gives code
            // 101. fail() throws, so no case runs into the next.
            switch (m_tokenKind)
            {
            case TOKEN_NUMBER:
            case TOKEN_VARIABLE:
            case TOKEN_FUNCTION:
            case TOKEN_COMMA:
                fail(6);
            case TOKEN_DELIMITER:
                if (!m_token.empty())
                    fail(101, m_token.c_str());
                break;
            default:
                break;
            }
        }
        if (m_variables)
            m_variables->set("result", m_value);
        return m_value;
    }
    catch (const ExpressionException& e)
    {
        // Arguments a failed evaluation left behind would be counted by the next call.
        for (size_t i = static_cast<size_t>(startLevel) + 1; i < m_stacks.size(); ++i)
            m_stacks[i].clear();
        // Together with the clearing above this makes a failed call leave no trace: after "min(1,"
        // the 1 would otherwise join the arguments of the next function.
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

// Moves to the next token, setting its kind and text and leaving the cursor right behind it. The
// end of the text is a delimiter with empty text, and asking again there gives the same answer.
void ExpressionParser::get_token()
{
    m_tokenKind = TOKEN_NONE;
    m_token.clear();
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
    // Always single characters, so "((" or "--" are two tokens.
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
        // Takes the whole run, which is what makes "<=" or "&&" one token. Two operators in a row
        // therefore need a blank between them: "1 && !x" works, while "&&!" is not a known
        // operator.
        while (m_cursor < length && isOperatorChar(m_text[m_cursor]))
            ++m_cursor;
    }
    else if (isDigit(c) || c == '.')
    {
        m_tokenKind = TOKEN_NUMBER;
        while (m_cursor < length && (isDigit(m_text[m_cursor]) || m_text[m_cursor] == '.'))
            ++m_cursor;
        // The exponent belongs to the number with its sign, so "1e-3" is one token and not a
        // subtraction.
        if (m_cursor < length && (m_text[m_cursor] == 'e' || m_text[m_cursor] == 'E'))
        {
            ++m_cursor;
            if (m_cursor < length && (m_text[m_cursor] == '+' || m_text[m_cursor] == '-'))
                ++m_cursor;
            while (m_cursor < length && isDigit(m_text[m_cursor]))
                ++m_cursor;
        }
        // For "0x1F" the digit run takes the 0, and this part adds the x and the hexadecimal
        // digits.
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
        // Looks ahead without moving the cursor, so "sin (x)" is still a call and the parenthesis
        // remains the next token.
        size_t ahead = m_cursor;
        while (ahead < length && isBlank(m_text[ahead]))
            ++ahead;
        m_tokenKind = (ahead < length && m_text[ahead] == '(') ? TOKEN_FUNCTION : TOKEN_VARIABLE;
    }
    else
    {
        m_tokenKind = TOKEN_OTHER;
        // The rest of the text becomes the token and the cursor goes to the end; fail() subtracts
        // one from the other and so points at the offending character.
        m_cursor = length;
        m_token.assign(m_text, start, std::string::npos);
        fail(1);
    }
    m_token.assign(m_text, start, m_cursor - start);
}

// Returns the Operator value of the text, or -1, which ends the loops of all precedence levels.
int ExpressionParser::get_operator_id(const std::string& token)
{
    static const char* const kOperators[] = {"&&", "||", "!", "&", "|", "<<", ">>",
                                             "==", "!=", "<", ">", "<=", ">=", "+",
                                             "-", "*", "/", "%", "^"};
    for (int id = 0; id < static_cast<int>(sizeof kOperators / sizeof kOperators[0]); ++id)
    {
        if (token == kOperators[id])
            return id;
    }
    return -1;
}

double ExpressionParser::eval_operator(int op, double left, double right)
{
    // Comes before every operator, so even 0 && NaN is NaN and NaN == NaN is not 0.
    if (std::isnan(left) || std::isnan(right))
        return kNaN;
    const int32_t l = toInt32(left);
    const int32_t r = toInt32(right);
    // Keeps the count within 0 to 31, since a larger or negative shift is undefined: 33 shifts by
    // 1 and -1 by 31.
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
        // Shifted as unsigned, because bits pushed into or past the sign are no valid signed shift
        // in older C++ standards.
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
    case OP_DIVIDE:
        // A floating-point division: 1 / 0 gives infinity and raises no error.
        return left / right;
    case OP_MODULO:
        // An integer division by zero has no result; the smallest integer by -1 would trap.
        if (r == 0)
            return kNaN;
        if (r == -1)
            return 0;
        // Both sides are cut to integers first and the sign follows the left one: 7.9 % 3 gives 1
        // and -7 % 3 gives -1.
        return l % r;
    default:
        return kNaN;
    }
}

// Needs the name as the current token and does not move on; parse_number() does that afterwards.
double ExpressionParser::eval_variable()
{
    double value = 0;
    if (!m_variables || !m_variables->get(m_token.c_str(), value))
        fail(103, m_token.c_str());
    return value;
}

// Finishes a call that parse_group(true) has read. A single argument arrives in value with the
// stack empty; two or three arguments all lie on the stack and value is ignored.
double ExpressionParser::eval_function(const std::string& name, double value)
{
    std::deque<double>& args = stack();
    double result = 0;
    switch (args.size())
    {
    case 0:
    case 1:
    {
        // Emptied before the lookup in each case, so the stack is clean for the next call even
        // when the name is unknown.
        args.clear();
        const auto it = m_functions1.find(name);
        if (it == m_functions1.end())
            fail(102, name.c_str());
        result = it->second(value);
        break;
    }
    case 2:
    {
        const double a = args[0];
        const double b = args[1];
        args.clear();
        const auto it = m_functions2.find(name);
        if (it == m_functions2.end())
            fail(102, name.c_str());
        result = it->second(a, b);
        break;
    }
    case 3:
    {
        const double a = args[0];
        const double b = args[1];
        const double c = args[2];
        args.clear();
        const auto it = m_functions3.find(name);
        if (it == m_functions3.end())
            fail(102, name.c_str());
        result = it->second(a, b, c);
        break;
    }
    default:
        args.clear();
        Logger::logMessage(0, "ExpressionParser::eval_function() - too many arguments for %s",
                           wxString(name.c_str(), wxConvISO8859_1));
        fail(102, name.c_str());
    }
    // Undoes the raise that parse_group(true) left in place for this method.
    --m_level;
    return result;
}

// && and || share one level and group from the left: "1 || 0 && 0" is (1 || 0) && 0 and gives 0.
// The right side is always evaluated, so an unknown variable there fails even if the left side
// decides.
double ExpressionParser::parse_logical()
{
    double left = parse_bitwise();
    for (int op = get_operator_id(m_token); op == OP_AND || op == OP_OR;
         op = get_operator_id(m_token))
    {
        get_token();
        left = eval_operator(op, left, parse_bitwise());
    }
    return left;
}

// These four also share a level, and comparisons bind tighter: "1 | 2 << 1" is 3 << 1 and gives 6,
// while "1 & 2 == 2" is 1 & 1.
double ExpressionParser::parse_bitwise()
{
    double left = parse_comparison();
    for (int op = get_operator_id(m_token);
         op == OP_BIT_AND || op == OP_BIT_OR || op == OP_SHIFT_LEFT || op == OP_SHIFT_RIGHT;
         op = get_operator_id(m_token))
    {
        get_token();
        left = eval_operator(op, left, parse_comparison());
    }
    return left;
}

double ExpressionParser::parse_comparison()
{
    double left = parse_additive();
    // Relies on the comparisons being numbered without a gap. A chain compares the earlier 0 or 1:
    // "3 > 2 > 1" becomes 1 > 1 and gives 0.
    for (int op = get_operator_id(m_token); op >= OP_EQUAL && op <= OP_GREATER_EQUAL;
         op = get_operator_id(m_token))
    {
        get_token();
        left = eval_operator(op, left, parse_additive());
    }
    return left;
}

double ExpressionParser::parse_additive()
{
    double left = parse_multiplicative();
    for (int op = get_operator_id(m_token); op == OP_PLUS || op == OP_MINUS;
         op = get_operator_id(m_token))
    {
        get_token();
        // The loop groups from the left, so "10 - 4 - 3" is 3 and not 9.
        left = eval_operator(op, left, parse_multiplicative());
    }
    return left;
}

double ExpressionParser::parse_multiplicative()
{
    double left = parse_unary();
    // The range ends at OP_XOR, so "^" binds as tightly as "*": "2 + 3 ^ 1" is 2 + 2.
    for (int op = get_operator_id(m_token); op >= OP_MULTIPLY && op <= OP_XOR;
         op = get_operator_id(m_token))
    {
        get_token();
        left = eval_operator(op, left, parse_unary());
    }
    return left;
}

// Accepts one prefix at most. In "--3" the second minus reaches parse_number() and fails with code
// 7.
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
        // A NaN operand is not equal to 0, so its negation is 0.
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
    // Copied, because the next get_token() overwrites m_token. That token is the opening
    // parenthesis, as get_token() only reports a function when one follows.
    const std::string name = m_token;
    get_token();
    const double value = parse_group(true);
    return eval_function(name, value);
}

// Expects the opening parenthesis as the current token and leaves the one after the closing
// parenthesis current. Returns the first value; for a call it also keeps the arguments and the
// raised level for eval_function(), otherwise it drops both, so "(1, 2)" is 1.
double ExpressionParser::parse_group(bool forCall)
{
    get_token();
    const double first = parse_logical();
    // Raised only after the first value, when calls inside it have finished. In "min(1, max(2,
    // 3))" the 1 waits on stack 1 while max puts 2 and 3 on stack 2, returns to level 1 and has
    // its 3 pushed there.
    ++m_level;
    if (static_cast<size_t>(m_level) >= m_stacks.size())
        m_stacks.resize(static_cast<size_t>(m_level) + 1);
    size_t pushed = 0;
    if (m_tokenKind == TOKEN_COMMA)
    {
        // The first value is stored only when a second one follows; that is why a single argument
        // leaves the stack empty.
        stack().push_back(first);
        get_token();
        // Computed before stack() is asked for, since a nested call may change the level and
        // enlarge m_stacks on the way.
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
    // A fourth argument ends here too, because its comma is not the closing parenthesis. The level
    // and the pushed values are left for parse() to tidy up.
    if (!tokenIs(TOKEN_DELIMITER, ")"))
        fail(3);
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
        // Read with the C locale, so the point is the decimal sign whatever the user's settings.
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
    // Code 6 when the text has run out, as in "2 +", and 7 when some other token stands where a
    // value belongs, as in "()". fail() throws, so no value is returned.
    fail(tokenIs(TOKEN_DELIMITER, "") ? 6 : 7);
}

bool ExpressionParser::tokenIs(TokenKind kind, const char* text) const
{
    return m_tokenKind == kind && m_token == text;
}

std::deque<double>& ExpressionParser::stack()
{
    return m_stacks[static_cast<size_t>(m_level)];
}

void ExpressionParser::fail(int code, const char* name) const
{
    // The cursor stands behind the token, so this is its first character counted from 1: for an
    // unknown foo in "2 * foo" it is 7 - 3 + 1 = 5.
    failAt(static_cast<int>(m_cursor - m_token.size()) + 1, code, name);
}

void ExpressionParser::failAt(int column, int code, const char* name) const
{
    // Row -1 makes the message name only the column.
    throw ExpressionException(-1, column, code, m_expression, name);
}
