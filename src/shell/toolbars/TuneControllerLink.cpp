#include "shell/toolbars/TuneControllerLink.h"

#include "foundation/common/Logger.h"
#include "ecu/device/QuorTuneControllerIF.h"

TuneControllerLink::~TuneControllerLink()
{
    release();
}

bool TuneControllerLink::take(wxObject* object, const wxString& failureLine)
{
    release();
    auto* controller = dynamic_cast<QuorTuneControllerIF*>(object);
    auto* source = dynamic_cast<wxEvtHandler*>(object);
    if (controller == nullptr || source == nullptr)
    {
        Logger::logMessage(0, failureLine);
        return false;
    }
    m_controller = controller;
    m_source = source;
    return true;
}

void TuneControllerLink::release()
{
    if (m_source != nullptr)
        for (const auto& unbind : m_unbinds)
            unbind(*m_source);
    m_unbinds.clear();
    m_source = nullptr;
    m_controller = nullptr;
}

QuorTuneControllerIF* TuneControllerLink::get() const
{
    return m_source != nullptr ? m_controller : nullptr;
}
