#pragma once

#include <wx/dialog.h>

class CommandRequestBase;
class RTDataMgrFacade;
class STDataMgrFacade;
class SymbolMgr;
class wxStaticText;
class wxWindow;

// The wide-band oxygen sensor calibration dialog. While the watched live value is below the
// heating threshold the sensor is still warming up, and the dialog says so.
class WBO2CalibrationDialog : public wxDialog
{
public:
    static const char* const kHeatingText;

    WBO2CalibrationDialog(wxWindow* parent, RTDataMgrFacade* rtDataMgr, STDataMgrFacade* stDataMgr, SymbolMgr* symbols,
                          CommandRequestBase* commands);

    void setHeatingThreshold(double threshold);
    double getHeatingThreshold() const { return m_heatingThreshold; }
    // The latest live value of the watched channel.
    void setLiveValue(double value);
    bool isHeating() const;
    wxString getStatusText() const;

    CommandRequestBase* getCommandRequest() const { return m_commands; }
    RTDataMgrFacade* getRTDataMgr() const { return m_rtDataMgr; }
    STDataMgrFacade* getSTDataMgr() const { return m_stDataMgr; }
    SymbolMgr* getSymbols() const { return m_symbols; }

private:
    void showStatus();

    RTDataMgrFacade* m_rtDataMgr;
    STDataMgrFacade* m_stDataMgr;
    SymbolMgr* m_symbols;
    CommandRequestBase* m_commands;
    double m_heatingThreshold = 0.0;
    // No value seen yet counts as cold.
    double m_liveValue = 0.0;
    wxStaticText* m_status = nullptr;
};
