/*
 * Fixture for tests of an AudioPanel: it builds the panel, finds its controls by window id and
 * sends them events as a user's click would. A derived fixture can set its own devices before
 * calling this SetUp(), which fills in a card only when there is none.
 */
#pragma once

#include "tuning/sparktest/AudioController.h"
#include "tuning/sparktest/AudioPanel.h"

#include "support/FakeAudioBackend.h"
#include "support/SettingsDir.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/slider.h>

#include <gtest/gtest.h>

// An audio panel shown in a real top-level window, on a fake card with one playback device,
// over settings in a temporary tree.
class PanelWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (backend.state->devices.empty())
            backend.setDevices({FakeAudioBackend::device("Speakers", 0, 2)}, 0, -1);
        frame = new wxFrame(nullptr, wxID_ANY, "audio");
        panel = new AudioPanel(frame, &backend);
        frame->Show();
    }
    void TearDown() override
    {
        frame->Destroy();
        // Destroying a frame only queues it; the idle pass deletes it and its panel while the
        // backend they use still exists.
        wxTheApp->ProcessIdle();
    }

    void pressFilePlay()
    {
        auto* button = dynamic_cast<wxButton*>(wxWindow::FindWindowById(1006, panel));
        ASSERT_NE(button, nullptr);
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->ProcessWindowEvent(event);
    }

    wxSlider* rpmSlider() const
    {
        return dynamic_cast<wxSlider*>(wxWindow::FindWindowById(1001, panel));
    }

    AudioController* controller() const { return panel->getAudioController(); }

    SettingsDir settings;
    FakeAudioBackend backend;
    wxFrame* frame = nullptr;
    AudioPanel* panel = nullptr;
};
