#pragma once

#include <wx/frame.h>

class TriggerLogManager;

// The trigger-log graph window; it shows the trigger log of its manager.
class TriggerLogGraph : public wxFrame
{
public:
    TriggerLogGraph(wxWindow* parent, void* reserved, const wxString& title);

    void setManager(TriggerLogManager* manager) { m_manager = manager; }
    TriggerLogManager* getManager() const { return m_manager; }

private:
    TriggerLogManager* m_manager = nullptr;
};
