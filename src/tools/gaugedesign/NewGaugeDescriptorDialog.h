#pragma once

#include <wx/frame.h>

class GaugeDescManager;
class wxCheckBox;
class wxComboBox;
class wxCommandEvent;
class wxTextCtrl;

// Gives a symbol of the firmware description a gauge descriptor, in four steps: the symbol,
// its group, the descriptor type and its title. Stays open for the next one.
class NewGaugeDescriptorDialog : public wxFrame
{
public:
    // The manager must outlive the window; the caller shows it.
    NewGaugeDescriptorDialog(wxWindow* parent, GaugeDescManager* manager);

    NewGaugeDescriptorDialog(const NewGaugeDescriptorDialog&) = delete;
    NewGaugeDescriptorDialog& operator=(const NewGaugeDescriptorDialog&) = delete;

    // all false: only the symbols the manager has no entry for.
    void fillAvailableSymbols(bool all);
    // Tells the user how it went; true when the symbol was recorded.
    bool createDescriptor();

    wxComboBox* getSymbolsBox() const { return m_symbols; }
    wxComboBox* getGroupsBox() const { return m_groups; }
    wxComboBox* getTypesBox() const { return m_types; }
    wxTextCtrl* getTitleField() const { return m_title; }
    wxCheckBox* getFilterBox() const { return m_filter; }

    static constexpr int ID_CREATE = 0;
    static constexpr int ID_CLOSE = 1;
    static constexpr int ID_FILTER = 2;
    static const char* const kHelpTopic;

private:
    void OnSymbolFilter(wxCommandEvent& event);

    GaugeDescManager* m_manager;
    wxComboBox* m_symbols = nullptr;
    wxCheckBox* m_filter = nullptr;
    wxComboBox* m_groups = nullptr;
    wxComboBox* m_types = nullptr;
    wxTextCtrl* m_title = nullptr;
};
