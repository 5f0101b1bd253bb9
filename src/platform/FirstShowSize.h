#pragma once

// Under a window manager the toolkit realises a top-level window two pixels by one and holds
// its first show back until the manager has told the size of its frame; the window is then
// shown and laid out once at those two pixels by one: menu bars, tool bars, buttons and scroll
// bars get less than they need, the toolkit complains, sizers lay the content out once at that
// size, and the manager places the window by that size.
class FirstShowSize
{
public:
    // Once a process, before the windows it is for are shown; later calls do nothing. Every
    // top-level window realised at that stand-in size gets its own size and place at once. Its
    // frame is not known yet then, so the manager fits it on the screen a frame's height too
    // high: a window placed near the screen's edge may land a little off its place.
    static void install();
    // For a window whose place matters, just before its first show: laid out at its own size
    // before it is realised, it is realised at that size and the manager finds it whole, frame
    // and all, where it was placed. The native widget is wxWindow::GetHandle's; true when it
    // was laid out, false for one that is not a top-level window or was realised before.
    static bool give(void* nativeWindow);
};
