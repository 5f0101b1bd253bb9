/*
 * Turns an infix text into a list of tokens in reverse Polish order and interprets that list on
 * one reused stack. calculate() takes the list from the caller's hold, from the cache, or from
 * tokenize(), which fills m_tokens, followed by InfixToRPN(), which empties it and lets
 * layOutBranches() add jumps for conditionals. evaluate() then walks m_current. A failure drops
 * the cached list and moves the epoch on, which voids the holds filled earlier. The methods that
 * collect names run tokenize() alone and share m_tokens with compilation, so no scan or
 * compilation may start inside another on the same parser.
 */
#include "formats/expressions/RPNParser.h"

#include "foundation/common/Logger.h"
#include "formats/expressions/ExpError.h"
#include "formats/expressions/ExpressionBranch.h"
#include "formats/expressions/ExpressionColon.h"
#include "formats/expressions/ExpressionComma.h"
#include "formats/expressions/ExpressionFvAnd.h"
#include "formats/expressions/ExpressionFvConditional.h"
#include "formats/expressions/ExpressionFvDiv.h"
#include "formats/expressions/ExpressionFvEqualTo.h"
#include "formats/expressions/ExpressionFvExp.h"
#include "formats/expressions/ExpressionFvFloor.h"
#include "formats/expressions/ExpressionFvGetGPSCourse.h"
#include "formats/expressions/ExpressionFvGetGPSDistance.h"
#include "formats/expressions/ExpressionFvInterpolate.h"
#include "formats/expressions/ExpressionFvInterpolate2D.h"
#include "formats/expressions/ExpressionFvInterpolate3D.h"
#include "formats/expressions/ExpressionFvLT.h"
#include "formats/expressions/ExpressionFvLTOrEqual.h"
#include "formats/expressions/ExpressionFvLn.h"
#include "formats/expressions/ExpressionFvLog2.h"
#include "formats/expressions/ExpressionFvMinus.h"
#include "formats/expressions/ExpressionFvMul.h"
#include "formats/expressions/ExpressionFvNegate.h"
#include "formats/expressions/ExpressionFvNot.h"
#include "formats/expressions/ExpressionFvNotEqualTo.h"
#include "formats/expressions/ExpressionFvOr.h"
#include "formats/expressions/ExpressionFvPlus.h"
#include "formats/expressions/ExpressionFvST.h"
#include "formats/expressions/ExpressionFvSTOrEqual.h"
#include "formats/expressions/ExpressionFvShiftL.h"
#include "formats/expressions/ExpressionFvShiftR.h"
#include "formats/expressions/ExpressionFvSum.h"
#include "formats/expressions/ExpressionFvSwitchCase8.h"
#include "formats/expressions/ExpressionFvTable.h"
#include "formats/expressions/ExpressionFvXor.h"
#include "formats/expressions/ExpressionLP.h"
#include "formats/expressions/ExpressionNesting.h"
#include "formats/expressions/ExpressionNumber.h"
#include "formats/expressions/ExpressionRP.h"
#include "formats/expressions/ExpressionString.h"
#include "formats/expressions/ExpressionVariable.h"
#include "formats/expressions/StringUtil.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <string>

