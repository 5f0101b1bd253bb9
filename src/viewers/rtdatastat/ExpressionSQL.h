#pragma once

#include "foundation/common/DoubleHash.h"

#include <wx/arrstr.h>
#include <wx/hashmap.h>
#include <wx/string.h>

#include <vector>

// The user's named filters and expressions, kept as plain text in "expressiondb.db" of the
// configuration folder, and the colour scales of expressions that a file filled elsewhere
// brings. An entry is one name of one kind: a filter and an expression may share a name and
// never replace each other. One connection for the whole program, opened on first use; GUI
// thread only. A database failure is logged and shown in a box, and the operation answers
// empty or false, except where a comment says it leaves as wxSQLite3Exception.
class ExpressionSQL
{
public:
    // "name" and "expr" of one entry.
    using EntryList = std::vector<wxStringToStringHashMap>;
    // "value" and "color" (red * 65536 + green * 256 + blue) of one step, in value order.
    using ColorSteps = std::vector<DoubleHash>;

    static const char* const kFileName;
    static wxString getDatabasePath();

    // Opens the file as every store does (a damaged one is set aside for a fresh one, the user
    // is told; a failure leaves as wxSQLite3Exception) and creates the missing tables.
    static void checkDb();
    // Closes the store's connection; the next use opens the file again.
    static void close();

    static wxString getExpressionByName(const wxString& name);
    static wxString getFilterByName(const wxString& name);
    // Ordered by name or else by the text.
    static EntryList getExpressions(bool orderByName);
    static EntryList getFilters(bool orderByName);

    // The steps of the scales of every saved entry with this very text.
    static ColorSteps getExpressionColor(const wxString& expression);
    static ColorSteps getExpressionColor(int coloringType);

    // True when a row was inserted or changed.
    static bool saveExpression(const wxString& name, const wxString& expression);
    static bool saveFilter(const wxString& name, const wxString& filter);
    // True when a row went.
    static bool deleteExpression(const wxString& name);
    static bool deleteFilter(const wxString& name);
    // Whether the name is saved as either kind; a failure is logged only and answers false.
    static bool checkForExpression(const wxString& name);
    // getExpressionColor, the deletes and checkForExpression let a failure to open the file
    // or to check its tables leave as wxSQLite3Exception; the others report it themselves.

    // The names of the symbols the current firmware description defines, as the gauge
    // descriptor manager knows them; none without a manager. No database work.
    static wxArrayString getSymbolNames();

    // A step's colour text: exactly six hexadecimal digits, red, green, blue; anything
    // else is black, 0.
    static long packColor(const wxString& text);

private:
    ExpressionSQL() = delete;
};
