#pragma once

#include "formats/filereaders/QUORDataLogDesc.h"
#include "formats/lineparsers/ParserBase.h"
#include "tuning/sparktest/RTSignalViewerBase.h"

#include <cstdint>
#include <vector>

class AudioPanel;

// Plays back the "rpm" column of a tab-separated data log: every push of the live-data
// manager it is registered with hands the next speed to the audio panel's RPM slider and to
// the panel's signal generator, until the speeds run out.
class RpmFromFile : public ParserBase, public RTSignalViewerBase
{
public:
    // Reads the log at once; a missing file leaves no speeds. The panel is not owned.
    RpmFromFile(AudioPanel* owner, const wxString& logPath);
    ~RpmFromFile() override;

    void parseLine() override;

    // The value map is not used: each push is one step of playback.
    void refresh(DoubleHash* values) override;
    // Starts playback again from the first speed.
    void rewind() { m_cursor = 0; }

    const std::vector<int32_t>& getSpeeds() const { return m_speeds; }
    const QUORDataLogDesc& getLogDesc() const { return m_logDesc; }

private:
    AudioPanel* m_owner;
    QUORDataLogDesc m_logDesc;
    std::vector<int32_t> m_speeds;
    size_t m_cursor;
};
