#include "editors/TableEditorControlBase.h"

TableEditorControlBase::TableEditorControlBase(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                               const wxSize& size, long style)
    : wxControl(parent, id, pos, size, style, wxDefaultValidator, wxControlNameStr)
{
}
