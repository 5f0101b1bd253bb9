#pragma once

#include "foundation/common/EditManagerIF.h"

#include <wx/menu.h>

// An owner that never edits the layout and adds nothing to the popup menu.
struct NoEditMode : EditManagerIF
{
    bool isEditMode() override { return false; }
    void extendPopupMenu(wxMenu* /*menu*/) override {}
};
