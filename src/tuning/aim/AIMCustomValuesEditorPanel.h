#pragma once

#include "tuning/aim/AIMCustomValues.h"
#include "foundation/common/Observable.h"

#include <wx/arrstr.h>
#include <wx/panel.h>

#include <map>
#include <vector>

class AimDisplaySettingsDb;
class wxComboBox;
class wxCommandEvent;
class wxFocusEvent;
class wxTextCtrl;

// Where the user says what a custom display mode shows of the AiM dash: the channel id, the
// multiplier and addend of its value, the dot position and the conversion text, typed in or
// picked from the catalogue of predefined channels. One editor serves the top row, one the
// bottom row. Its listeners hear a text "top" or "bottom" when a choice was made, (0, row)
// when the conversion text changed, and (row, box) when a number box lost the focus.
class AIMCustomValuesEditorPanel : public wxPanel, public Observable
{
public:
    enum
    {
        ID_CUSTOM_CHANNEL_ID = 29890,
        ID_CUSTOM_MULTIPLICATOR = 29891,
        ID_CUSTOM_ADD = 29892,
        ID_CUSTOM_DOT = 29893,
        ID_CUSTOM_CONVERSION = 29894,
        ID_CUSTOM_CHANNEL = 29895,
        ID_CUSTOM_PREDEFINED = 29896
    };
    // The code of the (code, row) notice sent when the conversion text changed.
    static constexpr int kConversionChanged = 0;

    // The lists are read once, here; without a database they stay empty.
    AIMCustomValuesEditorPanel(wxWindow* parent, int isBottom, AimDisplaySettingsDb* db);

    // The boxes as they stand; the top row's third dot entry stands for dot value 3.
    AIMCustomValues getValues() const;
    // Shows a record as it is, without holding its numbers to the bounds.
    void setValues(const AIMCustomValues& values);
    // A catalogue name whose id is the channel box's text, or " ".
    wxString getChannelName() const;

    // A value past a bound becomes the bound, and the box shows it in the format (with a
    // text-changed event); a value within the bounds leaves the box alone.
    static void clampValue(int& value, int low, int high, wxTextCtrl* box, const wxString& format);
    static void clampValue(double& value, double low, double high, wxTextCtrl* box, const wxString& format);

    int isBottom() const { return m_isBottom; }
    // The display panel tells the number boxes apart by these.
    wxTextCtrl* getChannelIdText() const { return m_channelIdText; }
    wxTextCtrl* getMultiplicatorText() const { return m_multiplicatorText; }
    wxTextCtrl* getAddText() const { return m_addText; }
    wxTextCtrl* getConversionText() const { return m_conversionText; }
    wxComboBox* getDotChoice() const { return m_dotChoice; }
    wxComboBox* getChannelChoice() const { return m_channelChoice; }
    wxComboBox* getPredefinedChoice() const { return m_predefinedChoice; }

private:
    void loadSettings();
    void buildControls();
    void OnTextUpdated(wxCommandEvent& event);
    void OnComboSelected(wxCommandEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void notifyRow();
    // Selects the entry with exactly that text; none such leaves the choice as it was.
    static void selectText(wxComboBox* choice, const wxString& text);

    AimDisplaySettingsDb* m_settingsDb;
    int m_isBottom;
    wxTextCtrl* m_channelIdText = nullptr;
    wxTextCtrl* m_multiplicatorText = nullptr;
    wxTextCtrl* m_addText = nullptr;
    wxComboBox* m_dotChoice = nullptr;
    wxTextCtrl* m_conversionText = nullptr;
    wxComboBox* m_channelChoice = nullptr;
    wxComboBox* m_predefinedChoice = nullptr;
    wxArrayString m_dotTitles;
    // " " (no channel) first, then the catalogue's names.
    wxArrayString m_channelNames;
    std::map<wxString, wxString> m_channelIds;
    // One per catalogue name, in the order of m_channelNames after its first entry.
    std::vector<AIMCustomValues> m_channelRecords;
};
