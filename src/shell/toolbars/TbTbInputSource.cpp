#include "shell/toolbars/TbTbInputSource.h"

#include "foundation/common/Logger.h"
#include "viewers/widgets/ToolbarCode.h"

#include <wx/menu.h>
#include <wx/toolbar.h>

wxIMPLEMENT_DYNAMIC_CLASS(TbTbInputSource, QuorToolBarToolBase);

TbTbInputSource::TbTbInputSource(int toolId) : QuorToolBarToolBase(toolId)
{
    addStateFiles(STATE_ECU, "tbInputEcu48.png", "tbInputEcu.png");
    addStateFiles(STATE_HIGH_FILE, "tbInputHighFile48.png", "tbInputHighFile.png");
    addStateFiles(STATE_NONE, "tbInputNone48.png", "tbInputNone.png");
    addStateFiles(STATE_RAW_FILE, "tbInputRawFile48.png", "tbInputRawFile.png");
}

void TbTbInputSource::initTool()
{
    loadStateBitmaps();
    setInitialBitmaps(getStateBitmap(STATE_ECU), nullptr);
    for (int code = kInputMenuCode; code <= kInputEcuCode; ++code)
        addNeed(code);
    setShortHelp("Set the Input Source");
    setLongHelp("Set the Input Source");
}

bool TbTbInputSource::SendObject(int code, wxObject* object, const wxString&)
{
    switch (code)
    {
    case kInputMenuCode:
        // Anything but a menu would crash the pop-up.
        m_inputMenu = wxDynamicCast(object, wxMenu);
        break;
    case kInputNoneCode: setToolBitmap(getStateBitmap(STATE_NONE), true); break;
    case kInputHighFileCode: setToolBitmap(getStateBitmap(STATE_HIGH_FILE), true); break;
    case kInputRawFileCode: setToolBitmap(getStateBitmap(STATE_RAW_FILE), true); break;
    case kInputEcuCode: setToolBitmap(getStateBitmap(STATE_ECU), true); break;
    default: break;
    }
    return true;
}

void TbTbInputSource::OnTool(wxCommandEvent&)
{
    Logger::logMessage(0, "TbTbInputSource::OnTool");
    if (m_inputMenu != nullptr && getToolBar() != nullptr)
        getToolBar()->PopupMenu(m_inputMenu);
}

void TbTbInputSource::OnToolR(wxCommandEvent&)
{
    Logger::logMessage(0, "TbTbInputSource::OnToolR");
}
