#pragma once

class wxMenu;

// The gauge that hosts a table editor control: whether its layout is being edited, and its
// own entries for the control's popup menu.
class EditManagerIF
{
public:
    virtual ~EditManagerIF() = default;

    virtual bool isEditMode() = 0;
    virtual void extendPopupMenu(wxMenu* menu) = 0;
};
