#include "toolkit/helpview/WebViewLoader.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>
#include <wx/webview.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

namespace
{
bool waitFor(const std::function<bool()>& condition, int ms = 10000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
} // namespace

// The module is opened by the first view, in a process that had no web engine before; that first
// view's cost is printed beside a second one's.
TEST(WebViewLoaderTest, TheFirstViewOpensTheModuleAndItsEventsReachTheParent)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Help", wxDefaultPosition, wxSize(400, 300));
    frame->Show();
    EXPECT_EQ(static_cast<wxEventType>(WebViewLoader::navigatedEvent()), wxEVT_NULL);

    wxStopWatch first;
    wxWebView* view = WebViewLoader::create(frame, wxID_HIGHEST + 1);
    const long firstMs = first.Time();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetId(), wxID_HIGHEST + 1);
    // The program does not link the engine, nor does this test: the types come from the module.
    const wxEventType navigated = WebViewLoader::navigatedEvent();
    const wxEventType navigating = WebViewLoader::navigatingEvent();
    const wxEventType titleChanged = WebViewLoader::titleChangedEvent();
    EXPECT_NE(navigated, wxEVT_NULL);
    EXPECT_NE(navigating, wxEVT_NULL);
    EXPECT_NE(titleChanged, wxEVT_NULL);
    EXPECT_NE(navigated, navigating);
    EXPECT_NE(navigated, titleChanged);

    wxString title;
    frame->Bind(WebViewLoader::titleChangedEvent(), [&title](wxWebViewEvent& event) { title = event.GetString(); });
    view->SetPage("<html><head><title>Loaded</title></head><body>x</body></html>", wxString());
    EXPECT_TRUE(waitFor([&title] { return title == "Loaded"; }));

    wxStopWatch second;
    wxWebView* another = WebViewLoader::create(frame, wxID_ANY);
    const long secondMs = second.Time();
    EXPECT_NE(another, nullptr);
    std::printf("web view: the first (opening the module) %ld ms, a second %ld ms\n", firstMs, secondMs);
    frame->Destroy();
}
