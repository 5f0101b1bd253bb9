#pragma once

#include <wx/string.h>

#include <cstdint>

class QuorToolBarToolBase;

// What the replay tools of the tool bar ask of the log-play commander. The commander lives
// in an area above the tool bars, so they reach it only through this.
class FilePlayCommanderIF
{
public:
    virtual ~FilePlayCommanderIF() = default;

    // One tool per key; a second one under a key replaces the first. Not owned.
    virtual void addTool(const wxString& key, QuorToolBarToolBase* tool) = 0;
    // Empties the tool's entry; its key stays.
    virtual void unregisterTool(QuorToolBarToolBase* tool) = 0;
    virtual bool isPlaying() const = 0;
    virtual void play() = 0;
    // Holds the replay where it is; play resumes it.
    virtual void suspend() = 0;
    // Ends the replay, rewinds it and resets the play tool.
    virtual void stop() = 0;
    // 1, 2 or 4; any other factor plays as 1.
    virtual void setSpeed(uint8_t speed) = 0;
    virtual void setRepeat(bool repeat) = 0;
};
