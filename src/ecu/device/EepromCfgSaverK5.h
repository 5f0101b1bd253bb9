#pragma once

#include "formats/filereaders/EepromCfgSaverBase.h"

#include <memory>

class EepromDownloadController;
class EepromRawDataEvent;
class QuorTuneControllerIF;

// Saves the connected ECU's EEPROM as a configuration file: the bytes come through an EEPROM
// download on the process-wide ECU port, the progress through the forwarded
// "EEPROM_DL_PROGRESS" events.
class EepromCfgSaverK5 : public EepromCfgSaverBase
{
public:
    // The application controller is not owned; the download stops and restarts its device.
    explicit EepromCfgSaverK5(QuorTuneControllerIF* tuneController);
    ~EepromCfgSaverK5() override;

    void download() override;
    wxString getSourceName() const override { return "ECU"; }

    EepromDownloadController* getDownloadController() const { return m_download.get(); }

private:
    void OnEepromRawData(EepromRawDataEvent& event);

    QuorTuneControllerIF* m_tuneController;
    std::unique_ptr<EepromDownloadController> m_download;
};
