#pragma once

#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>

// A fixture with a real frame and a panel for the controls under test. A derived SetUp calls
// this one, places its controls on m_panel and then show(); the frame goes with the test.
class ShownPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "test", wxDefaultPosition, wxSize(500, 300));
        m_panel = new wxPanel(m_frame);
    }
    void show()
    {
        m_frame->Show();
        EventPump::forMs(20);
    }
    void TearDown() override
    {
        m_frame->Destroy();
        EventPump::forMs(10);
    }

    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
};