namespace
{
using Factory = std::unique_ptr<ExpressionBase> (*)();

// Gives every token class a creator of one signature, so plain function pointers fit in the
// vocabulary table; each call makes a new token.
template <typename Token>
std::unique_ptr<ExpressionBase> make()
{
    return std::make_unique<Token>();
}

// The vocabulary of the language: exact, case-sensitive texts.
const std::unordered_map<wxString, Factory, wxStringHash, wxStringEqual>& vocabulary()
{
    // Built once, at the first call. "&" and "&&" make the same token class, as do "|" and "||",
    // so the spellings cannot differ in result. Mind the class names: LT goes with ">" and ST with
    // "<".
    static const std::unordered_map<wxString, Factory, wxStringHash, wxStringEqual> table = {
        {"+", &make<ExpressionFvPlus>},
        {"-", &make<ExpressionFvMinus>},
        {"*", &make<ExpressionFvMul>},
        {"/", &make<ExpressionFvDiv>},
        {">>", &make<ExpressionFvShiftR>},
        {"<<", &make<ExpressionFvShiftL>},
        {"!", &make<ExpressionFvNot>},
        {"~", &make<ExpressionFvNegate>},
        {"&", &make<ExpressionFvAnd>},
        {"&&", &make<ExpressionFvAnd>},
        {"|", &make<ExpressionFvOr>},
        {"||", &make<ExpressionFvOr>},
        {"^", &make<ExpressionFvXor>},
        {"?", &make<ExpressionFvConditional>},
        {"<", &make<ExpressionFvST>},
        {"<=", &make<ExpressionFvSTOrEqual>},
        {">", &make<ExpressionFvLT>},
        {">=", &make<ExpressionFvLTOrEqual>},
        {"==", &make<ExpressionFvEqualTo>},
        {"!=", &make<ExpressionFvNotEqualTo>},
        {"(", &make<ExpressionLP>},
        {")", &make<ExpressionRP>},
        {",", &make<ExpressionComma>},
        {":", &make<ExpressionColon>},
        {"table", &make<ExpressionFvTable>},
        {"floor", &make<ExpressionFvFloor>},
        {"sum", &make<ExpressionFvSum>},
        {"getGpsDistance", &make<ExpressionFvGetGPSDistance>},
        {"getGpsCourse", &make<ExpressionFvGetGPSCourse>},
        {"interpolate", &make<ExpressionFvInterpolate>},
        {"interpolate2d", &make<ExpressionFvInterpolate2D>},
        {"interpolate3d", &make<ExpressionFvInterpolate3D>},
        {"switchCase8", &make<ExpressionFvSwitchCase8>},
        {"log2", &make<ExpressionFvLog2>},
        {"ln", &make<ExpressionFvLn>},
        {"exp", &make<ExpressionFvExp>},
    };
    return table;
}

// "=" is included so that tokenize() can read "==" as a pair. "<", ">", "(", ")" and "-" are left
// out because tokenize() has separate rules for them.
bool isSingleOperator(wchar_t c)
{
    switch (c)
    {
    case L'!':
    case L'&':
    case L'*':
    case L'+':
    case L',':
    case L'/':
    case L':':
    case L'=':
    case L'?':
    case L'|':
    case L'~':
    case L'^':
        return true;
    default:
        return false;
    }
}

// After these, or at the start, a "-" begins a number literal instead of subtracting.
bool takesSignedNumber(bool noTokenYet, int lastKind)
{
    return noTokenYet || lastKind == RPN_TOKEN_OPERATOR || lastKind == RPN_TOKEN_LP ||
           lastKind == RPN_TOKEN_COMMA || lastKind == RPN_TOKEN_COLON;
}

// Takes any run of digits and points, so 1.2.3 is one text, which createToken() then refuses as a
// number.
size_t skipNumberChars(const std::wstring& s, size_t pos)
{
    while (pos < s.size() && (StringUtil::isDigit(s[pos]) || s[pos] == L'.'))
        ++pos;
    return pos;
}

const wxString kSyntaxPrefix = "RPNParser::calculate() throw SyntaxError: ";

// Being no template, this overload wins for wxArrayString, while the sets fall to the template
// below; collectNames() can therefore use one lambda for both kinds of container.
void addName(wxArrayString& names, const wxString& name)
{
    names.Add(name);
}

template <typename Set>
void addName(Set& names, const wxString& name)
{
    names.insert(name);
}

// Only the conditional carries a symbol; tested on every operator the conversion moves.
bool isConditional(const ExpressionBase& token)
{
    return !token.getSymbol().empty();
}
}

namespace
{
// Shared by all parsers and atomic, so parsers on different threads still draw different numbers.
// The first one drawn is 1, so a fresh hold with epoch 0 matches no parser.
std::atomic<uint64_t> g_lastEpoch{0};
}

RPNParser::RPNParser() : m_epoch(++g_lastEpoch)
{
    m_cache.reserve(100);
    m_variableReports.reserve(100);
    m_otherReports.reserve(100);
    // Lets a division by zero be filed on the stack instead of thrown; evaluate() has to ask for
    // it after each token.
    m_stack.setDeferFaults(true);
}

