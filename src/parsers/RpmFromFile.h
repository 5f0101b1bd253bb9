#pragma once

#include "parsers/ParserBase.h"
#include "parsers/QUORDataLogDesc.h"

#include <cstdint>
#include <vector>

class RpmSpeedListener;

// Plays back the "rpm" column of a tab-separated data log: every refresh hands the next
// speed to the listener, until the speeds run out.
class RpmFromFile : public ParserBase
{
public:
    // Reads the log at once; a missing file leaves no speeds. The listener is not owned.
    RpmFromFile(RpmSpeedListener* listener, const wxString& logPath);

    void parseLine() override;

    // One step of playback; the signal generator calls it for every block it delivers.
    void refresh();
    // Starts playback again from the first speed.
    void resetCursor() { m_cursor = 0; }

    const std::vector<int32_t>& getSpeeds() const { return m_speeds; }
    const QUORDataLogDesc& getLogDesc() const { return m_logDesc; }

private:
    RpmSpeedListener* m_listener;
    QUORDataLogDesc m_logDesc;
    std::vector<int32_t> m_speeds;
    size_t m_cursor;
};
