#pragma once

#include "formats/expressions/SyntaxError.h"

// What Evaluation throws inside a statement; evaluate catches both and skips the statement.
// The syntax error is the same record Eval throws.
namespace Error
{
using SyntaxError = ::SyntaxError;

class ZeroDivide
{
};
}
