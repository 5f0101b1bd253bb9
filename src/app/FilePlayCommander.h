#pragma once

#include <wx/event.h>

#include <map>
#include <memory>

class GeneralEvent;
class InputEvent;
class QuorTuneController;
class ThreadLogPlayer;

// The commands of log playback: the player over the controller's log history and the state
// of the playback tools (Play, Stop, PlaySpeed, Repeat), kept here by tool id until a tool
// bar shows them. The player's records come back here and are made current in the history,
// which hands them to the managers; they are not stored a second time. GUI thread; found in
// the registry as "FilePlayCommander".
class FilePlayCommander : public wxEvtHandler
{
public:
    enum Tool
    {
        TOOL_PLAY,
        TOOL_STOP,
        TOOL_PLAY_SPEED,
        TOOL_REPEAT
    };

    struct ToolState
    {
        bool enabled = false;
        // Play: 1 while playing; PlaySpeed: the speed; Repeat: 1 when on.
        int state = 0;
    };

    // The controller is not owned and must outlive the commander.
    explicit FilePlayCommander(QuorTuneController* controller);
    ~FilePlayCommander() override;

    FilePlayCommander(const FilePlayCommander&) = delete;
    FilePlayCommander& operator=(const FilePlayCommander&) = delete;

    void play();
    // Stops a playing player and releases the Play tool.
    void pause();
    // A new player on the controller's current log history; the old one is stopped first.
    void resetPlayer();
    // False disables the playback tools; true enables them when the history holds records.
    void enableTools(bool enable);
    // Play: enabling is refused while the history holds no records; Repeat follows Play.
    void enablePlay(bool enable);
    void enablePlaySpeed(bool enable);
    void enableRepeat(bool enable);

    ThreadLogPlayer* getPlayer() const { return m_player.get(); }
    const std::map<int, ToolState>& getTools() const { return m_tools; }
    ToolState getTool(int tool) const;
    bool isPlaying() const;

private:
    void onPlayedRecord(InputEvent& event);
    void onPlayerStatus(GeneralEvent& event);

    QuorTuneController* m_controller;
    std::unique_ptr<ThreadLogPlayer> m_player;
    std::map<int, ToolState> m_tools;

    wxDECLARE_ABSTRACT_CLASS(FilePlayCommander);
};