RPNParser::~RPNParser() = default;

void RPNParser::setVariableData(VariableData* source)
{
    m_source = source;
}

std::unique_ptr<ExpressionBase> RPNParser::createToken(const wxString& text, VariableData* source)
{
    // The vocabulary goes first, so words such as sum or table can never be variable names.
    const auto& words = vocabulary();
    const auto found = words.find(text);
    if (found != words.end())
        return found->second();
    if (text.empty())
        return nullptr;
    // Tested before the number, so names like nan or inf stay variables whatever the number
    // conversion would make of them.
    if (StringUtil::isLetter(static_cast<wchar_t>(text[0].GetValue())))
        return std::make_unique<ExpressionVariable>(source, text);
    double number = 0.0;
    // ToCDouble() reads the point as the decimal separator whatever the user's locale is.
    if (text.ToCDouble(&number))
        return std::make_unique<ExpressionNumber>(number);
    // The length test matters for a lone quote mark, which both starts and ends with one and would
    // make length() - 2 wrap around. Two quote marks with nothing between them give an empty text.
    if (text.length() >= 2 && text.StartsWith("\"") && text.EndsWith("\""))
        return std::make_unique<ExpressionString>(text.Mid(1, text.length() - 2));
    return nullptr;
}

void RPNParser::tokenize(const wxString& expression)
{
    m_tokens.clear();
    const std::wstring s = expression.ToStdWstring();
    const size_t n = s.size();
    size_t pos = 0;
    int depth = 0;
    bool noTokenYet = true;
    int lastKind = RPN_TOKEN_INVALID;
    while (pos < n)
    {
        const wchar_t c = s[pos];
        const size_t start = pos;
        if (c == L'"')
        {
            // The next quote mark ends the literal; there is no escape for one inside it. The text
            // cut out below keeps both marks, by which createToken() knows a literal.
            const size_t close = s.find(L'"', pos + 1);
            if (close == std::wstring::npos)
                throw ExpError::SyntaxError("Parsing error : missing \"");
            pos = close + 1;
        }
        else if (isSingleOperator(c))
        {
            ++pos;
            // Joins pairs such as "==", "!=", "&&" and "||" into one text.
            if (pos < n && (s[pos] == L'=' || s[pos] == L'&' || s[pos] == L'|'))
                ++pos;
        }
        else if (c == L'<' || c == L'>')
        {
            ++pos;
            if (pos < n && (s[pos] == c || s[pos] == L'='))
                ++pos;
        }
        else if (c == L'(' || c == L')')
        {
            ++pos;
            // Counts the parentheses open at the same moment, not their total: (a)+(b) never gets
            // beyond 1. A negative depth passes here, so ")(" ends at 0 and is only refused by
            // InfixToRPN().
            depth += c == L'(' ? 1 : -1;
            if (depth > ExpressionNesting::kMax)
                throw ExpError::SyntaxError(
                    wxString::Format("Parsing error : nested deeper than %d levels", ExpressionNesting::kMax));
        }
        else if (c == L'-')
        {
            ++pos;
            // In "3 * -2" the last kind is an operator, so "-2" becomes one number. In "a -2" it
            // is a variable, so "-" stands alone and subtracts. Where no digits or points follow,
            // as in "-a", the text stays "-" and gives the minus token.
            if (takesSignedNumber(noTokenYet, lastKind))
                pos = skipNumberChars(s, pos);
        }
        else if (StringUtil::isDigit(c) || (c == L'.' && pos + 1 < n && StringUtil::isDigit(s[pos + 1])))
        {
            // A leading point starts a number: .5 is a half.
            pos = skipNumberChars(s, pos);
        }
        else if (StringUtil::isLetter(c))
        {
            // A "]" closes the name; a "[" left open ends with it.
            ++pos;
            while (pos < n)
            {
                const wchar_t d = s[pos];
                if (d == L']')
                {
                    ++pos;
                    break;
                }
                // "-" is accepted anywhere after the first letter, for row offsets like rpm[-1].
                // As a result rpm-1 is one name, and a subtraction from a name needs a blank
                // before the minus.
                if (!StringUtil::isLetterOrDigit(d) && d != L'_' && d != L'[' && d != L'-')
                    break;
                ++pos;
            }
        }
        else
        {
            // Blanks and everything the language has no use for.
            ++pos;
            // Leaves lastKind alone, so blanks between an operator and a "-" do not change how the
            // "-" is read.
            continue;
        }
        // The token is bound to the present source here, which is why setVariableData() does not
        // reach lists already compiled. A text that gives no token is dropped without an error and
        // leaves lastKind as it was.
        std::unique_ptr<ExpressionBase> token = createToken(wxString(s.substr(start, pos - start)), m_source);
        if (!token)
            continue;
        lastKind = token->getKind();
        noTokenYet = false;
        m_tokens.push_back(std::move(token));
    }
    // Thrown only after the whole text was read, so m_tokens is complete and scanVariables() can
    // still hand out all the names.
    if (depth != 0)
        throw ExpError::SyntaxError("Parsing error : parentheses mismatch");
}

