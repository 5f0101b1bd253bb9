#pragma once

#include "formats/expressions/ExpressionBase.h"

#include <wx/arrstr.h>

// table(key, "name"): the key-th value of a table file in the configuration directory. A
// table is read on its first successful use and kept, for every parser, until the program
// ends; a file that cannot be read is tried again at the next evaluation.
class ExpressionFvTable : public ExpressionBase
{
public:
    ExpressionFvTable() : ExpressionBase(RPN_TOKEN_FUNCTION, 0) {}
    void interpret(RPNStack& stack) override;
    wxString toString() const override { return "table"; }

    // Reads the file of the name into the cache; false when it cannot be read or the name
    // would leave the configuration directory.
    static bool loadTable(const wxString& name);
    // -1 (logged) for a table never read or a key outside it.
    static double getTableValue(const wxString& name, int key);
    // Blanks, semicolons and tabs separate; runs of them count as one.
    static wxArrayString splitLine(const wxString& line);

    // Only names of files directly in the directory: no separators, no "..".
    static bool isAllowedName(const wxString& name);
};
