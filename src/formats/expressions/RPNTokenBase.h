#pragma once

#include <wx/string.h>

class RPNStack;

// A token of a compiled expression: it takes its operands from the stack (last argument
// first) and pushes its result; a token that cannot compute throws an ExpError.
class RPNTokenBase
{
public:
    virtual ~RPNTokenBase() = default;
    virtual void interpret(RPNStack& stack) = 0;
    virtual wxString toString() const = 0;
};
