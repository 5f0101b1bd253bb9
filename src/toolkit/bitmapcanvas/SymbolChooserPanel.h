#pragma once

#include "toolkit/bitmapcanvas/wxPanelWithCtrlExBase.h"

#include <wx/event.h>
#include <wx/string.h>
#include <wx/variant.h>

#include <map>
#include <memory>

class SymbolCatalogIF;
class wxMenu;
class wxStaticText;

// Chooses one symbol name: its title in a bordered label, and a button whose popup lists the
// symbols of the descriptor catalogue by group, with the flags in a last "Flags" submenu.
class SymbolChooserPanel : public wxPanelWithCtrlExBase
{
public:
    // No window.
    SymbolChooserPanel() = default;
    // The catalogue must outlive the panel.
    SymbolChooserPanel(wxWindow* parent, SymbolCatalogIF* catalog);
    ~SymbolChooserPanel() override;

    void setVariantValue(const wxVariant& value) override;
    wxVariant getVariantValue() override;
    virtual void setSymbol(const wxString& name, bool notify);

    void OnSymbolButton(wxCommandEvent& event);
    void OnMenuSelected(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void adjustSize();

protected:
    // The popup as the button shows it; its ids stay answered until dropPopupIds.
    std::unique_ptr<wxMenu> buildPopupMenu();
    void dropPopupIds();
    // A new column starts at the next entry (a no-op where the toolkit has no menu columns).
    virtual void addColumnBreak(wxMenu* menu);

    SymbolCatalogIF* m_catalog = nullptr;
    wxStaticText* m_label = nullptr;
    std::map<int, wxString> m_idToName;
    wxString m_value;

private:
    int appendCheckEntry(wxMenu* menu, size_t count, const wxString& text, const wxString& name);

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(SymbolChooserPanel);
    wxDECLARE_EVENT_TABLE();
};
