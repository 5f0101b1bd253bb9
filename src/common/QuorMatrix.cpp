#include "common/QuorMatrix.h"

#include <wx/log.h>
#include <wx/string.h>

template <>
void QuorMatrix<unsigned char>::dump(const QuorMatrix<unsigned char>& matrix)
{
    wxString text = wxString::Format("QuorMatrix<uint8_t>[%d][%d] dump\n", static_cast<int>(matrix.getRows()),
                                     static_cast<int>(matrix.getColumns()));
    for (unsigned row = 0; row < matrix.getRows(); ++row)
    {
        text += "\t\t";
        for (unsigned column = 0; column < matrix.getColumns(); ++column)
        {
            if (column > 0)
                text += ' ';
            text += wxString::Format("%02X", static_cast<unsigned>(matrix.getValue(row, column)));
        }
        text += "\n";
    }
    wxLogMessage("%s", text);
}
