/*
 * Files inputs by id, makes one of them current and forwards the base class's calls to it, with
 * neutral answers while there is none. addInput files an input, hands it the value map and makes
 * it current; selectInput is what activates it. Packets take a path of their own through onPacket,
 * which decodes them into the map and leaves the push to others.
 */
#include "ecudata/realtime/RTDataMgrFacade.h"

#include "foundation/common/Logger.h"
#include "formats/description/MTConfigData.h"
#include "ecu/eculink/VORUPacket.h"
#include "ecu/eculink/Voru.h"
#include "ecudata/realtime/RT2ViewerConverter.h"
#include "ecudata/realtime/RTDataInputBase.h"
#include "ecudata/realtime/RTDataInputVORU.h"
#include "ecudata/realtime/RTDataViewerBase.h"

#include <mutex>

wxIMPLEMENT_DYNAMIC_CLASS(RTDataMgrFacade, RTDataMgrBase);

RTDataMgrFacade::RTDataMgrFacade(SymbolMgr* symbolFilter) : RTDataMgrBase(symbolFilter), m_currInput(nullptr)
{
    m_viewers = new std::vector<RTDataViewerBase*>();
}

RTDataMgrFacade::~RTDataMgrFacade()
{
    delete m_viewers;
}

int RTDataMgrFacade::poll()
{
    return m_currInput != nullptr ? m_currInput->poll() : 0;
}

bool RTDataMgrFacade::accepts(int kind)
{
    return m_currInput != nullptr && m_currInput->accepts(kind);
}

void RTDataMgrFacade::reset()
{
    if (m_currInput != nullptr)
        m_currInput->reset();
}

int RTDataMgrFacade::updateViewerModel()
{
    if (m_currInput == nullptr)
    {
        Logger::log(Logger::LEVEL_ERROR, "RTDataMgrFacade::updateViewerModel() ERROR: m_currInput == NULL");
        // Zero is no failure to updateViewers, which still pushes the values it has.
        return 0;
    }
    return m_currInput->updateViewerModel();
}

double RTDataMgrFacade::getValue(const wxString& name)
{
    return m_currInput != nullptr ? m_currInput->getValue(name) : 0.0;
}

bool RTDataMgrFacade::isSymbolAvailable(const wxString& name)
{
    return m_currInput != nullptr && m_currInput->isSymbolAvailable(name);
}

void RTDataMgrFacade::addInput(RTDataInputBase* input)
{
    if (input != nullptr)
    {
        // An id seen for the first time gets a null slot here. A different input already filed
        // under the id is destroyed, so pointers to it end with this call.
        RTDataInputBase*& slot = m_inputs[input->getId()];
        // Adding the same input again must not destroy it.
        if (slot != nullptr && slot != input)
        {
            // Cleared before the delete, or the setActive call further down would reach a
            // destroyed input.
            if (m_currInput == slot)
                m_currInput = nullptr;
            delete slot;
        }
        slot = input;
        input->setManager(this);
    }
    // An input that stops being current must not stay active: a consumer waiting on it
    // would never be let go.
    if (m_currInput != nullptr && m_currInput != input)
        m_currInput->setActive(false);
    m_currInput = input;
    m_values.clear();
    if (input != nullptr)
        input->setValueMap(&m_values);
    // Clearing the map also removed the entries of requested names; the mark makes the next purge
    // put them back.
    setViewersChanged();
}

// Id 0 selects no input. An unknown id returns before anything is switched, so the current input
// stays active.
void RTDataMgrFacade::selectInput(int id)
{
    RTDataInputBase* next = nullptr;
    if (id != 0)
    {
        const auto found = m_inputs.find(id);
        if (found == m_inputs.end() || found->second == nullptr)
        {
            Logger::logMessage(0, "%s in line:%d no input under id %d", __PRETTY_FUNCTION__, __LINE__, id);
            return;
        }
        next = found->second;
    }
    if (m_currInput != nullptr)
        m_currInput->setActive(false);
    m_currInput = next;
    if (m_currInput != nullptr)
        m_currInput->setActive(true);
}

// A null input deactivates the current one and leaves none selected.
void RTDataMgrFacade::setInput(RTDataInputBase* input)
{
    addInput(input);
    selectInput(input != nullptr ? input->getId() : 0);
}

int RTDataMgrFacade::getCurrentInputId()
{
    return m_currInput != nullptr ? m_currInput->getId() : 0;
}

int RTDataMgrFacade::pollInput(int id)
{
    // Looking up an unknown id files a null under it, which is why selectInput tests for null as
    // well as for a missing entry.
    RTDataInputBase* input = m_inputs[id];
    return input != nullptr ? input->poll() : 0;
}

bool RTDataMgrFacade::isCurrentInputReady()
{
    return m_currInput != nullptr && m_currInput->isReady();
}

void RTDataMgrFacade::detachAllViewers()
{
    const std::lock_guard<std::recursive_mutex> guard(m_viewersLock);
    // Unregistering empties slots without moving them, so the index stays valid. A viewer
    // registered twice loses both slots at once, and the second is then skipped.
    for (size_t i = 0; i < m_viewers->size(); ++i)
    {
        RTDataViewerBase* viewer = (*m_viewers)[i];
        if (viewer != nullptr)
            unregisterViewer(viewer);
    }
}

// Packets of other types are turned away without a log entry, before the input is looked at.
bool RTDataMgrFacade::onPacket(const VORUPacket& packet)
{
    const int type = packet.getType();
    if (type != Voru::REALTIME && type != Voru::OFFSET_FRAME &&
        type != Voru::AIM_CHANNEL)
        return false;
    auto* input = dynamic_cast<RTDataInputVORU*>(m_currInput);
    if (input == nullptr)
    {
        Logger::logMessage(0, "%s in line:%d packet of type %d without a VORU input", __PRETTY_FUNCTION__, __LINE__,
                           type);
        return false;
    }
    // The viewers' names are looked up in the description too.
    std::lock_guard<std::recursive_mutex> change(MTConfigData::globalChange());
    // Names requested since the last packet get their map entries before the decode. The viewer
    // lock is taken inside the description's lock; code that nests them the other way round could
    // deadlock with this.
    purgeViewers();
    return input->prepareAndDecode(packet);
}

// False sends the base class to its own fallback, which can't tell the sources apart.
bool RTDataMgrFacade::withdrawFromInput(int sources)
{
    auto* input = dynamic_cast<RTDataInputVORU*>(m_currInput);
    if (input == nullptr)
        return false;
    input->withdraw(sources);
    return true;
}
