#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "toolkit/bitmapcanvas/BitmapCanvasWidgetBase.h"
#include "toolkit/bitmapcanvas/bcButton.h"
#include "toolkit/bitmapcanvas/bcLabel.h"
#include "toolkit/bitmapcanvas/bcThemeTables.h"

#include <gtest/gtest.h>

#include <wx/event.h>
#include <wx/string.h>

#include <vector>

// Finding and pressing the drawn widgets of a canvas dialog, as the tests of plain dialogs
// find and press their controls.
namespace CanvasDialogSupport
{
// The theme the program installs at start-up, which the drawn widgets take their look from;
// for test programs that show canvas dialogs without the application object.
class DefaultTheme : public ::testing::Environment
{
public:
    void SetUp() override { setDefaultTheme(-1); }
};

template <typename Widget>
std::vector<Widget*> widgetsOf(const BitmapCanvasParentBase* canvas)
{
    std::vector<Widget*> found;
    for (BitmapCanvasWidgetBase* widget : canvas->getChildren())
        if (auto* w = dynamic_cast<Widget*>(widget))
            found.push_back(w);
    return found;
}

inline std::vector<bcButton*> buttonsOf(const BitmapCanvasParentBase* canvas)
{
    return widgetsOf<bcButton>(canvas);
}

inline std::vector<wxString> buttonLabelsOf(const BitmapCanvasParentBase* canvas)
{
    std::vector<wxString> labels;
    for (bcButton* button : buttonsOf(canvas))
        labels.push_back(button->getLabel());
    return labels;
}

// The first text of every label, link labels included.
inline std::vector<wxString> textsOf(const BitmapCanvasParentBase* canvas)
{
    std::vector<wxString> texts;
    for (bcLabel* label : widgetsOf<bcLabel>(canvas))
        texts.push_back(label->getText(0));
    return texts;
}

// A press and a release of the left button on the button, as the canvas hands them over; the
// click it posts arrives through the event loop.
inline void press(bcButton* button)
{
    for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP})
    {
        wxMouseEvent event(type);
        button->ProcessEvent(event);
    }
}

inline void pressLabelled(const BitmapCanvasParentBase* canvas, const wxString& label)
{
    for (bcButton* button : buttonsOf(canvas))
        if (button->getLabel() == label)
            press(button);
}
}
