#pragma once

#include "foundation/common/DoubleHash.h"

#include <wx/arrstr.h>
#include <wx/string.h>

#include <set>
#include <vector>

class ExpressionParser;
class VariableList;

// The text of a custom value gauge, written like a printf call: a format text in double
// quotes, then expressions over live symbols, each after a comma. Parsing splits it into
// literal and formatter pieces, the expressions and the symbol names they use, with at most
// one message for the user; composing fills each formatter with its expression's value.
class CustomValueTextFormat
{
public:
    enum MessageKind
    {
        MESSAGE_NONE,
        MESSAGE_ERROR,
        MESSAGE_WARNING
    };

    // Replaces the previous result; an error leaves pieces, expressions and names empty.
    void parse(const wxString& definition);
    void clear();

    // Empty without pieces. Each formatter evaluates its expression on a copy of the values
    // it reads, so no expression changes what later ones or other viewers see.
    wxString compose(const DoubleHash& values) const;
    // What one formatter piece shows for a value: the printf rendering of a 32-bit integer
    // (c, d, i, x) or a double (f), "(ERR)" for any other piece.
    static wxString formatPiece(const wxString& piece, double value);

    const wxArrayString& getPieces() const { return m_pieces; }
    const wxArrayString& getExpressions() const { return m_expressions; }
    const std::set<wxString>& getSymbolNames() const { return m_symbolNames; }
    int getFormatterCount() const { return m_formatterCount; }
    MessageKind getMessageKind() const { return m_messageKind; }
    const wxString& getMessage() const { return m_message; }

    static const int kMaxDigits = 3;

private:
    void fail(const wxString& message);
    bool splitFormat(const wxString& format);
    void collectSymbolNames(const wxString& expression);
    // Whether the expression reads a channel whose source is lost: its piece shows "N/A".
    bool readsLostChannel(size_t index, const DoubleHash& values) const;
    double evaluate(size_t index, const DoubleHash& values, ExpressionParser& parser,
                    const VariableList& constants) const;

    wxArrayString m_pieces;
    wxArrayString m_expressions;
    // Per expression, every name its evaluation could read.
    std::vector<std::vector<wxString>> m_readNames;
    std::set<wxString> m_symbolNames;
    int m_formatterCount = 0;
    MessageKind m_messageKind = MESSAGE_NONE;
    wxString m_message;
};
