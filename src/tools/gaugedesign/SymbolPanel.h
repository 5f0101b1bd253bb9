#pragma once

#include "foundation/common/wxVariantHash.h"
#include "viewers/widgets/GUIDescGUIItem.h"

#include <wx/panel.h>

class GUIDescField;
class MVG_DescManager;
class wxBitmapButton;
class wxBoxSizer;
class wxButton;
class wxSizerItem;

// One symbol of a graph lane in the descriptor editor: a header with the symbol's title and
// remove and copy buttons, over a grid of the symbol's fields that the header shows and hides.
// The grid is built from the store's symbol field definitions; the editor reads the edits back
// through the field bindings. The record belongs to the profile, the model to the editor.
class SymbolPanel : public wxPanel
{
public:
    SymbolPanel() = default;
    SymbolPanel(wxWindow* parent, wxWindowID id, wxVariantHash* record, MVG_DescManager* model);
    ~SymbolPanel() override;

    void createControls();
    void setTitle(const wxString& title);
    // Asks before a name another symbol of the profile has; true: the name is taken.
    bool acceptSymbolName(const wxString& name);
    void notifyChange(int kind);
    void OnChangeEvent(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);
    void toggleDetails();
    // 0 left, 1 right within the node panel; an end wraps to the other end.
    bool moveInNode(int direction);
    // Takes the panel out at once and destroys it once the current event is over.
    void removePanel();

    const wxString& getChosenSymbolName() const { return m_chosenName; }
    GUIDescGUIItemArray& getFieldItems() { return m_items; }
    wxVariantHash* getRecord() const { return m_record; }
    long getSymbolId() const { return m_symbolId; }
    wxButton* getHeaderButton() const { return m_headerButton; }
    wxSizerItem* getGridItem() const;
    bool isDetailsShown() const;

private:
    // The control that edits one field of the record; a colour field also gets its button.
    wxWindow* createFieldControl(const GUIDescField& field, wxBitmapButton*& colourButton);
    void runColourDialog(GUIDescGUIItem& item);
    wxString titleOf(const wxString& name) const;

    wxVariantHash* m_record = nullptr;
    long m_symbolId = 0;
    MVG_DescManager* m_model = nullptr;
    GUIDescGUIItemArray m_items;
    wxString m_chosenName;
    wxBoxSizer* m_mainSizer = nullptr;
    wxButton* m_headerButton = nullptr;
    bool m_removing = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(SymbolPanel);
};

// Lays the window's sizer out, fits the window and refreshes it, then the same for its
// parent; a window without a sizer is left alone, and so is its parent.
void relayoutWithParent(wxWindow* window);
