#pragma once

// What the user-dialog manager does with the frame of an open dialog. The frames are built
// in a higher area, so the manager sees them through this.
class UserDialogFrameIF
{
public:
    virtual ~UserDialogFrameIF() = default;

    virtual void setMenuId(int menuId) = 0;
    // Shows the dialog's topic when the help frame is open.
    virtual void updateHelp() = 0;
    // Out of the maximized state, and the keyboard focus.
    virtual void restoreAndFocus() = 0;
    // The frame goes without asking; the toolkit deletes it later.
    virtual void destroyFrame() = 0;
    // For the end of the window that owns the dialogs: the frame stores its layout and goes at
    // once, while the store and the data manager its viewers are registered with still exist.
    virtual void closeNow() = 0;
};
