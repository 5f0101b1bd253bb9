#pragma once

#include "toolkit/gaugestores/MultiGraphNode.h"

#include <wx/frame.h>

class MVG_DescManager;
class wxTextCtrl;

// The "Node editor" of one lane: its title and flag display ratio, written into the node on
// Apply, and the node panel's move and delete actions once more. A child of the node panel.
class NodeEditPanel : public wxFrame
{
public:
    NodeEditPanel(wxWindow* nodePanel, MultiGraphNode* node, MVG_DescManager* model);
    ~NodeEditPanel() override;

    void OnButton(wxCommandEvent& event);

    // The longest leading number of the text, read with a point whatever the locale; 0 when
    // the text does not begin with one.
    static double readLeadingNumber(const wxString& text);

    wxTextCtrl* getTitleControl() const { return m_titleControl; }
    wxTextCtrl* getRatioControl() const { return m_ratioControl; }

private:
    void runNodeAction(int buttonId);

    wxWindow* m_nodePanel;
    MultiGraphNode* m_node;
    wxTextCtrl* m_titleControl = nullptr;
    wxTextCtrl* m_ratioControl = nullptr;
    MVG_DescManager* m_model;

    wxDECLARE_EVENT_TABLE();
};
