/*
 * Lets the user edit the title and flag display ratio of one graph node in a small window. The
 * constructor copies both from the node's properties into text controls, and Apply reads the
 * controls back into the node, queues a change event for the parent window and has the model
 * refresh the graph. Moving and deleting are left to the node panel, whose actions the arrow and
 * remove buttons run. The ratio is shown and parsed with a decimal point in both directions, so
 * the two conversions must stay a pair.
 */
#include "tools/gaugedesign/NodeEditPanel.h"

#include "toolkit/bitmapcanvas/QuorCommandEventTypes.h"
#include "toolkit/drawing/DrawHelper.h"
#include "tools/gaugedesign/NodePanel.h"
#include "toolkit/bitmapcanvas/ProgramIcon.h"
#include "viewers/loggraph/MVG_DescManager.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <cmath>

namespace
{
// Only Apply and Close go through the event table; the other three buttons get their own handlers
// in the constructor. These numbers are not the node panel's: down is 1 here and 2 there.
enum NodeEditButtonId
{
    kEditUpId = 0,
    kEditDownId = 1,
    kEditDeleteId = 3,
    kEditApplyId = 4,
    kEditCloseId = 5,
};

// Gives the index of the first character at or after the start that is no digit. A start at or
// past the end comes back unchanged, so callers need not check it.
size_t nodeEditSkipDigits(const wxString& text, size_t at)
{
    while (at < text.length() && text[at] >= '0' && text[at] <= '9')
        ++at;
    return at;
}
} // namespace

wxBEGIN_EVENT_TABLE(NodeEditPanel, wxFrame)
    EVT_BUTTON(kEditApplyId, NodeEditPanel::OnButton)
    EVT_BUTTON(kEditCloseId, NodeEditPanel::OnButton)
wxEND_EVENT_TABLE()