void RPNParser::InfixToRPN(TokenList& compiled)
{
    compiled.clear();
    TokenList operators;
    TokenList tokens;
    // Takes the tokens out of the member, so m_tokens is empty afterwards even if the conversion
    // throws.
    tokens.swap(m_tokens);
    std::vector<ConditionalParts> conditionals;
    bool wellFormed = true;
    // Searches from the newest conditional. Callers use the result without a null test, which
    // holds as long as each token that isConditional() accepts has the operator kind, because only
    // that case records parts.
    auto partsOf = [&](const ExpressionBase* op) -> ConditionalParts* {
        for (auto it = conditionals.rbegin(); it != conditionals.rend(); ++it)
            if (it->op == op)
                return &*it;
        return nullptr;
    };
    // All moves into the output go through here, so that a conditional's final index is noted just
    // before it is appended.
    auto moveTop = [&]() {
        if (isConditional(*operators.back()))
        {
            ConditionalParts* parts = partsOf(operators.back().get());
            parts->end = compiled.size();
            // Left without its colon (a comma or a later "?" took it out first).
            wellFormed = wellFormed && parts->hasColon;
        }
        compiled.push_back(std::move(operators.back()));
        operators.pop_back();
    };
    for (std::unique_ptr<ExpressionBase>& token : tokens)
    {
        switch (token->getKind())
        {
        case RPN_TOKEN_NUMBER:
        case RPN_TOKEN_STRING:
        case RPN_TOKEN_VARIABLE:
            compiled.push_back(std::move(token));
            break;
        // The loop does not look for parentheses: an open one stays on the stack only because its
        // precedence is below that of the incoming operator. "1 - 2 - 3" comes out as 1 2 - 3 -.
        case RPN_TOKEN_OPERATOR:
            // Equal precedence moves the earlier one out: everything groups from the left.
            while (!operators.empty() && operators.back()->getPrecedence() >= token->getPrecedence())
                moveTop();
            if (isConditional(*token))
            {
                ConditionalParts parts;
                parts.op = token.get();
                // Taken after the loop above has moved the test's own operators out, so the index
                // lies just behind the complete test. The op pointer stays valid because moving
                // the unique_ptr does not move the token.
                parts.test = compiled.size();
                conditionals.push_back(parts);
            }
            operators.push_back(std::move(token));
            break;
        case RPN_TOKEN_FUNCTION:
        case RPN_TOKEN_LP:
            operators.push_back(std::move(token));
            break;
        case RPN_TOKEN_RP:
        {
            bool matched = false;
            while (!operators.empty())
            {
                const int kind = operators.back()->getKind();
                if (kind == RPN_TOKEN_OPERATOR)
                {
                    moveTop();
                    continue;
                }
                // Reached when a function name has no parentheses of its own, as in (sum).
                if (kind != RPN_TOKEN_LP)
                    throw ExpError::SyntaxError("InfixToRPN error : bad token");
                operators.pop_back();
                matched = true;
                break;
            }
            if (!matched)
                throw ExpError::SyntaxError("InfixToRPN error :Missing (");
            // The function waited under its parenthesis until the arguments were out: sum(1, 2)
            // becomes 1 2 sum.
            if (!operators.empty() && operators.back()->getKind() == RPN_TOKEN_FUNCTION)
                moveTop();
            break;
        }
        case RPN_TOKEN_COMMA:
            // Finishes the argument before the comma but keeps the parenthesis for the next one.
            // The comma itself never enters the output.
            while (!operators.empty() && operators.back()->getKind() != RPN_TOKEN_LP)
                moveTop();
            if (operators.empty())
                throw ExpError::SyntaxError("InfixToRPN error :Missing ( or , misplaced");
            break;
        case RPN_TOKEN_COLON:
            // Finishes the first branch but leaves the conditional on the stack until its second
            // branch is out. For "t ? a + 1 : b" the output is then t a 1 +, so colon becomes 4.
            while (!operators.empty() && !isConditional(*operators.back()))
                moveTop();
            if (operators.empty())
                throw ExpError::SyntaxError("InfixToRPN error :Missing ( or , misplaced");
            {
                ConditionalParts* parts = partsOf(operators.back().get());
                // A second colon for the same conditional, as in "t ? a : b : c", rules out the
                // branch layout.
                wellFormed = wellFormed && !parts->hasColon;
                parts->hasColon = true;
                parts->colon = compiled.size();
            }
            break;
        default:
            throw ExpError::SyntaxError("InfixToRPN error : bad token");
        }
    }
    while (!operators.empty())
        moveTop();
    if (wellFormed && !conditionals.empty())
        layOutBranches(compiled, conditionals);
}

