/*
 * Opens the table editor's inner state to the key tests, lets them run a popup command without a
 * menu on screen, and gives them an edit-mode switch and a plain record of table events.
 */
#pragma once

#include "tuning/tables/QUORTableEditor.h"

#include "foundation/common/EditManagerIF.h"
#include "foundation/events/TableEditorEvent.h"

#include <vector>

// The 2D table editor with what its key commands leave behind in view.
class KeysProbedEditor : public QUORTableEditor
{
public:
    using QUORTableEditor::QUORTableEditor;

    int cursorRow() const { return m_cursorRow; }
    int cursorCol() const { return m_cursorCol; }
    void placeCursor(int row, int col)
    {
        m_cursorRow = row;
        m_cursorCol = col;
    }
    int anchorRow() const { return m_anchorRow; }
    int anchorCol() const { return m_anchorCol; }
    unsigned long bells() const { return m_bellCount; }
    unsigned long editorOpened() const { return m_cellEditorCount; }
    const wxString& editorText() const { return m_cellEditorText; }
    double markX() const { return m_markX; }
    double markY() const { return m_markY; }
    bool helpShown() const { return m_helpShown; }
    bool followsLoad() const { return m_autoFollowLoad; }
    int command(const wxString& symbol) const { return commandIndex(symbol); }
    void popupCommand(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(this);
        // ProcessEvent runs the handler before it returns, so a test can read the cell value
        // straight after the call.
        GetEventHandler()->ProcessEvent(event);
    }
};

struct SwitchableEditMode : EditManagerIF
{
    bool isEditMode() override { return editing; }
    void extendPopupMenu(wxMenu* /*menu*/) override {}
    bool editing = false;
};

// Filled by position in both fixtures, so the member order must match their braces: getCellX lands
// in row and getCellY in col.
struct PostedTableEvent
{
    int code;
    int row;
    int col;
    double value;
    bool flag;
};
