#pragma once

#include "foundation/common/DoubleHashSlot.h"
#include "foundation/common/IntSet.h"
#include "foundation/common/QuorMatrix.h"

#include <wx/string.h>

// Where the variables of an expression take their values: live values, a log record, or the
// configuration image, which also answers for whole curves and tables.
class VariableData
{
public:
    virtual ~VariableData() = default;

    // True and the value when the name is known; the value is untouched otherwise. The
    // offsets are the source's own business; the evaluator passes none.
    virtual bool getValue(const wxString& name, double& value, IntSet* offsets = nullptr) = 0;
    // True when the source holds a curve or table of that name and has filled the matrix.
    virtual bool getValue(const wxString& name, QuorMatrix<double>& table) = 0;
    // getValue without offsets for a reader that keeps a hold on the name's entry between
    // evaluations; a source that has no entries to hold ignores the hold.
    virtual bool getHeldValue(const wxString& name, DoubleHashSlot& /*hold*/, double& value)
    {
        return getValue(name, value, nullptr);
    }
};
