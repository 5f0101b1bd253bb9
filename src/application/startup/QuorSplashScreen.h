#pragma once

#include "toolkit/bitmapcanvas/bcParentPanel.h"

// The panel of the start-up splash: the starting banner, exactly its size.
class QuorSplashScreen : public bcParentPanel
{
public:
    QuorSplashScreen(wxWindow* parent, int id);
    ~QuorSplashScreen() override = default;
};