void RPNParser::layOutBranches(TokenList& compiled, const std::vector<ConditionalParts>& conditionals)
{
    // t a b ? becomes t TEST a SKIP b END: each step goes in before the token at its place,
    // in the order the conversion met them, and the END takes the operator's own place.
    struct Step
    {
        size_t at;
        size_t order;
        size_t conditional;
        ExpressionBranch::Step step;
    };
    std::vector<Step> steps;
    steps.reserve(conditionals.size() * 2);
    for (size_t i = 0; i < conditionals.size(); ++i)
    {
        // For t a b ? the parts are test 1, colon 2 and end 3, so TEST goes in before a and SKIP
        // before b.
        steps.push_back({conditionals[i].test, steps.size(), i, ExpressionBranch::TEST});
        steps.push_back({conditionals[i].colon, steps.size(), i, ExpressionBranch::SKIP});
    }
    // Places can coincide when a branch is empty: "t ? : b" has both test and colon at 1. The
    // order then keeps TEST ahead of SKIP.
    std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });

    // Maps an index in the old list to the conditional whose operator stands there; SIZE_MAX marks
    // ordinary tokens.
    std::vector<size_t> endOf(compiled.size(), SIZE_MAX);
    for (size_t i = 0; i < conditionals.size(); ++i)
        endOf[conditionals[i].end] = i;

    struct Placed
    {
        ExpressionBranch* test = nullptr;
        ExpressionBranch* skip = nullptr;
        size_t elseIndex = 0;
        size_t endIndex = 0;
    };
    std::vector<Placed> placed(conditionals.size());
    TokenList laidOut;
    laidOut.reserve(compiled.size() + conditionals.size() * 2);
    size_t next = 0;
    for (size_t i = 0; i <= compiled.size(); ++i)
    {
        // Runs before the token at i is moved, so a step lands directly in front of it. The raw
        // pointers kept in placed survive the moves of their unique_ptrs and any growth of
        // laidOut.
        for (; next < steps.size() && steps[next].at == i; ++next)
        {
            auto branch = std::make_unique<ExpressionBranch>(steps[next].step);
            Placed& where = placed[steps[next].conditional];
            if (steps[next].step == ExpressionBranch::TEST)
                where.test = branch.get();
            else
            {
                where.skip = branch.get();
                where.elseIndex = laidOut.size() + 1;
            }
            laidOut.push_back(std::move(branch));
        }
        if (i == compiled.size())
            break;
        if (endOf[i] != SIZE_MAX)
        {
            placed[endOf[i]].endIndex = laidOut.size();
            laidOut.push_back(std::make_unique<ExpressionBranch>(ExpressionBranch::END));
        }
        else
            laidOut.push_back(std::move(compiled[i]));
    }
    // Targets are indexes into the new list, known only once everything is placed. For t TEST a
    // SKIP b END, elseIndex is 4 and endIndex 5, so TEST gets 4 and 6 and SKIP gets 5.
    for (const Placed& where : placed)
    {
        where.test->setTargets(where.elseIndex, where.endIndex + 1);
        where.skip->setTarget(where.endIndex);
    }
    // The old list dies with laidOut, and with it the replaced conditional operators, so the op
    // pointers in conditionals must not be used after this.
    compiled.swap(laidOut);
}

