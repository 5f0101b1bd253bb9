#pragma once

#include "tuning/tables/QUORTableEditor.h"

#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

// A 6 x 6 grid editor at its test size in the shown frame, the frame active and the editor
// holding the keyboard focus, as a user's click leaves it.
inline void showFocused(wxFrame* frame, QUORTableEditor* editor)
{
    ASSERT_TRUE(editor->setTableSize(6, 6));
    editor->SetSize(340, 260);
    frame->Show();
    EventPump::forMs(50);
    ASSERT_TRUE(CanvasProbes::focusFrame(frame));
    editor->SetFocus();
    ASSERT_TRUE(EventPump::until([editor] { return wxWindow::FindFocus() == editor; }, 2000));
}
