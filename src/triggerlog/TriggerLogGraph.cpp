/*
 * Opens an empty 700 by 400 frame, with no manager until setManager supplies one.
 */
#include "triggerlog/TriggerLogGraph.h"

TriggerLogGraph::TriggerLogGraph(wxWindow* parent, void* /*reserved*/, const wxString& title)
    : wxFrame(parent, wxID_ANY, title, wxDefaultPosition, wxSize(700, 400))
{
}