bool RPNParser::evaluate(double& result)
{
    // The stack outlives each evaluation, so values and a fault left by a failed one have to go
    // first.
    m_stack.clear();
    m_stack.clearFault();
    const TokenList& tokens = *m_current;
    for (size_t i = 0; i < tokens.size();)
    {
        ExpressionBase* token = tokens[i].get();
        if (token->getKind() == RPN_TOKEN_BRANCH)
        {
            // A branch step chooses the next index itself, so the increment below must be skipped.
            i = static_cast<const ExpressionBranch*>(token)->follow(m_stack, i);
            continue;
        }
        token->interpret(m_stack);
        if (m_stack.faulted())
            return false;
        ++i;
    }
    // Only the top value counts; anything beneath it is ignored and cleared by the next
    // evaluation.
    result = m_stack.pop().getNumber();
    return true;
}

void RPNParser::reportOnce(Report& reports, const wxString& expression, const wxString& prefix,
                           const wxString& message)
{
    // The first message for a text is the only one reported, even if a later failure has another
    // cause. The entry is made even while m_logErrors is false, so switching logging on later does
    // not bring the message back.
    if (!reports.emplace(expression, message).second)
        return;
    if (m_logErrors)
        Logger::log(Logger::LEVEL_MESSAGE, prefix + "(" + expression + ") " + message);
}

bool RPNParser::calculate(const wxString& expression, double& result)
{
    Compiled none;
    return calculate(expression, none, result);
}

bool RPNParser::calculate(const wxString& expression, Compiled& held, double& result)
{
    try
    {
        // The epoch alone proves that the pointer belongs to this parser and still lives, since
        // epochs are unique and change at every drop. The text is compared as well because a
        // caller may reuse one hold for another expression.
        if (held.tokens != nullptr && held.epoch == m_epoch && held.text == expression)
            m_current = held.tokens;
        else
        {
            const Cache::iterator cached = m_cache.find(expression);
            if (cached != m_cache.end())
            {
                m_current = cached->second.get();
            }
            else
            {
                // Moving the unique_ptr into the cache leaves the list at its address, so
                // m_current stays good. If scanning or conversion throws, the list is destroyed
                // and m_current dangles until the failure path below resets it.
                auto compiled = std::make_unique<TokenList>();
                m_current = compiled.get();
                // Stored before the evaluation so that a failing one removes it like any other.
                tokenize(expression);
                InfixToRPN(*compiled);
                m_cache.emplace(expression, std::move(compiled));
            }
            held.text = expression;
            held.tokens = m_current;
            held.epoch = m_epoch;
        }
        if (evaluate(result))
            return true;
        // A division by zero filed on the stack; its text is only made for a first report.
        if (m_otherReports.find(expression) == m_otherReports.end())
            reportOnce(m_otherReports, expression, "RPNParser::calculate() throw Exception: ", m_stack.faultMessage());
    }
    catch (const ExpError::SyntaxError& e)
    {
        // Unlike the other failures, a syntax error is logged at every call.
        if (m_logErrors)
            Logger::log(Logger::LEVEL_WARNING, kSyntaxPrefix + e.getMessage() + " Expr: " + expression);
    }
    catch (const ExpError::VariableException& e)
    {
        reportOnce(m_variableReports, expression, "RPNParser::calculate() throw VariableException: ", e.getMessage());
    }
    catch (const ExpError::ExpError& e)
    {
        reportOnce(m_otherReports, expression, "RPNParser::calculate() throw Exception: ", e.getMessage());
    }
    catch (...)
    {
    }
    // The next call compiles the text anew, so stateful tokens start again.
    m_tokens.clear();
    // Frees the list that other holds may still point to, so the epoch has to change with it. The
    // new epoch voids this parser's holds on other texts too; they are refilled from the cache at
    // their next use.
    m_cache.erase(expression);
    m_epoch = ++g_lastEpoch;
    held.tokens = nullptr;
    m_current = nullptr;
    return false;
}

