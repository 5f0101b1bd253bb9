#pragma once

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/common/DirHelper.h"
#include "shell/gui/IconHelper.h"
#include "tools/browser/wxWebBrowserActiveX.h"

#include "support/EventPump.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/image.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/webview.h>
#include <wx/weakref.h>

#include <cstdlib>

// Browser windows over the shipped tree (icons, fonts), with local test pages in a temporary
// directory; every window still open is destroyed at the end.
class WebBrowserWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        wxInitAllImageHandlers();
        IconHelper::init();
        // As the program sets it up at its start: the drawn buttons take their colours from it.
        BitmapCanvasParentBase::initDefaultTheme();
    }

    void TearDown() override
    {
        for (wxWeakRef<wxFrame>& frame : m_frames)
            if (frame)
                frame->Destroy();
        EventPump::forMs(20);
    }

    wxWebBrowserActiveX* shownBrowser()
    {
        auto* browser = new wxWebBrowserActiveX(nullptr);
        m_frames.emplace_back(browser);
        browser->SetSize(100, 50, 800, 600);
        browser->Show();
        EventPump::until([browser] { return browser->IsShownOnScreen(); }, 5000);
        return browser;
    }

    // A local page with that title and body; its file address.
    wxString page(const wxString& name, const wxString& title, const wxString& body = "<p>text</p>")
    {
        const wxString path = m_pages.file(name);
        TempDir::writeText(path, ("<html><head><title>" + title + "</title></head><body>" + body + "</body></html>")
                                     .utf8_string());
        return wxFileSystem::FileNameToURL(wxFileName(path));
    }

    // Until the view shows the address and the window has taken the page's title.
    static bool shows(wxWebBrowserActiveX* browser, const wxString& url, const wxString& title, int ms = 15000)
    {
        return EventPump::until(
            [&] {
                return !browser->getWebControl()->IsBusy() && browser->getWebControl()->GetCurrentURL() == url &&
                       browser->GetTitle() == title && browser->GetStatusBar()->GetStatusText(0) == "Done";
            },
            ms);
    }

    std::vector<wxWeakRef<wxFrame>> m_frames;

private:
    ShippedProgramTree m_tree;
    TempDir m_pages;
};
