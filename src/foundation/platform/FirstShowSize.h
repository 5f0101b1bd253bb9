#pragma once

#include <functional>

// Under a window manager the toolkit realises a top-level window two pixels by one and holds
// its first show back until the manager has told the size of its frame; the window is then
// shown and laid out once at those two pixels by one: menu bars, tool bars, buttons and scroll
// bars get less than they need, the toolkit complains, sizers lay the content out once at that
// size, and the manager places the window by that size.
// When the frame it learns then is larger than the one it reckoned with, the toolkit keeps the
// window's outer size: the inside comes out lower (or narrower) than it was by the difference,
// and the content is laid out there, lower than it needs.
// The frame it reckons with is the one of the last window it framed, maybe one of another kind
// (a resizable window's frame is higher): a window its code sized by its outer size would open
// at another size than the next time, the toolkit keeping the inside it reckoned with.
class FirstShowSize
{
public:
    // Once a process, before the windows it is for are shown; later calls do nothing. Every
    // top-level window realised at that stand-in size gets its own size and place at once. Its
    // frame is not known yet then, so the manager fits it on the screen a frame's height too
    // high: a window placed near the screen's edge may land a little off its place.
    // Every top-level window whose inside the learned frame takes room from gets that room back
    // before anything is laid out in it, as far as its content needs it and the work area holds
    // it; its minimum keeps its inside too. So does a window that the manager's late answers to
    // earlier sizes make lower while it settles on the screen. A window its code sized before
    // the show gets that size with the manager's frame, as at its next opening: the outer size
    // when the code asked for that, else the inside. That lasts only until it has
    // settled (a short while), or the user drags its frame: what its code or its user sizes it
    // to afterwards stays.
    static void install();
    // Whether the window's first show is still settling (wxWindow::GetHandle's native widget).
    static bool settling(void* nativeWindow);
    // For a window whose place matters, just before its first show: laid out at its own size
    // before it is realised, it is realised at that size and the manager finds it whole, frame
    // and all, where it was placed. The native widget is wxWindow::GetHandle's; true when it
    // was laid out, false for one that is not a top-level window or was realised before.
    static bool give(void* nativeWindow);
    // Runs the work once the toolkit has put the window on the screen (wxWindow::GetHandle's
    // native widget): at once when it is there already, else when it is mapped, which at a
    // first show waits for the manager's answer. Dropped when the window goes first.
    static void whenOnScreen(void* nativeWindow, std::function<void()> work);
};
