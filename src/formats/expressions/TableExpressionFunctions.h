#pragma once

#include "foundation/common/QuorMatrix.h"

#include <wx/string.h>

// The table conversion that needs the expression evaluator, which the other table functions
// in common cannot reach.

// Each cell becomes the expression's value with the variable "x" set to its byte (0 where
// the evaluation fails); false when the shapes differ.
bool rawToPhysicalByExpression(const QuorMatrix<unsigned char>& raw, QuorMatrix<double>& physical,
                               const wxString& expression);
