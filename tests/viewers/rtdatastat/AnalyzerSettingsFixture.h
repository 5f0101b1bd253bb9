/*
 * Opens the analyzer settings page in a shown frame and lets a test read back its numeric members
 * as one array, its text fields, its check boxes by label, and raw file bytes. SetUp() opens the
 * page with tps false; a test that wants true, or the page built again on the same settings tree,
 * calls open() itself. The frame owns the page, so page is valid only between open() and close().
 */
#pragma once

#include "viewers/rtdatastat/RTLiveAnalyzerSettings.h"

#include "support/EventPump.h"
#include "support/SettingsDir.h"
#include "support/WindowLookup.h"

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The settings page alone in a shown frame, on a fresh settings tree.
class AnalyzerSettingsFixture : public ::testing::Test
{
protected:
    using Values = std::array<int, 11>;
    // In the order of values(): four RPM and load limits, two tolerances, min data, tune ahead,
    // precision and two change limits. Both lists must change together, as swapped ints would
    // still compile.
    static constexpr Values kFresh{-1, -1, -1, -1, 100, 100, 15, 0, 3, 10, 10};

    void SetUp() override { open(false); }
    void TearDown() override { close(); }

    void open(bool tps)
    {
        // Lets a second open() in one test replace the earlier frame; otherwise m_frame would be
        // overwritten and the old window would stay open.
        close();
        m_frame = new wxFrame(nullptr, wxID_ANY, "settings page");
        page = new RTLiveAnalyzerSettings(m_frame, tps);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(page, 1, wxEXPAND);
        m_frame->SetSizerAndFit(sizer);
        m_frame->Show();
        EventPump::until([&] { return m_frame->IsShownOnScreen(); }, 3000);
        EventPump::forMs(50);
    }
    void close()
    {
        if (!m_frame)
            return;
        m_frame->Destroy();
        m_frame = nullptr;
        page = nullptr;
        // Destroy() puts off deleting a top-level window until the event loop is idle, so events
        // are run here to let the page go.
        EventPump::forMs(20);
    }

    Values values() const
    {
        return {page->m_minRpm, page->m_maxRpm, page->m_minLoad, page->m_maxLoad, page->m_rpmTolerance,
                page->m_loadTolerance, page->m_minData, page->m_tuneAhead, page->m_tuningPrecision,
                page->m_maxChangePos, page->m_maxChangeNeg};
    }

    // The eight text fields in the order of the page: min/max RPM, min/max load, min data,
    // precision, max change pos/neg.
    std::vector<wxTextCtrl*> textFields() const
    {
        std::vector<wxTextCtrl*> found;
        WindowLookup::collect(page, found);
        return found;
    }
    std::vector<wxString> texts() const
    {
        std::vector<wxString> out;
        for (wxTextCtrl* t : textFields())
            out.push_back(t->GetValue());
        return out;
    }
    wxCheckBox* checkBox(const wxString& label) const
    {
        std::vector<wxCheckBox*> boxes;
        WindowLookup::collect(page, boxes);
        for (wxCheckBox* box : boxes)
            if (box->GetLabel() == label)
                return box;
        return nullptr;
    }

    // A file that cannot be opened reads as an empty string, just like an empty file.
    static std::string fileBytes(const wxString& path)
    {
        std::ifstream in(path.ToStdString(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void writeBytes(const wxString& path, const std::string& bytes)
    {
        std::ofstream out(path.ToStdString(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Built before SetUp() and destroyed after TearDown(), so it outlives the page.
    SettingsDir settingsDir;
    RTLiveAnalyzerSettings* page = nullptr;

private:
    wxFrame* m_frame = nullptr;
};
