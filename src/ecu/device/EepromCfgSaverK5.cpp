/*
 * Starts an EepromDownloadController with this object as its target, so the progress and the image
 * both arrive here as events, and passes the image's bytes to loadImage.
 */
#include "ecu/device/EepromCfgSaverK5.h"

#include "ecu/device/EepromDownloadController.h"
#include "ecu/eculink/SerialHelper.h"
#include "foundation/events/EepromRawDataEvent.h"

EepromCfgSaverK5::EepromCfgSaverK5(QuorTuneControllerIF* tuneController)
    : m_tuneController(tuneController)
{
    Bind(wxEVT_EEPROM_RAW_DATA, &EepromCfgSaverK5::OnEepromRawData, this);
}

EepromCfgSaverK5::~EepromCfgSaverK5() = default;

void EepromCfgSaverK5::download()
{
    // The previous download has ended or is dropped: its driver stops with it.
    m_download.reset();
    // The old controller had to go first: its destructor stops its driver, while the new one
    // already takes the link in its constructor.
    m_download = std::make_unique<EepromDownloadController>(m_tuneController, SerialHelper::getECUComm(), false, this);
    m_download->start();
}

void EepromCfgSaverK5::OnEepromRawData(EepromRawDataEvent& event)
{
    const wxMemoryBuffer& buffer = event.getBuffer();
    // A failed download also arrives here, with a length of 0.
    loadImage(static_cast<const unsigned char*>(buffer.GetData()), buffer.GetDataLen());
}
