#include "tools/gaugedesign/MVG_SymbolChooserPanel.h"

#include "tools/gaugedesign/SymbolPanel.h"
#include "viewers/widgets/GaugeDescManager.h"

#include <wx/stattext.h>

wxIMPLEMENT_DYNAMIC_CLASS(MVG_SymbolChooserPanel, SymbolChooserPanel);

MVG_SymbolChooserPanel::MVG_SymbolChooserPanel(wxWindow* parent, GaugeDescManager* descManager)
    : SymbolChooserPanel(parent, descManager)
    , m_descManager(descManager)
{
}

void MVG_SymbolChooserPanel::setSymbol(const wxString& name, bool notify)
{
    if (auto* panel = wxDynamicCast(GetParent(), SymbolPanel))
        if (!panel->acceptSymbolName(name))
            return;
    SymbolChooserPanel::setSymbol(name, notify);
}

void MVG_SymbolChooserPanel::setSymbolRecord(wxVariantHash* record)
{
    if (!record || !m_label)
        return;
    const auto name = record->find("name");
    const wxString symbolName = name == record->end() || name->second.IsNull() ? wxString() : name->second.MakeString();
    const auto type = record->find("type");
    const bool flag = type != record->end() && !type->second.IsNull() && type->second.MakeString() == "flag";
    // Unlike a pick, a symbol the store has no title for shows nothing here.
    const wxString text = flag ? symbolName : (m_descManager ? m_descManager->getSymbolTitle(symbolName) : wxString());
    m_value = symbolName;
    m_label->SetLabel(text);
    updateColour();
}

wxString MVG_SymbolChooserPanel::getLabelText() const
{
    return m_label ? m_label->GetLabel() : wxString();
}
