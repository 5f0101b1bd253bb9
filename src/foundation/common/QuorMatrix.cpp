#include "foundation/common/QuorMatrix.h"

#include <wx/log.h>
#include <wx/string.h>

namespace
{
// A head line naming the type and the size, then a tab-indented line a row.
template <typename T, typename Cell>
void dumpRows(const QuorMatrix<T>& matrix, const char* typeName, Cell cellText)
{
    wxString text = wxString::Format("QuorMatrix<%s>[%d][%d] dump\n", typeName, static_cast<int>(matrix.getRows()),
                                     static_cast<int>(matrix.getColumns()));
    for (unsigned row = 0; row < matrix.getRows(); ++row)
    {
        text += "\t\t";
        for (unsigned column = 0; column < matrix.getColumns(); ++column)
        {
            if (column > 0)
                text += ' ';
            text += cellText(matrix.getValue(row, column));
        }
        text += "\n";
    }
    wxLogMessage("%s", text);
}
} // namespace

template <>
void QuorMatrix<unsigned char>::dump(const QuorMatrix<unsigned char>& matrix)
{
    dumpRows(matrix, "uint8_t",
             [](unsigned char value) { return wxString::Format("%02X", static_cast<unsigned>(value)); });
}

template <>
void QuorMatrix<double>::dump(const QuorMatrix<double>& matrix)
{
    dumpRows(matrix, "double", [](double value) { return wxString::Format("%5.2f", value); });
}
