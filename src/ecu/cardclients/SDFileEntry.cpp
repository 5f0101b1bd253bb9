/*
 * Copies a log record field by field; the copy constructor goes through the assignment operator,
 * so the property map is cloned in one place.
 */
#include "ecu/cardclients/SDFileEntry.h"

#include "foundation/common/DeepCopyHelper.h"

SDFileEntry::SDFileEntry(const SDFileEntry& other)
{
    *this = other;
}

SDFileEntry& SDFileEntry::operator=(const SDFileEntry& other)
{
    if (this == &other)
        return *this;
    m_id = other.m_id;
    m_duration = other.m_duration;
    m_durationApprox = other.m_durationApprox;
    for (int i = 0; i < 3; ++i)
        m_version[i] = other.m_version[i];
    m_kind = other.m_kind;
    m_firstBlock = other.m_firstBlock;
    m_lastBlock = other.m_lastBlock;
    m_cardLastBlock = other.m_cardLastBlock;
    // Copied wxVariants share reference-counted data, so the map is cloned instead of assigned.
    m_properties = DeepCopyHelper::deepCopy(other.m_properties);
    m_recordLength = other.m_recordLength;
    m_summarySamples = other.m_summarySamples;
    m_fwVersionWord = other.m_fwVersionWord;
    m_serialNumber = other.m_serialNumber;
    return *this;
}
