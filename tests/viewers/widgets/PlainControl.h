#pragma once

#include "viewers/widgets/QuorControlBase.h"

#include <wx/region.h>

// A control that draws nothing and takes no group command or theme: what its base leaves pure,
// answered empty. A test overrides the parts it looks at.
class PlainControl : public QuorControlBase
{
public:
    wxRegion GetShape() override { return wxRegion(); }
    wxRegion GetBorderRegion() override { return wxRegion(); }
    void onGroupCommand(wxVariantHash&) override {}
    void applyTheme(const WidgetThemeTable*) override {}
    void storeThemeName(const wxString&) override {}
};
