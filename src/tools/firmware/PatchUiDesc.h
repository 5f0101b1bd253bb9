#pragma once

#include "foundation/config/PatchFileDesc.h"

#include <wx/event.h>

class wxComboBox;
class wxGridBagSizer;
class wxWindow;

// One patch row: four cascading lists (unit, type, RRef, ARef) over the patch files of one
// kind. Each list offers only what fits the choices to its left.
class PatchUiDesc : public wxEvtHandler
{
public:
    enum
    {
        ID_TYPE = 2000,
        ID_RREF = 2001,
        ID_AREF = 2002,
        ID_UNIT = 2003
    };

    // The list is not owned and must outlive the row.
    explicit PatchUiDesc(const PatchFileList* files);

    void createControls(wxWindow* parent, wxGridBagSizer* sizer, int row);
    void OnChoiceChanged(wxCommandEvent& event);
    // Refills the lists that depend on the one that changed.
    void refreshChoices(int id);
    void fillUnits();
    // Bit 1 offers "F°", bit 0 "C°", in that order.
    void setUnits(int flags);
    bool select(const PatchFileDesc* record);
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    void enableIfChoices(wxComboBox* combo);
    bool appendIfMissing(const wxString& text, wxComboBox* combo);
    // Each list as wide as the widest entry any of the files can put in it, 55 pixels at least;
    // asked again once the lists are on the screen, where GTK knows their frames for sure.
    void fitWidths();
    // The file the four lists name while the row is enabled; none otherwise.
    PatchFileDesc* getSelected() const;

    wxComboBox* getUnitCombo() const { return m_unit; }
    wxComboBox* getTypeCombo() const { return m_type; }
    wxComboBox* getRRefCombo() const { return m_rRef; }
    wxComboBox* getARefCombo() const { return m_aRef; }

private:
    static constexpr int kMinWidth = 55;
    // Clears the list and offers the values of the files that pass, keeping the previous
    // choice when it is still offered.
    template <typename Value, typename Match>
    void refill(wxComboBox* combo, Value value, Match match);

    const PatchFileList* m_files;
    wxComboBox* m_unit = nullptr;
    wxComboBox* m_type = nullptr;
    wxComboBox* m_rRef = nullptr;
    wxComboBox* m_aRef = nullptr;
    bool m_enabled = false;
    // Filling a list fires its own change event; the cascade is already running then.
    bool m_refreshing = false;
};
