/*
 * Keeps the list of result viewers for the derived validators and runs the one-shot sanity check.
 * The check needs a firmware version, a description, a model and header symbols, and gives up with
 * NOT_RUN when one of them cannot be had. It then turns the model's bytes into named values, loads
 * the rules of the device kind and lets a manager report into a message window. The mode decides
 * at the end whether that window stays.
 */
#include "shell/gui/ConfigValidatorBase.h"

#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/QuorMessageHashHelper.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/FirmwareInfo.h"
#include "foundation/config/SymbolTable.h"
#include "formats/description/ConfigCriteriaData.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/MTConfigHelper.h"
#include "ecu/eculink/ECUInfo.h"
#include "formats/expressions/VariableDataDH.h"
#include "shell/gui/QuorMsgListCtrl.h"
#include "shell/gui/checkFirmwareHeader.h"
#include "ecudata/staticdata/loadSymbolBytesAsVariables.h"

#include <wx/msgdlg.h>

#include <algorithm>

// The identity is looked up once, at construction. The cast gives null for an object of another
// type, so m_info has to be tested before use.
ConfigValidatorBase::ConfigValidatorBase()
    : m_info(dynamic_cast<FirmwareInfo*>(QuorContextHelper::getObject("FirmwareInfo")))
{
}

void ConfigValidatorBase::addViewer(ConfigValidatorViewerBase* viewer)
{
    if (viewer && std::find(m_viewers.begin(), m_viewers.end(), viewer) == m_viewers.end())
        m_viewers.push_back(viewer);
}

void ConfigValidatorBase::removeViewer(ConfigValidatorViewerBase* viewer)
{
    m_viewers.erase(std::remove(m_viewers.begin(), m_viewers.end(), viewer), m_viewers.end());
}

wxString ConfigValidatorBase::criteriaFileFor(int deviceKind)
{
    switch (deviceKind)
    {
    case ECUInfo::DEVICE_K5:
        return "ConfigCriteria.xml";
    case ECUInfo::DEVICE_ORBEL:
        return "Orbel-ConfigCriteria.xml";
    default:
        return wxString();
    }
}

int ConfigValidatorBase::validate(FirmwareInfo* firmwareIdentity, STDataModelBase* model, wxWindow* parent, int mode)
{
    if (!firmwareIdentity || firmwareIdentity->getVersionString().empty())
    {
        const QuorMessage message = QuorMessageHashHelper::GetQuorMsg("config_not_found_str");
        wxMessageBox(message.getMessage(), wxMessageBoxCaptionStr, wxOK | wxCENTRE, nullptr);
        return ConfigValidatorMgr::NOT_RUN;
    }
    MTConfigData* description = MTConfigData::getGlobal();
    if (!description || !model)
        return ConfigValidatorMgr::NOT_RUN;
    SymbolTable& headerSymbols = description->getSymbolMgr().m_headerSymbols;
    // The header is parsed only while the global description has no header symbols; later checks
    // use the ones already there.
    if (headerSymbols.empty())
    {
        if (firmwareIdentity->getHeaderFile().empty())
        {
            UserLog::logById("header_not_found");
            checkFirmwareHeader(firmwareIdentity->getVersionString());
            return ConfigValidatorMgr::NOT_RUN;
        }
        MTConfigHelper::parseFirmwareHeader(*firmwareIdentity, description);
    }
    VariableDataDH values;
    loadSymbolBytesAsVariables(*model, headerSymbols, values);
    ConfigCriteriaData rules;
    const wxString file = criteriaFileFor(firmwareIdentity->getDevice());
    // A kind without a rule file runs with empty rules, and the channel and bit checks still take
    // place.
    if (!file.empty())
        rules.load(file);
    ConfigValidatorMgr manager(&rules, description);
    QuorMsgListCtrl* window = QuorMsgListCtrl::findAndShow(parent, "Config Sanity check");
    manager.addViewer(window);
    manager.show(values);
    manager.checkChannelCollisions(model);
    manager.checkInvalidChannels(model);
    manager.checkInvalidBits(model);
    switch (mode)
    {
    case SHOW_ALWAYS:
        window->Show();
        break;
    case SHOW_ON_CHANNEL_PROBLEMS:
        // The counts belong to the checks above, so this test has to follow them. One invalid
        // channel and no collision give 1 and the window stays; 0 + 0 destroys it. Invalid bits do
        // not enter the sum.
        if (manager.m_collisionCount + manager.m_invalidChannelCount > 0)
            window->Show();
        else
            window->Destroy();
        break;
    case SHOW_NEVER:
        window->Destroy();
        break;
    default:
        break;
    }
    return manager.getButtonState();
}
