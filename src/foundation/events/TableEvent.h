#pragma once

#include <wx/event.h>
#include <wx/variant.h>

class TableEvent;

wxDECLARE_EVENT(wxEVT_TABLE, TableEvent);

// A notification of a table panel about one cell. It climbs the window tree like a command
// event. The cell's x is its row and y its column; kind is the code of the notification (3: a
// right click on the cell); the value type says what the variant holds (1 a long, 2 a double).
class TableEvent : public wxEvent
{
public:
    explicit TableEvent(int id = -1);
    TableEvent(const TableEvent& other);

    wxEvent* Clone() const override { return new TableEvent(*this); }

    int getCellX() const { return m_cellX; }
    void setCellX(int value) { m_cellX = value; }
    int getCellY() const { return m_cellY; }
    void setCellY(int value) { m_cellY = value; }
    const wxVariant& getVariant() const { return m_variant; }
    void setVariant(const wxVariant& value) { m_variant = value; }
    int getValueType() const { return m_valueType; }
    void setValueType(int value) { m_valueType = value; }
    int getKind() const { return m_kind; }
    void setKind(int value) { m_kind = value; }
    // The table panel that posted the event; never owned.
    void* getSender() const { return m_sender; }
    void setSender(void* value) { m_sender = value; }

    struct Cell
    {
        int x;
        int y;
        bool operator==(const Cell& other) const { return x == other.x && y == other.y; }
    };
    static const Cell s_invalidCell;

    // x the row, y the column.
    TableEvent(int kind, int x, int y);

    // The cell, or the invalid cell (-1, -1) when either coordinate is negative.
    Cell getCell() const;

private:
    int m_cellX;
    int m_cellY;
    wxVariant m_variant;
    int m_valueType;
    int m_kind;
    void* m_sender;

    wxDECLARE_DYNAMIC_CLASS(TableEvent);
};
