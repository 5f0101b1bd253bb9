#pragma once

#include "viewers/widgets/GaugeColumnsFrame.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class CalibrationBase;
class GaugeProperties;
class QuorControlBase;
class RTDataMgrBase;
class SendBurnNotice;
class STDataMgrBase;
class STDataViewerCalibration;
class StaticControlPanel;
class SymbolMgr;
class UserDialog;

// A small window over its parent with a dialog of the firmware description beside live
// gauges, one column each; optionally a calibration the dialog's control panel starts and
// stops. Set both data managers first, then the calibration, the dialog and the gauges.
class GaugeCarrierAdvFrame : public GaugeColumnsFrame
{
public:
    GaugeCarrierAdvFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                         int gaugeCount, long style = wxDEFAULT_FRAME_STYLE);
    // Takes the gauges and the calibration off the live data; the calibration and its
    // viewers go with the frame.
    ~GaugeCarrierAdvFrame() override;

    void setRTDataMgr(RTDataMgrBase* manager) { m_rtDataMgr = manager; }
    void setSTDataMgr(STDataMgrBase* manager) { m_stDataMgr = manager; }
    // The frame owns the calibration and registers it for live values.
    void setCalibration(CalibrationBase* calibration);
    // A configuration viewer of the calibration, owned by the frame.
    void addCalibrationViewer(const wxString& symbolName, STDataViewerCalibration* viewer);
    bool addDialogPanel(UserDialog* dialog, SymbolMgr* symbols);
    // False when no widget could be built from the record.
    bool addGaugePanel(GaugeProperties& properties);

    CalibrationBase* getCalibration() const { return m_calibration.get(); }
    const std::map<int, QuorControlBase*>& getGauges() const { return m_gauges; }

private:
    std::unique_ptr<CalibrationBase> m_calibration;
    std::vector<std::unique_ptr<STDataViewerCalibration>> m_calibrationViewers;
    STDataMgrBase* m_stDataMgr = nullptr;
    RTDataMgrBase* m_rtDataMgr = nullptr;
    std::map<int, QuorControlBase*> m_gauges;
    // Says what the dialog's Send and Burn came to, in its button row.
    std::unique_ptr<SendBurnNotice> m_sendBurnNotice;
};
