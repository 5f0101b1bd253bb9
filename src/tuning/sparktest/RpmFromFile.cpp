/*
 * Loads the speeds of a log once, then plays them back one per push. The constructor's parseFile
 * feeds parseLine, which takes the column names first and appends a speed per data line; refresh
 * steps a cursor through that list.
 */
#include "tuning/sparktest/RpmFromFile.h"

#include "foundation/common/Logger.h"
#include "foundation/common/Utils.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "tuning/sparktest/AudioController.h"
#include "tuning/sparktest/AudioPanel.h"

#include <wx/intl.h>
#include <wx/slider.h>
#include <wx/thread.h>

#include <algorithm>
#include <cmath>

RpmFromFile::RpmFromFile(AudioPanel* owner, const wxString& logPath)
    : m_owner(owner), m_cursor(0)
{
    Logger::logMessage(0, "rpmfromfile constructor");
    parseFile(logPath, true);
}

RpmFromFile::~RpmFromFile()
{
    if (m_manager != nullptr)
        m_manager->unregisterViewer(this);
}

void RpmFromFile::parseLine()
{
    if (m_lineIndex == 0)
        return;
    wxArrayString& columns = m_logDesc.getColumnNames();
    if (m_lineIndex == 1 && columns.empty())
    {
        Utils::tokenize(m_currentLine, "\t", columns);
        // The names line holds no speed.
        return;
    }

    wxArrayString fields;
    Utils::tokenize(m_currentLine, "\t", fields);
    if (fields.size() != columns.size())
        return;
    const int column = columns.Index(wxGetTranslation("rpm"));
    if (column == wxNOT_FOUND)
        return;
    double value = 0;
    // An unreadable or non-finite field becomes 0 instead of being dropped, so playback keeps its
    // step for that line.
    if (!fields[column].ToCDouble(&value) || !std::isfinite(value))
        value = 0;
    // Clamped first, since casting a double outside the int32_t range is undefined.
    const double clamped = std::max(-2147483648.0, std::min(2147483647.0, std::trunc(value)));
    const int32_t rpm = static_cast<int32_t>(clamped);
    Logger::logMessage(0, "rpmfromfile::parseLine(): rpmidx=%d rpm value:%d", column, rpm);
    m_speeds.push_back(rpm);
}

void RpmFromFile::refresh(DoubleHash*)
{
    if (m_cursor >= m_speeds.size())
        return;
    // The generator runs on 16-bit speeds and takes the low 16 bits of a larger one.
    const uint16_t rpm = static_cast<uint16_t>(m_speeds[m_cursor] & 0xFFFF);
    ++m_cursor;
    // Same 16 bits, read as signed: 40000 arrives as -25536, while the slider gets 40000.
    m_owner->getAudioController()->setRpm(static_cast<int16_t>(rpm));
    if (wxIsMainThread())
    {
        m_owner->m_rpmSlider->SetValue(rpm);
        return;
    }
    // A consumer thread's push: the slider is the GUI thread's to move.
    AudioPanel* owner = m_owner;
    // Captures the panel instead of this, so the queued call does not depend on the viewer still
    // existing.
    owner->CallAfter([owner, rpm] { owner->m_rpmSlider->SetValue(rpm); });
}
