#pragma once

#include "foundation/config/Symbol.h"
#include "ecudata/staticdata/STDataViewerBase.h"

#include <wx/string.h>

class TableEditorIF;

// Binds the cells of a two-dimensional table symbol to a table editor control, whose first
// grid row is the table's last row.
class STViewerTable : public STDataViewerBase
{
public:
    // The control is not owned.
    explicit STViewerTable(TableEditorIF* control);

    void update() override;
    // The column and the row go to the control's cursor.
    void moveCursorToPosition(int column, int row) override;
    void requestRead() override;
    void storeValues() override;
    void commitValues() override;
    wxString getName() override;

    // One grid cell after the user edited it.
    void storeCell(int gridRow, int column);
    void writeCell(int gridRow, int column);

    // Assigned by the table editor right after construction.
    Symbol m_symbol;

private:
    // The control's window, erased and repainted whole; the interface alone has no window.
    void refreshControl();

    TableEditorIF* m_control;
};
