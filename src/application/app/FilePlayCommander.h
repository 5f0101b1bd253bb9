#pragma once

#include "shell/gui/FilePlayCommanderIF.h"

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
class FilePlayCommander : public wxEvtHandler, public FilePlayCommanderIF
{
public:
    static constexpr int kPlayPriority = 50;

    // The controller is not owned and must outlive the commander.
    explicit FilePlayCommander(QuorTuneController* controller);
    ~FilePlayCommander() override;

    FilePlayCommander(const FilePlayCommander&) = delete;
    FilePlayCommander& operator=(const FilePlayCommander&) = delete;

    // Tools are not owned; a gone tool leaves its key with no tool.
    void addTool(const wxString& key, QuorToolBarToolBase* tool) override;
    void unregisterTool(QuorToolBarToolBase* tool) override;
    void clearTool(const wxString& key);
    // Null for a missing key or a key whose tool is gone.
    QuorToolBarToolBase* getTool(const wxString& key) const;
    bool hasToolKey(const wxString& key) const { return m_tools.count(key) != 0; }

    void play() override;
    // Holds the player's thread where it is; play resumes it.
    void pause();
    // The tool bar's name for pause.
    void suspend() override { pause(); }
    // Ends the replay and rewinds it.
    void stop() override;
    bool isPlaying() const override;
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

    // Kept, and handed to every player made from now on as well.
    void setSpeed(uint8_t speed) override;
    void setRepeat(bool repeat) override;
    uint8_t getSpeed() const { return m_speed; }
    bool getRepeat() const { return m_repeat; }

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
    uint8_t m_speed = 1;
    bool m_repeat = false;

    wxDECLARE_ABSTRACT_CLASS(FilePlayCommander);
};
