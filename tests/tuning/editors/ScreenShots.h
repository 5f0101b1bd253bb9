#pragma once

#include "support/CommandOutput.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/image.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <cstdlib>
#include <string>

// A window as the X server shows it, and its comparison with a reviewed picture through
// ImageMagick. With TB_WRITE_SHOTS=1 the shots replace the reviewed pictures instead.
namespace ScreenShots
{
inline std::string runTool(const std::string& command)
{
    return commandOutput("timeout 20 " + command + " 2>&1");
}

// The window's area cut from a shot of the whole display; "" when it cannot be taken.
inline wxString shoot(wxWindow* window, const wxString& folder, const wxString& name)
{
    window->Refresh(false);
    window->Update();
    EventPump::forMs(300);
    const wxString screen = folder + "/screen.png";
    runTool("import -window root '" + screen.ToStdString() + "'");
    wxImage shot(screen, wxBITMAP_TYPE_PNG);
    const wxRect area = window->GetScreenRect();
    if (!shot.IsOk() || !wxRect(shot.GetSize()).Contains(area))
        return wxString();
    const wxString path = folder + "/" + name + ".png";
    shot.GetSubImage(area).SaveFile(path, wxBITMAP_TYPE_PNG);
    return path;
}

// Pixels that differ by more than a little; -1 when the comparison could not run.
inline long differingPixels(const wxString& shot, const std::string& reference)
{
    const std::string result =
        runTool("compare -metric AE -fuzz 8% '" + shot.ToStdString() + "' '" + reference + "' null:");
    if (result.empty() || result[0] < '0' || result[0] > '9')
        return -1;
    return std::strtol(result.c_str(), nullptr, 10);
}

// Compares the shot with the reviewed picture, or writes it there when asked.
inline void expectLooksAsReviewed(const wxString& shot, const std::string& reference, long allowed)
{
    ASSERT_FALSE(shot.empty()) << "no screen shot";
    if (wxGetEnv("TB_WRITE_SHOTS", nullptr))
    {
        wxCopyFile(shot, reference);
        return;
    }
    const long differing = differingPixels(shot, reference);
    EXPECT_GE(differing, 0) << "compare failed for " << reference;
    EXPECT_LE(differing, allowed) << reference;
}
}
