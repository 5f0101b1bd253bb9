#pragma once

#include "foundation/common/wxVariantHash.h"

#include <wx/event.h>
#include <wx/variant.h>

class QuorGUICommandEvent;

wxDECLARE_EVENT(wxEVT_QUOR_GUI_COMMAND, QuorGUICommandEvent);

// The main window's numbered commands, which other windows post; the numbers are fixed.
enum QuorGUICommand : int
{
    // Run the main window's menu entry of that name, later.
    kGuiCommandOpenLogMenu = 1,
    kGuiCommandOpenConfigMenu = 2,
    kGuiCommandOpenFilesMenu = 3,
    kGuiCommandOpenLogFrameMenu = 4,
    kGuiCommandEcuConfigDialog = 5,
    kGuiCommandGpsConfigDialog = 6,
    // The payload's text is the path to open.
    kGuiCommandOpenConfigFile = 7,
    kGuiCommandOpenLogFile = 8,
    // A gauge group was shown: the start tab gives way.
    kGuiCommandCloseStartTab = 9,
};

// A command for the main window, with its argument and named arguments.
class QuorGUICommandEvent : public wxEvent
{
public:
    explicit QuorGUICommandEvent(int command = 0, int id = 0);
    QuorGUICommandEvent(const QuorGUICommandEvent& other);

    wxEvent* Clone() const override { return new QuorGUICommandEvent(*this); }

    int getCommand() const { return m_command; }
    void setCommand(int value) { m_command = value; }
    const wxVariant& getVariant() const { return m_variant; }
    void setVariant(const wxVariant& value) { m_variant = value; }
    wxVariantHash& getValues() { return m_values; }
    const wxVariantHash& getValues() const { return m_values; }
    void setValues(const wxVariantHash& value) { m_values = value; }

private:
    int m_command;
    wxVariant m_variant;
    wxVariantHash m_values;

    wxDECLARE_DYNAMIC_CLASS(QuorGUICommandEvent);
};
