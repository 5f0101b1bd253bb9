#pragma once

#include "ecudata/realtime/RTDataMgrBase.h"

#include <map>

class RTDataInputBase;
class VORUPacket;

// The live-data manager the program uses: its inputs by id, one of them current, to which
// it forwards the pulls and the packets. Inputs and viewers belong to their owners; an input
// is destroyed here only when another one takes its id.
class RTDataMgrFacade : public RTDataMgrBase
{
public:
    explicit RTDataMgrFacade(SymbolMgr* symbolFilter = nullptr);
    ~RTDataMgrFacade() override;

    int poll() override;
    bool accepts(int kind) override;
    void reset() override;
    int updateViewerModel() override;
    double getValue(const wxString& name) override;
    // False while no input is selected.
    bool isSymbolAvailable(const wxString& name) override;

    // Files the input under its id, destroying one filed there before, and makes it current
    // without activating it (the one it replaces is no longer active); a null input leaves
    // the manager without one. Either way the value map starts empty.
    void addInput(RTDataInputBase* input);
    // 0 leaves the manager without an input; an id without an input changes nothing.
    void selectInput(int id);
    void setInput(RTDataInputBase* input);
    // 0 without an input.
    int getCurrentInputId();
    RTDataInputBase* getCurrentInput() const { return m_currInput; }
    int pollInput(int id);
    bool isCurrentInputReady();
    // When the main window closes: every viewer gives back its symbols and leaves.
    void detachAllViewers();

    // Decodes frames of types 7, 65 and 145 into the value map; false for any other packet,
    // which changes nothing, and for a frame the decoder refused. The caller pushes after
    // true (notifyViewers, or pushValues when it repositions a replay).
    bool onPacket(const VORUPacket& packet);

protected:
    // The ECU's input tells its sources apart: what another source gives stays.
    bool withdrawFromInput(int sources) override;

private:
    RTDataInputBase* m_currInput;
    std::map<int, RTDataInputBase*> m_inputs;

    wxDECLARE_DYNAMIC_CLASS(RTDataMgrFacade);
};
