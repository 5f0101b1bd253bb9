#pragma once

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/window.h>

#include <initializer_list>

// What the toolkit does with a drop once it has the names.
inline bool drop(wxWindow* window, const wxArrayString& names)
{
    auto* target = dynamic_cast<wxFileDropTarget*>(window->GetDropTarget());
    return target != nullptr && target->OnDropFiles(17, 42, names);
}

inline wxArrayString names(std::initializer_list<const char*> list)
{
    wxArrayString result;
    for (const char* name : list)
        result.Add(name);
    return result;
}

// The frame a drop test drops on.
class DropsFrame : public wxFrame
{
public:
    DropsFrame() : wxFrame(nullptr, wxID_ANY, "drops", wxPoint(10, 10), wxSize(400, 300)) {}
};

// A drop test's frame, shown for the test and destroyed after it.
template <class Frame = DropsFrame>
class ShownDropFrameTest : public testing::Test
{
protected:
    void SetUp() override { frame->Show(); }
    void TearDown() override
    {
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    Frame* frame = new Frame;
};
