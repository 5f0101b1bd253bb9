#pragma once

#include <wx/event.h>
#include <wx/string.h>

class TableEditorEvent;

// What a table editor control reports to its owner, carried as the event id. The grid, the 3D
// view and the table editor window agree on these numbers; 9 and 11 are free.
enum TableEditorCode : int
{
    kCodeCellChanged = 0,
    kCodeRowEdited = 1,
    kCodeRowMoved = 2,
    kCodeRowInserted = 3,
    kCodeColumnEdited = 4,
    kCodeColumnMoved = 5,
    kCodeColumnInserted = 6,
    kCodeTableChange = 7,
    kCodeCellCopied = 8,
    kCodeUndoAll = 10,
    kCodeInterpolated = 12,
    kCodeRangeChanged = 13,
    kCodeWrite = 14,
    kCodeBurn = 15,
    kCodeRefresh = 16,
    kCodeImport = 17,
    kCodeRemap = 18,
    kCodeCursorMoved = 19,
};

wxDECLARE_EVENT(wxEVT_TABLE_EDITOR, TableEditorEvent);

// A notification of a table editor control. The id carries its notification code.
class TableEditorEvent : public wxEvent
{
public:
    explicit TableEditorEvent(int id = 0);
    TableEditorEvent(const TableEditorEvent& other);

    wxEvent* Clone() const override { return new TableEditorEvent(*this); }

    int getCellX() const { return m_cellX; }
    void setCellX(int value) { m_cellX = value; }
    int getCellY() const { return m_cellY; }
    void setCellY(int value) { m_cellY = value; }
    double getValue() const { return m_value; }
    void setValue(double value) { m_value = value; }
    const wxString& getText() const { return m_text; }
    void setText(const wxString& value) { m_text = value; }
    bool isFlag1() const { return m_flag1; }
    void setFlag1(bool value) { m_flag1 = value; }
    bool isFlag2() const { return m_flag2; }
    void setFlag2(bool value) { m_flag2 = value; }

    TableEditorEvent(int id, int x, int y, double value);

private:
    int m_cellX;
    int m_cellY;
    double m_value;
    wxString m_text;
    bool m_flag1;
    bool m_flag2;

    wxDECLARE_DYNAMIC_CLASS(TableEditorEvent);
};
