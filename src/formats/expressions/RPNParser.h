#pragma once

#include "foundation/common/StringSet.h"
#include "foundation/config/SymbolTable.h"
#include "formats/expressions/ExpressionBase.h"
#include "formats/expressions/RPNStack.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class VariableData;

// Variable names by the row offset written in brackets after them: rpm[-1] under -1, rpm
// under 0.
using RowOffsetVariables = std::unordered_map<int, wxArrayString>;

// The evaluator of the description's calculated values and rules, of filters, statistics
// and viewer conditions. A text is scanned and converted to reverse Polish notation once,
// then only interpreted; failures are logged here and callers see only false or 0. One
// owner, one thread at a time.
class RPNParser
{
public:
    using TokenList = std::vector<std::unique_ptr<ExpressionBase>>;

    // A caller's hold on one text's compiled form, so that a text evaluated on every frame
    // is not looked up by its whole text each time. Good only with the parser that filled
    // it, while that parser has dropped no compiled text since.
    struct Compiled
    {
        wxString text;
        TokenList* tokens = nullptr;
        uint64_t epoch = 0;
    };

    RPNParser();
    RPNParser(const RPNParser&) = delete;
    RPNParser& operator=(const RPNParser&) = delete;
    virtual ~RPNParser();

    // For the texts compiled from now on; compiled texts keep the source they were compiled
    // with, so an old source must outlive them.
    void setVariableData(VariableData* source);
    // False on any failure, the result then untouched.
    bool calculate(const wxString& expression, double& result);
    // The same, through and into the caller's hold on the text.
    bool calculate(const wxString& expression, Compiled& compiled, double& result);
    // 0 on failure.
    double calculateValue(const wxString& expression);

    // The distinct names of the variables the text uses, from the scan alone. A syntax
    // error is logged and the names read before it are kept.
    SymbolNameSet calculate(const wxString& expression);
    // In order of appearance, duplicates kept.
    wxArrayString getVariableList(const wxString& expression);
    StringSet getVariableSet(const wxString& expression);
    RowOffsetVariables getPVariables(const wxString& expression);
    // Scans and converts outside the cache, ignoring every failure; always 0.
    double tryCompile(const wxString& expression);

    // The token of one text of the scanner, or none for a text the language does not know.
    static std::unique_ptr<ExpressionBase> createToken(const wxString& text, VariableData* source);

    // When false nothing is logged.
    bool m_logErrors = true;

private:
    using Report = std::unordered_map<wxString, wxString, wxStringHash, wxStringEqual>;
    using Cache = std::unordered_map<wxString, std::unique_ptr<TokenList>, wxStringHash, wxStringEqual>;

    // Where the conversion put the parts of one conditional: the first token after the
    // test, the first of the second branch and the operator itself.
    struct ConditionalParts
    {
        const ExpressionBase* op = nullptr;
        size_t test = 0;
        size_t colon = 0;
        size_t end = 0;
        bool hasColon = false;
    };

    void tokenize(const wxString& expression);
    void InfixToRPN(TokenList& compiled);
    // Puts branch steps around the conditionals' branches so that only the one taken is
    // evaluated; a malformed text keeps the plain form, which fails as it always did.
    static void layOutBranches(TokenList& compiled, const std::vector<ConditionalParts>& conditionals);
    // False when the evaluation stopped on a fault filed on the stack.
    bool evaluate(double& result);
    // Scans the text and hands every variable token's name to the sink; a syntax error is
    // logged with the prefix given.
    template <typename Sink>
    void scanVariables(const wxString& expression, Sink sink, int logLevel, const wxString& logPrefix);
    template <typename Names>
    Names collectNames(const wxString& expression);
    // rpm[-1] gives rpm and -1; false for a name without a row offset.
    static bool splitRowOffset(const wxString& name, wxString& base, long& offset);
    void reportOnce(Report& reports, const wxString& expression, const wxString& prefix, const wxString& message);

    TokenList* m_current = nullptr;
    TokenList m_tokens;
    RPNStack m_stack;
    VariableData* m_source = nullptr;
    Cache m_cache;
    // Unique among all parsers; moves on whenever a compiled text is dropped.
    uint64_t m_epoch;
    Report m_variableReports;
    Report m_otherReports;
};
