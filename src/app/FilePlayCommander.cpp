/*
 * Replays the stored history through a player that is given this object as its event handler: each
 * played packet comes back as an input event and moves the history's cursor or is added to it, and
 * a status text clears the play state. The tool states, kept by tool number, also hold the speed
 * and repeat values that play() passes on. The player is built on first use and reads the
 * controller's history.
 */
#include "app/FilePlayCommander.h"

#include "app/QuorTuneController.h"
#include "comm/InputEvent.h"
#include "common/GeneralEvent.h"
#include "realtime/LogHistoryMgr.h"
#include "realtime/ThreadLogPlayer.h"

#include <cstdint>

wxIMPLEMENT_ABSTRACT_CLASS(FilePlayCommander, wxEvtHandler);

FilePlayCommander::FilePlayCommander(QuorTuneController* controller) : m_controller(controller)
{
    for (const int tool : {TOOL_PLAY, TOOL_STOP, TOOL_PLAY_SPEED, TOOL_REPEAT})
        m_tools[tool] = ToolState();
    // play() passes this state on as the speed, so it needs a usable value before anything is
    // chosen.
    m_tools[TOOL_PLAY_SPEED].state = 1;
    Bind(wxEVT_INPUT, &FilePlayCommander::onPlayedRecord, this);
    Bind(wxEVT_GENERAL, &FilePlayCommander::onPlayerStatus, this);
}

FilePlayCommander::~FilePlayCommander()
{
    // The worker must not outlive the history it reads.
    if (m_player && m_player->isRunning())
        m_player->stop();
}

FilePlayCommander::ToolState FilePlayCommander::getTool(int tool) const
{
    // An unknown tool number yields a default state without adding an entry, which operator[]
    // would do.
    const auto found = m_tools.find(tool);
    return found != m_tools.end() ? found->second : ToolState();
}

bool FilePlayCommander::isPlaying() const
{
    return m_player && m_player->isRunning();
}

void FilePlayCommander::play()
{
    if (!m_player)
        resetPlayer();
    // A second call during a replay changes nothing; speed and repeat are handed over only just
    // before a start.
    if (!m_player || isPlaying())
        return;
    m_player->setSpeed(static_cast<uint8_t>(m_tools[TOOL_PLAY_SPEED].state));
    m_player->m_repeat = m_tools[TOOL_REPEAT].state != 0;
    m_player->start(ThreadLogPlayer::kPriority);
    m_tools[TOOL_PLAY].state = 1;
}

void FilePlayCommander::pause()
{
    if (isPlaying())
        m_player->stop();
    // Cleared even when nothing was playing, so the state is right after any call.
    m_tools[TOOL_PLAY].state = 0;
}

void FilePlayCommander::resetPlayer()
{
    // The old player is stopped before it is released, and released before its successor is built.
    pause();
    m_player.reset();
    LogHistoryMgr* history = m_controller != nullptr ? m_controller->getLogHistory() : nullptr;
    m_player = std::make_unique<ThreadLogPlayer>(this, history, this);
}

void FilePlayCommander::enableTools(bool enable)
{
    LogHistoryMgr* history = m_controller != nullptr ? m_controller->getLogHistory() : nullptr;
    // With no records, a request to enable turns the tools off instead of leaving them as they
    // were.
    const bool on = enable && history != nullptr && history->getRecordCount(LogHistoryMgr::LHK_ALL) > 0;
    for (auto& tool : m_tools)
        tool.second.enabled = on;
}

void FilePlayCommander::enablePlay(bool enable)
{
    LogHistoryMgr* history = m_controller != nullptr ? m_controller->getLogHistory() : nullptr;
    const bool on = enable && history != nullptr && history->getRecordCount(LogHistoryMgr::LHK_ALL) > 0;
    m_tools[TOOL_PLAY].enabled = on;
    // Repeat follows the outcome for Play, not the request, so an empty history disables both.
    enableRepeat(on);
}

void FilePlayCommander::enablePlaySpeed(bool enable)
{
    m_tools[TOOL_PLAY_SPEED].enabled = enable;
}

void FilePlayCommander::enableRepeat(bool enable)
{
    m_tools[TOOL_REPEAT].enabled = enable;
}

void FilePlayCommander::onPlayedRecord(InputEvent& event)
{
    LogHistoryMgr* history = m_controller != nullptr ? m_controller->getLogHistory() : nullptr;
    if (history == nullptr || !m_player)
        return;
    // The player counts stored packets; a real-time one becomes the current record, any other
    // goes its own way, as from the ECU.
    const int record = history->getRecordOfPacket(event.getIndex());
    // Record 0 is valid, hence the test for zero or more; a packet without a record is dropped
    // unless the history is from a file.
    if (record >= 0)
        history->setCursor(record, true);
    else if (history->isFromFile())
        history->addPacket(event.getPacket(), -1);
}

void FilePlayCommander::onPlayerStatus(GeneralEvent& event)
{
    // Skipping lets other handlers see the status event as well.
    event.Skip();
    if (event.getText() == "SET_STOPPED")
        m_tools[TOOL_PLAY].state = 0;
}
