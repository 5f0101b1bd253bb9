#pragma once

class bcProgressBar;
class wxSizer;
class wxWindow;

// The animated percentage bar the upgrade wizards' pages show under their steps.
class WizardProgressBar
{
public:
    // Makes the bar on a panel of its own, adds that panel to the page's sizer and hands the
    // bar back; barBorder is the space around the bar inside its panel.
    static bcProgressBar* add(wxWindow* page, wxSizer* sizer, int barBorder);
};
