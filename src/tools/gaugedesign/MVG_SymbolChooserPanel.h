#pragma once

#include "toolkit/bitmapcanvas/SymbolChooserPanel.h"
#include "foundation/common/wxVariantHash.h"

class GaugeDescManager;

// The symbol-name field of a graph symbol panel: a new name must be accepted by the panel,
// which guards against two symbols of one profile with the same name.
class MVG_SymbolChooserPanel : public SymbolChooserPanel
{
public:
    MVG_SymbolChooserPanel() = default;
    MVG_SymbolChooserPanel(wxWindow* parent, GaugeDescManager* descManager);

    // Shows the record's symbol without telling anybody; a flag shows its bare name.
    void setSymbolRecord(wxVariantHash* record);
    void setSymbol(const wxString& name, bool notify) override;
    wxString getLabelText() const;

private:
    GaugeDescManager* m_descManager = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(MVG_SymbolChooserPanel);
};
