#include "support/EventPump.h"
#include "support/WindowsOpenedSince.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <new>

// A notice that ends while the next window opens can leave that window its very address, as
// the allocator hands the freed block out again: the window is new all the same. Both live in
// one place here, so that they share it on every build.
TEST(WindowsOpenedSinceTest, AWindowAtTheAddressOfOneThatWentIsNew)
{
    alignas(wxFrame) unsigned char place[sizeof(wxFrame)];
    wxFrame* gone = ::new (place) wxFrame(nullptr, wxID_ANY, "Gone");
    gone->Show();
    EventPump::forMs(50);
    const WindowsOpenedSince before;
    EXPECT_TRUE(before.wasThere(gone));
    EXPECT_EQ(before.shown(), nullptr) << "a window that was there is new";
    gone->~wxFrame();

    wxFrame* opened = ::new (place) wxFrame(nullptr, wxID_ANY, "Opened");
    EXPECT_FALSE(before.wasThere(opened));
    EXPECT_EQ(before.shown(), nullptr) << "a window not shown yet is taken as shown";
    opened->Show();
    EventPump::forMs(50);
    EXPECT_EQ(before.shown(), opened);
    opened->~wxFrame();
}