double NodeEditPanel::readLeadingNumber(const wxString& text)
{
    // Walks the text and leaves end just behind the number. For "-1.5e2x" the sign moves it to 1,
    // the integer part to 2, the fraction to 4 and the exponent to 6, so "-1.5e2" is converted and
    // gives -150.
    size_t end = 0;
    if (end < text.length() && (text[end] == '+' || text[end] == '-'))
        ++end;
    const size_t integerStart = end;
    end = nodeEditSkipDigits(text, end);
    size_t digits = end - integerStart;
    if (end < text.length() && text[end] == '.')
    {
        const size_t fractionEnd = nodeEditSkipDigits(text, end + 1);
        digits += fractionEnd - end - 1;
        end = fractionEnd;
    }
    // Digits on either side of the point are enough, so ".5" and "5." pass, while "-", "." and
    // "abc" end here with 0.
    if (digits == 0)
        return 0.0;
    if (end < text.length() && (text[end] == 'e' || text[end] == 'E'))
    {
        size_t exponent = end + 1;
        if (exponent < text.length() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        const size_t exponentEnd = nodeEditSkipDigits(text, exponent);
        // An exponent without digits is not part of the number: "3e+" keeps end before the e and
        // reads as 3.
        if (exponentEnd > exponent)
            end = exponentEnd;
    }
    double value = 0.0;
    text.Left(end).ToCDouble(&value);
    // A number too large for a double is no ratio the graph could lay out.
    return std::isfinite(value) ? value : 0.0;
}

NodeEditPanel::NodeEditPanel(wxWindow* nodePanel, MultiGraphNode* node, MVG_DescManager* model)
    : wxFrame(nodePanel, wxID_ANY, "Node editor", wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE)
    , m_nodePanel(nodePanel)
    , m_node(node)
    , m_model(model)
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    ClearBackground();
    ProgramIcon::apply(this);

    // Without a node, or with the properties missing or null, the window opens with a ratio of
    // 0.00 and no title.
    double ratio = 0.0;
    wxString title;
    if (m_node)
    {
        const auto held = m_node->properties.find("flagdisplayratio");
        if (held != m_node->properties.end() && !held->second.IsNull())
        {
            // Numbers are taken directly; anything else is turned into text and parsed, so a
            // stored "2.5 abc" counts as 2.5.
            if (held->second.GetType() == "double" || held->second.GetType() == "long")
                ratio = held->second.GetDouble();
            else
                ratio = readLeadingNumber(held->second.MakeString());
        }
        const auto named = m_node->properties.find("title");
        if (named != m_node->properties.end() && !named->second.IsNull())
            title = named->second.MakeString();
    }
    m_titleControl = new wxTextCtrl(this, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, 0);
    // The program's own notation: a point, whatever the user's locale.
    m_ratioControl = new wxTextCtrl(this, wxID_ANY, wxString::FromCDouble(ratio, 2), wxDefaultPosition,
                                    wxDefaultSize, 0);
    m_ratioControl->SetValidator(wxTextValidator(wxFILTER_NUMERIC));

    auto* up = new wxBitmapButton(this, kEditUpId, wxArtProvider::GetBitmap(wxART_GO_UP, wxART_OTHER),
                                  wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW);
    auto* down = new wxBitmapButton(this, kEditDownId, wxArtProvider::GetBitmap(wxART_GO_DOWN, wxART_OTHER),
                                    wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW);
    auto* remove = new wxBitmapButton(this, kEditDeleteId, DrawHelper::loadIcon("remove-16.png"), wxDefaultPosition,
                                      wxDefaultSize, wxBU_AUTODRAW);
    // The node panel's own actions: the editor's down is the panel's button 2, delete its 4.
    up->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { runNodeAction(0); });
    down->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { runNodeAction(2); });
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { runNodeAction(4); });

    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    // Fills one grid row, label first and control second, so the order of the calls below is the
    // order on screen.
    const auto addRow = [this, grid](const wxString& text, wxWindow* control, int flags)
    {
        grid->Add(new wxStaticText(this, wxID_ANY, text), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        grid->Add(control, 0, flags, 5);
    };
    // The toolkit takes no centring together with wxEXPAND: the fields fill their cells.
    addRow("Node title", m_titleControl, wxEXPAND | wxALL);
    addRow("Flag display ratio", m_ratioControl, wxEXPAND | wxALL);
    addRow("Move up this node", up, wxALIGN_CENTER_HORIZONTAL | wxALL);
    addRow("Move down this node", down, wxALIGN_CENTER_HORIZONTAL | wxALL);
    addRow("Delete this node\n(and all symbol)", remove, wxALIGN_CENTER_HORIZONTAL | wxALL);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, kEditApplyId, "Apply"), 0, wxALL, 5);
    buttons->Add(new wxButton(this, kEditCloseId, "Close"), 0, wxALL, 5);

    auto* main = new wxBoxSizer(wxVERTICAL);
    main->Add(grid, 0, wxEXPAND, 0);
    main->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL, 0);
    SetSizer(main);
    main->Fit(this);
    main->SetSizeHints(this);
}

NodeEditPanel::~NodeEditPanel() = default;

void NodeEditPanel::runNodeAction(int buttonId)
{
    // A parent that is null or no NodePanel makes this do nothing. The number must be one of the
    // panel's button ids. After a delete the panel is destroyed later, so the click handler here
    // can still return normally.
    if (auto* panel = wxDynamicCast(m_nodePanel, NodePanel))
        panel->runAction(buttonId);
}

void NodeEditPanel::OnButton(wxCommandEvent& event)
{
    if (event.GetId() == kEditCloseId)
    {
        // The close event also reaches the node panel's handler, which forgets its pointer to this
        // window.
        Close(false);
        return;
    }
    if (event.GetId() != kEditApplyId || !m_node)
        return;
    m_node->properties["title"] = m_titleControl->GetValue();
    // The ratio is stored as a double, so an editor opened later takes the numeric branch of the
    // constructor.
    m_node->properties["flagdisplayratio"] = readLeadingNumber(m_ratioControl->GetValue());
    if (wxWindow* parent = GetParent())
    {
        wxCommandEvent change(DESC_CHANGE_EVENT, 0);
        change.SetInt(2);
        // The event is copied into the queue and handled later, so the local object may go out of
        // scope; the refresh below runs before it.
        parent->GetEventHandler()->AddPendingEvent(change);
    }
    if (m_model)
        m_model->refreshGraph();
}
