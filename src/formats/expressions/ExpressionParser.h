#pragma once

#include "formats/expressions/ExpressionException.h"
#include "formats/expressions/VariableList.h"

#include <wx/string.h>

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

    void useBuiltInFunctions();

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
    // The scheme of the five two-operand levels: operands from the next tighter level,
    // joined left to right by the operators with ids firstOperator to lastOperator.
    using Level = double (ExpressionParser::*)();
    double parse_operators(int firstOperator, int lastOperator, Level operand);
    double parse_unary();
    double parse_operand();
    double parse_call();
    double parse_group(bool forCall);
    double parse_parentheses();
    double parse_number();

    // The function of that name in the table; fails with code 102 when there is none.
    template <typename Function>
    Function lookup(const std::map<std::string, Function>& table, const std::string& name) const
    {
        const auto it = table.find(name);
        if (it == table.end())
            fail(102, name.c_str());
        return it->second;
    }
    bool tokenIs(TokenKind kind, const char* text) const;
    std::vector<double>& stack();
    [[noreturn]] void fail(int code, const char* name = nullptr) const;
    [[noreturn]] void failAt(int column, int code, const char* name = nullptr) const;

    std::string m_text;
    size_t m_cursor = 0;
    std::string m_token;
    TokenKind m_tokenKind = TOKEN_NONE;
    // The operator the current token names (get_operator_id), looked up once per token.
    int m_operator = -1;
    double m_value = 0;
    VariableList* m_variables;
    wxString m_expression;
    bool m_ownsVariables;
    // The tables never change, so every parser shares one set (or the empty set).
    const std::map<std::string, Function1>* m_functions1;
    const std::map<std::string, Function2>* m_functions2;
    const std::map<std::string, Function3>* m_functions3;
    // One stack of arguments per nesting level; grows when an expression nests deeper.
    std::vector<std::vector<double>> m_stacks;
    int m_level = 0;
};
