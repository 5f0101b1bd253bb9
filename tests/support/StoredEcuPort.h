#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <sstream>
#include <string>

// The settings of a user who has chosen the ECU port already: without one stored, the main
// window asks for it before it is built. COM2 is what the link uses when no port is stored,
// so a fixture that never chose one keeps its old port.
inline std::string withStoredEcuPort(const std::string& settings)
{
    std::istringstream in(settings);
    for (std::string line; std::getline(in, line);)
    {
        if (!line.empty() && line.front() == '[')
            break;
        if (line.rfind("port=", 0) == 0)
            return settings;
    }
    return "port=COM2\n" + settings;
}

// A user who cancels the port setup that a start without a stored port asks for; every
// other dialog is left to the test.
class CancelPortSetup : public wxModalDialogHook
{
public:
    CancelPortSetup() { Register(); }
    ~CancelPortSetup() override { Unregister(); }

    int asked = 0;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (dialog->GetTitle() != "Serial Port Setup")
            return wxID_NONE;
        ++asked;
        return 16;
    }
    void Exit(wxDialog*) override {}
};
