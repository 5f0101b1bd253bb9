#pragma once

#include "parsers/ExpressionException.h"
#include "parsers/VariableList.h"

#include <wx/string.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

// Evaluates one infix expression over doubles in a single pass while it reads the text:
// numbers, variables of a VariableList, two-operand operators on five levels, prefix "-" and
// "!", parentheses and calls of built-in functions with one to three arguments. The value of
// the last successful evaluation is kept in the variable list as "result".
class ExpressionParser
{
public:
    // Creates and owns its variable list and knows the built-in functions.
    ExpressionParser();
    // Borrows the list and knows no function at all.
    explicit ExpressionParser(VariableList* variables);
    ~ExpressionParser();

    ExpressionParser(const ExpressionParser&) = delete;
    ExpressionParser& operator=(const ExpressionParser&) = delete;

    // Frees an owned list; from then on the list is borrowed.
    void setVariables(VariableList* variables);
    void setVariable(const wxString& name, double value);
    void reset();

    // throwErrors turns a failure into an ExpressionException instead of NaN and also
    // rejects over-long and empty expressions and text left over after the expression.
    double parse(const wxString& expression, bool logErrors, bool throwErrors);

    // The longest expression, in characters.
    static constexpr size_t kMaxLength = 1024;

private:
    enum TokenKind
    {
        TOKEN_NONE = -1,
        TOKEN_DELIMITER = 0,
        TOKEN_NUMBER = 1,
        TOKEN_VARIABLE = 2,
        TOKEN_FUNCTION = 3,
        TOKEN_COMMA = 4,
        TOKEN_OTHER = 7
    };

    using Function1 = double (*)(double);
    using Function2 = double (*)(double, double);
    using Function3 = double (*)(double, double, double);

    void addFunctions();

    void get_token();
    static int get_operator_id(const std::string& token);
    static double eval_operator(int op, double left, double right);
    double eval_variable();
    double eval_function(const std::string& name, double value);

    double parse_logical();
    double parse_bitwise();
    double parse_comparison();
    double parse_additive();
    double parse_multiplicative();
    double parse_unary();
    double parse_operand();
    double parse_call();
    double parse_group(bool forCall);
    double parse_parentheses();
    double parse_number();

    bool tokenIs(TokenKind kind, const char* text) const;
    std::deque<double>& stack();
    [[noreturn]] void fail(int code, const char* name = nullptr) const;
    [[noreturn]] void failAt(int column, int code, const char* name = nullptr) const;

    std::string m_text;
    size_t m_cursor = 0;
    std::string m_token;
    TokenKind m_tokenKind = TOKEN_NONE;
    double m_value = 0;
    VariableList* m_variables;
    wxString m_expression;
    bool m_ownsVariables;
    std::map<std::string, Function1> m_functions1;
    std::map<std::string, Function2> m_functions2;
    std::map<std::string, Function3> m_functions3;
    // One stack of arguments per nesting level; grows when an expression nests deeper.
    std::vector<std::deque<double>> m_stacks;
    int m_level = 0;
};
