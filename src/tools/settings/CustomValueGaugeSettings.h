#pragma once

#include "foundation/common/wxVariantHash.h"
#include "tools/settings/AutoCompletition.h"

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/dialog.h>
#include <wx/dynarray.h>

class wxButton;
class wxColourPickerCtrl;
class wxGenericStaticBitmap;
class wxScrollEvent;
class wxSizer;
class wxSlider;
class wxSpinCtrl;
class wxSpinEvent;
class wxTextCtrl;

// The modal dialog of a custom value gauge: its title, the text it displays (with completion
// of the symbol names), the text size and colour, and the title's size and position. It
// edits the gauge's property map in place: sizes and positions at once, as a preview that the
// gauge follows, the rest on Apply or "Save && close". Cancel and the close box put back what
// the preview changed since the dialog opened or since the last Apply.
class CustomValueGaugeSettings : public wxDialog
{
public:
    CustomValueGaugeSettings(wxWindow* parent, wxVariantHash* properties, const wxArrayString& symbols,
                             const wxColour& themeTextColour);

    // Lets the gauges, which cannot reach this area, open the dialog from their menu.
    static void install();

    // Every control into the property map.
    void storeProperties();
    // Queues "SETTINGS_APPLIED" to the parent (the gauge), which redraws from the map.
    void notifySettingsApplied();

    wxTextCtrl* getTitleCtrl() const { return m_titleCtrl; }
    wxTextCtrl* getTextCtrl() const { return m_textCtrl; }
    wxSlider* getTextSizeSlider() const { return m_textSizeSlider; }
    wxSlider* getTitleSizeSlider() const { return m_titleSizeSlider; }
    wxSpinCtrl* getTitleXSpin() const { return m_titleXSpin; }
    wxSpinCtrl* getTitleYSpin() const { return m_titleYSpin; }
    wxColourPickerCtrl* getColourPicker() const { return m_colourPicker; }
    AutoCompletition<wxTextCtrl>* getAutoCompletion() const { return m_autoCompletion; }
    wxGenericStaticBitmap* getHelpIcon() const { return m_helpIcon; }
    // Apply, "Save && close", Cancel, "Theme default".
    const wxArrayInt& getButtonIds() const { return m_buttonIds; }

    static const int kTextSizeId = 9000;
    static const int kTitleSizeId = 9001;
    static const int kTitleXId = 9002;
    static const int kTitleYId = 9003;

    void OnClose(wxCloseEvent& event);
    void OnScroll(wxScrollEvent& event);
    void OnSpin(wxSpinEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnHelpIcon(wxMouseEvent& event);
    void OnCharHook(wxKeyEvent& event);

private:
    // A slider or spin moved: the gauge shows the value at once, before OK or Cancel.
    void preview(const wxString& key, int value);
    void createControls();
    void addTextRows(wxSizer* grid, const wxVariantHash& properties);
    int addLookRows(wxSizer* grid, const wxVariantHash& properties);
    void showHelp();
    void keepAsOpened();
    void cancel();

    wxVariantHash* m_properties;
    wxColour m_themeTextColour;
    wxTextCtrl* m_titleCtrl = nullptr;
    wxTextCtrl* m_textCtrl = nullptr;
    wxSlider* m_textSizeSlider = nullptr;
    AutoCompletition<wxTextCtrl>* m_autoCompletion = nullptr;
    wxSlider* m_titleSizeSlider = nullptr;
    wxSpinCtrl* m_titleXSpin = nullptr;
    wxSpinCtrl* m_titleYSpin = nullptr;
    wxColourPickerCtrl* m_colourPicker = nullptr;
    wxArrayInt m_buttonIds;
    wxArrayString m_symbols;
    bool m_ready = false;
    wxGenericStaticBitmap* m_helpIcon = nullptr;
    // The map's settings as Cancel puts them back, and whether the preview changed them.
    wxVariantHash m_opened;
    bool m_previewed = false;

    wxDECLARE_EVENT_TABLE();
};
