#include "foundation/events/TableEditorEvent.h"

wxDEFINE_EVENT(wxEVT_TABLE_EDITOR, TableEditorEvent);
wxIMPLEMENT_DYNAMIC_CLASS(TableEditorEvent, wxEvent);

TableEditorEvent::TableEditorEvent(int id)
    : wxEvent(id, wxEVT_TABLE_EDITOR),
      m_cellX(-1),
      m_cellY(-1),
      m_value(0.0),
      m_flag1(false),
      m_flag2(false)
{
}

TableEditorEvent::TableEditorEvent(const TableEditorEvent& other)
    : wxEvent(other),
      m_cellX(other.m_cellX),
      m_cellY(other.m_cellY),
      m_value(other.m_value),
      m_text(other.m_text),
      m_flag1(other.m_flag1),
      m_flag2(other.m_flag2)
{
}

TableEditorEvent::TableEditorEvent(int id, int x, int y, double value)
    : wxEvent(id, wxEVT_TABLE_EDITOR),
      m_cellX(x),
      m_cellY(y),
      m_value(value),
      m_flag1(false),
      m_flag2(false)
{
}
