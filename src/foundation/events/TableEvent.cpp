#include "foundation/events/TableEvent.h"

#include "foundation/common/DeepCopyHelper.h"

wxDEFINE_EVENT(wxEVT_TABLE, TableEvent);
wxIMPLEMENT_DYNAMIC_CLASS(TableEvent, wxEvent);

TableEvent::TableEvent(int id)
    : wxEvent(id, wxEVT_TABLE),
      m_cellX(-1),
      m_cellY(-1),
      m_valueType(0),
      m_kind(0),
      m_sender(nullptr)
{
    m_propagationLevel = wxEVENT_PROPAGATE_MAX;
}

TableEvent::TableEvent(const TableEvent& other)
    : wxEvent(other),
      m_cellX(other.m_cellX),
      m_cellY(other.m_cellY),
      m_variant(DeepCopyHelper::deepCopy(other.m_variant)),
      m_valueType(other.m_valueType),
      m_kind(other.m_kind),
      m_sender(other.m_sender)
{
}

const TableEvent::Cell TableEvent::s_invalidCell = {-1, -1};

TableEvent::TableEvent(int kind, int x, int y)
    : wxEvent(-1, wxEVT_TABLE),
      m_cellX(x),
      m_cellY(y),
      m_valueType(0),
      m_kind(kind),
      m_sender(nullptr)
{
    m_propagationLevel = wxEVENT_PROPAGATE_MAX;
}

TableEvent::Cell TableEvent::getCell() const
{
    if (m_cellX < 0 || m_cellY < 0)
        return s_invalidCell;
    return Cell{m_cellX, m_cellY};
}
