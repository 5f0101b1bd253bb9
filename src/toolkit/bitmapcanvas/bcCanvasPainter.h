#pragma once

class BitmapCanvasParentBase;
class wxWindow;

// The paint handler that every canvas host shares: back colour, then the widgets, through a
// buffer so that a repaint shows in one copy.
class bcCanvasPainter
{
public:
    // Call from the host's paint event only.
    static void paintHost(wxWindow* host, BitmapCanvasParentBase& canvas);
};
