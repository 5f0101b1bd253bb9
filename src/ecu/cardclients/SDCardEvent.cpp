#include "ecu/cardclients/SDCardEvent.h"

#include "foundation/common/DeepCopyHelper.h"

wxDEFINE_EVENT(wxEVT_SD_CARD, SDCardEvent);
wxIMPLEMENT_DYNAMIC_CLASS(SDCardEvent, wxEvent);

SDCardEvent::SDCardEvent(int id) : wxEvent(id, wxEVT_SD_CARD), m_intValue(0), m_result(0), m_intValue2(0)
{
}

SDCardEvent::SDCardEvent(const SDCardEvent& other)
    : wxEvent(other),
      m_entries(other.m_entries),
      m_intValue(other.m_intValue),
      m_text(other.m_text),
      m_result(other.m_result),
      m_variant(DeepCopyHelper::deepCopy(other.m_variant)),
      m_intValue2(other.m_intValue2),
      m_fileData(other.m_fileData),
      m_summary(DeepCopyHelper::deepCopy(other.m_summary))
{
}

void SDCardEvent::setFileData(std::vector<uint8_t> bytes)
{
    m_intValue = static_cast<int>(bytes.size());
    m_fileData = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
}

const std::vector<uint8_t>& SDCardEvent::getFileData() const
{
    static const std::vector<uint8_t> none;
    return m_fileData ? *m_fileData : none;
}