double RPNParser::calculateValue(const wxString& expression)
{
    // calculate() leaves this 0 in place on failure, so callers cannot tell a failure from a
    // computed 0.
    double result = 0.0;
    calculate(expression, result);
    return result;
}

template <typename Sink>
void RPNParser::scanVariables(const wxString& expression, Sink sink, int logLevel, const wxString& logPrefix)
{
    try
    {
        tokenize(expression);
    }
    catch (const ExpError::SyntaxError& e)
    {
        if (m_logErrors)
            Logger::log(logLevel, logPrefix + e.getMessage());
    }
    // Also runs after a syntax error, over the tokens read before it. No conversion takes place,
    // so faults that only InfixToRPN() detects go unnoticed here.
    for (const std::unique_ptr<ExpressionBase>& token : m_tokens)
        if (token->getKind() == RPN_TOKEN_VARIABLE)
            sink(token->toString());
    m_tokens.clear();
}

template <typename Names>
Names RPNParser::collectNames(const wxString& expression)
{
    Names names;
    scanVariables(expression, [&names](const wxString& name) { addName(names, name); }, Logger::LEVEL_WARNING,
                  kSyntaxPrefix);
    return names;
}

SymbolNameSet RPNParser::calculate(const wxString& expression)
{
    return collectNames<SymbolNameSet>(expression);
}

wxArrayString RPNParser::getVariableList(const wxString& expression)
{
    return collectNames<wxArrayString>(expression);
}

StringSet RPNParser::getVariableSet(const wxString& expression)
{
    return collectNames<StringSet>(expression);
}

RowOffsetVariables RPNParser::getPVariables(const wxString& expression)
{
    RowOffsetVariables variables;
    auto sink = [&variables](const wxString& name) {
        wxString base;
        long key = 0;
        // splitRowOffset() may have written an out-of-range number here before returning false,
        // which is why the failure branch sets both values again.
        if (!splitRowOffset(name, base, key))
        {
            base = name;
            key = 0;
        }
        variables[static_cast<int>(key)].Add(base);
    };
    scanVariables(expression, sink, Logger::LEVEL_MESSAGE, "RPNParser::getPVariables() Syntax Error:");
    return variables;
}

bool RPNParser::splitRowOffset(const wxString& name, wxString& base, long& offset)
{
    // The first match of ([^\[]*)\[(-?[0-9]+)\] in the name, found by hand: a regular
    // expression engine recurses per character and overflows the stack on long names.
    const std::wstring text = name.ToStdWstring();
    size_t start = 0;
    for (size_t open = text.find(L'['); open != std::wstring::npos; open = text.find(L'[', open + 1))
    {
        size_t pos = open + 1;
        if (pos < text.size() && text[pos] == L'-')
            ++pos;
        const size_t digits = pos;
        while (pos < text.size() && StringUtil::isDigit(text[pos]))
            ++pos;
        if (pos > digits && pos < text.size() && text[pos] == L']')
        {
            const wxString number(text.substr(open + 1, pos - open - 1));
            // Callers narrow the offset to int, so a number outside that range counts as no offset
            // at all; the search does not go on to a later bracket.
            if (!number.ToLong(&offset) || offset < INT_MIN || offset > INT_MAX)
                return false;
            base = text.substr(start, open - start);
            return true;
        }
        // The base starts after the last bracket that failed to match: a[b[2] gives b and 2.
        start = open + 1;
    }
    return false;
}

double RPNParser::tryCompile(const wxString& expression)
{
    try
    {
        // Local to this block, so the cache, the epoch and callers' holds stay as they are.
        TokenList compiled;
        tokenize(expression);
        InfixToRPN(compiled);
    }
    catch (const ExpError::ExpError&)
    {
    }
    m_tokens.clear();
    return 0.0;
}
