#pragma once

#include "viewers/widgets/ToolbarCode.h"

#include <wx/string.h>
#include <wx/weakref.h>

class FilePlayCommanderIF;
class QuorToolBarToolBase;
class wxEvtHandler;
class wxObject;

// A replay tool's hold on the log player's commander: taken from the tool bar's hand-over,
// forgotten when the commander goes first, and given back when the tool goes.
class FilePlayCommanderLink
{
public:
    // The hand-over code under which the tool bar passes the commander.
    static constexpr int kCommanderCode = kFilePlayCommanderCode;

    explicit FilePlayCommanderLink(QuorToolBarToolBase* tool) : m_tool(tool) {}
    ~FilePlayCommanderLink();
    FilePlayCommanderLink(const FilePlayCommanderLink&) = delete;
    FilePlayCommanderLink& operator=(const FilePlayCommanderLink&) = delete;

    // Registers the tool under its key and disables it until a log is loaded; false, logged
    // after the caller's location line, when the object is no commander.
    bool take(wxObject* object, const wxString& key, const wxString& where);
    FilePlayCommanderIF* get() const;

private:
    QuorToolBarToolBase* m_tool;
    FilePlayCommanderIF* m_commander = nullptr;
    wxWeakRef<wxEvtHandler> m_commanderObject;
};
