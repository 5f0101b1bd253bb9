#pragma once

#include "foundation/config/Symbol.h"
#include "ecudata/staticdata/STDataViewerBase.h"

#include <wx/string.h>

#include <map>

class TableEditorIF;

// Binds the column-axis symbol of a table to the column headers of a table editor control.
// The control holds axis values as whole numbers, so a value it merely shows is not stored
// back: only headers the user changed reach the working model.
class STViewerTableColHeader : public STDataViewerBase
{
public:
    // The control is not owned.
    explicit STViewerTableColHeader(TableEditorIF* control);

    void update() override;
    void requestRead() override;
    void storeValues() override;
    void commitValues() override;
    wxString getName() override;

    void storeColumn(int column);
    void writeColumn(int column);

    // Assigned by the table editor right after construction.
    Symbol m_symbol;

private:
    // The control's window, erased and repainted whole; the interface alone has no window.
    void refreshControl();

    TableEditorIF* m_control;
    // What the control held after the last update, by header; unedited headers keep it.
    std::map<int, int> m_shown;
};
