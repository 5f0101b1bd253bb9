#pragma once

#include <wx/event.h>
#include <wx/string.h>

#include <cstdint>
#include <map>
#include <memory>

class GeneralEvent;
class LogHistoryMgr;
class QuorToolBarToolBase;
class QuorTuneController;
class SliderPosEvent;
class ThreadLogPlayer;

// Replays the log of the controller's history through the live road (the player posts each
// stored packet to the controller) and keeps the playback tools, known by key ("Play",
// "Stop", "PlaySpeed", "Repeat"), in step. GUI thread; found in the registry as
// "FilePlayCommander".
class FilePlayCommander : public wxEvtHandler
{
public:
    static constexpr int kPlayPriority = 50;

    // The controller is not owned and must outlive the commander.
    explicit FilePlayCommander(QuorTuneController* controller);
    ~FilePlayCommander() override;

    FilePlayCommander(const FilePlayCommander&) = delete;
    FilePlayCommander& operator=(const FilePlayCommander&) = delete;

    // Tools are not owned; a gone tool leaves its key with no tool.
    void addTool(const wxString& key, QuorToolBarToolBase* tool);
    void unregisterTool(QuorToolBarToolBase* tool);
    void clearTool(const wxString& key);
    // Null for a missing key or a key whose tool is gone.
    QuorToolBarToolBase* getTool(const wxString& key) const;
    bool hasToolKey(const wxString& key) const { return m_tools.count(key) != 0; }

    void play();
    // Holds the player's thread where it is; play resumes it.
    void pause();
    // Ends the replay and rewinds it.
    void stop();
    bool isPlaying() const;
    bool isPaused() const { return m_paused; }
    // A new, unstarted player over the controller's history.
    void resetPlayer();
    void resetPlayTool();

    // Enabling needs a real-time record in the history; disabling always happens.
    void enablePlayTool(bool enable);
    void enableSpeedTool(bool enable);
    void enableRepeatTool(bool enable);
    void enableStopTool(bool enable);
    void enableTools(bool enable);

    void setSpeed(uint8_t& speed);
    void setRepeat(bool repeat);

    void OnSliderPos(SliderPosEvent& event);
    void OnGeneralEvent(GeneralEvent& event);

    ThreadLogPlayer* getPlayer() const { return m_player.get(); }

private:
    LogHistoryMgr* history() const;
    bool hasRealtimeRecords() const;
    void enableTool(const wxString& key, bool enable);

    QuorTuneController* m_controller;
    std::unique_ptr<ThreadLogPlayer> m_player;
    std::map<wxString, QuorToolBarToolBase*> m_tools;
    bool m_paused = false;

    wxDECLARE_ABSTRACT_CLASS(FilePlayCommander);
};
