#pragma once

#include <wx/panel.h>

class ExpressionPage;
class FilterPage;
class PageBase;
class wxComboBox;
class wxCommandEvent;
class wxNotebook;

extern const long ID_EXPRESSION_VALIDATE;
extern const long ID_EXPRESSION_SAVE;
extern const long ID_EXPRESSION_DELETE;
extern const long ID_EXPRESSION_SYMBOLS;
extern const long ID_EXPRESSION_ADD_SYMBOL;

// The editor of the saved filters and expressions: a page of each kind, a row that puts
// symbol names into the text being written, and Validate, Save and Delete. It works on the
// expression store alone; others see its work by reading the store again. Every click it
// handles goes on to the parent window too.
class ExpressionPanel : public wxPanel
{
public:
    ExpressionPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                    const wxString& name = wxPanelNameStr);

private:
    void OnValidate(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnAddToEditor(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);

    // The "Filters" page is page 0; any other shown page edits expressions.
    bool filterShown() const;
    PageBase* shownPage() const;

    ExpressionPage* m_expressionPage = nullptr;
    FilterPage* m_filterPage = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxComboBox* m_symbolCombo = nullptr;

    wxDECLARE_EVENT_TABLE();
};
