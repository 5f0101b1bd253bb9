#pragma once

#include <wx/panel.h>

// The panel of the start-up splash: the starting banner, exactly its size.
class QuorSplashScreen : public wxPanel
{
public:
    QuorSplashScreen(wxWindow* parent, int id);
};
