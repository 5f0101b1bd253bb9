#pragma once

#include "toolkit/bitmapcanvas/wxPanelWithCtrlExBase.h"
#include "foundation/common/wxVariantHash.h"
#include "viewers/widgets/QUORGaugeDesc.h"

#include <map>
#include <memory>

class MVG_DescManager;
class wxMenu;
class wxStaticText;

// The gauge-descriptor field of a graph symbol panel: one of the descriptors of the symbol's
// type, or "DEFAULT" (the store's first of that type) while the record names none. Its edit
// button opens the graph's descriptor dialog on it.
class MVG_SymbolDescChooserPanel : public wxPanelWithCtrlExBase
{
public:
    MVG_SymbolDescChooserPanel() = default;
    MVG_SymbolDescChooserPanel(wxWindow* parent, MVG_DescManager* model);
    ~MVG_SymbolDescChooserPanel() override;

    // Shows the record's descriptor without telling anybody; the record is not owned.
    void setSymbolRecord(wxVariantHash* record);
    // A descriptor id as long: shown, marked changed and told.
    void setVariantValue(const wxVariant& value) override;
    // Null while the default is chosen, else the descriptor id.
    wxVariant getVariantValue() override;

    wxString getDescriptorTitle(long id) const;
    void OpenDescEditor();
    long getDescriptorId() const { return m_descriptorId; }
    wxString getLabelText() const;

    // The descriptors of the symbol's type, the current one checked; its ids stay answered
    // until dropMenuIds.
    std::unique_ptr<wxMenu> buildDescriptorMenu();

    void OnButton(wxCommandEvent& event);
    void OnDescriptorMenu(wxCommandEvent& event);

protected:
    void dropMenuIds();
    wxString symbolName() const;

    MVG_DescManager* m_model = nullptr;
    wxStaticText* m_label = nullptr;
    std::map<long, long> m_menuIds;
    long m_descriptorId = -1;
    wxVariantHash* m_record = nullptr;
    QUORGaugeDescArray* m_descriptors = nullptr;

private:
    void showDescriptor(long id);

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(MVG_SymbolDescChooserPanel);
    wxDECLARE_EVENT_TABLE();
};
