/*
 * Controls log replay for the toolbar: the player thread works through the controller's history,
 * and its stop notice puts the Play tool back to its resting look. Pausing suspends the thread
 * rather than ending it, so m_paused and the player's isRunning() have to be read together. The
 * chosen speed and repeat flag are kept here because players are replaced, and each new one is
 * given them. play() builds no player itself, so resetPlayer() has to come first.
 */
#include "application/app/FilePlayCommander.h"

#include "application/app/QuorTuneController.h"
#include "foundation/events/GeneralEvent.h"
#include "foundation/events/SliderPosEvent.h"
#include "ecudata/realtime/LogHistoryMgr.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/ThreadLogPlayer.h"
#include "shell/toolbars/QuorToolBarToolBase.h"

#include <wx/toolbar.h>

wxIMPLEMENT_ABSTRACT_CLASS(FilePlayCommander, wxEvtHandler);

FilePlayCommander::FilePlayCommander(QuorTuneController* controller) : m_controller(controller)
{
    Bind(wxEVT_SLIDER_POS, &FilePlayCommander::OnSliderPos, this);
    Bind(wxEVT_GENERAL, &FilePlayCommander::OnGeneralEvent, this);
}

FilePlayCommander::~FilePlayCommander()
{
    // The worker must not outlive the history it reads.
    if (m_player && m_player->isRunning())
        m_player->stop();
    m_player.reset();
    m_tools.clear();
}

void FilePlayCommander::addTool(const wxString& key, QuorToolBarToolBase* tool)
{
    // A second tool under the same key replaces the first, which is not deleted.
    m_tools[key] = tool;
}

void FilePlayCommander::unregisterTool(QuorToolBarToolBase* tool)
{
    for (auto& entry : m_tools)
        if (entry.second == tool)
        {
            // The key stays with a null tool, so hasToolKey() still finds it while getTool() gives
            // null.
            entry.second = nullptr;
            return;
        }
}

void FilePlayCommander::clearTool(const wxString& key)
{
    const auto found = m_tools.find(key);
    if (found != m_tools.end())
        found->second = nullptr;
}

QuorToolBarToolBase* FilePlayCommander::getTool(const wxString& key) const
{
    // Looking up with find() keeps an unknown key out of the map, where hasToolKey() would then
    // report it.
    const auto found = m_tools.find(key);
    return found != m_tools.end() ? found->second : nullptr;
}

LogHistoryMgr* FilePlayCommander::history() const
{
    return m_controller != nullptr ? m_controller->getLogHistory() : nullptr;
}

bool FilePlayCommander::hasRealtimeRecords() const
{
    LogHistoryMgr* logHistory = history();
    return logHistory != nullptr && logHistory->getRecordCount(LogHistoryBase::LHK_REALTIME) != 0;
}

bool FilePlayCommander::isPlaying() const
{
    // A paused thread still counts as running for the player, so the flag is needed to tell the
    // two apart.
    return m_player && m_player->isRunning() && !m_paused;
}

void FilePlayCommander::play()
{
    if (m_player)
    {
        // The flag alone is not enough: a player that has ended must be started, because there is
        // no thread left to resume.
        if (m_paused && m_player->isRunning())
            m_player->Resume();
        else
        {
            m_player->start(kPlayPriority);
            // A start resets the player, repeat flag included.
            m_player->m_repeat = m_repeat;
        }
        m_paused = false;
    }
    enableStopTool(true);
}

void FilePlayCommander::pause()
{
    // A repeated pause, or one with nothing running, has no effect, so the flag is set only for a
    // thread that was really suspended.
    if (!m_player || m_paused || !m_player->isRunning())
        return;
    m_player->Pause();
    m_paused = true;
}

void FilePlayCommander::stop()
{
    if (m_player && m_player->isRunning())
    {
        // A paused thread would never see the request to end.
        if (m_paused)
            m_player->Resume();
        m_player->stop();
    }
    // Runs even when no player was active, so the tool and the paused flag end up the same after
    // every stop.
    resetPlayTool();
}

void FilePlayCommander::resetPlayer()
{
    if (m_player)
    {
        if (m_player->isRunning())
        {
            // As in stop(), a suspended thread has to wake before it can end; the old player must
            // be finished before it is released.
            if (m_paused)
                m_player->Resume();
            m_player->stop();
        }
        m_player.reset();
    }
    resetPlayTool();
    // The history may be null here; the player is still built, and the tools are disabled below.
    LogHistoryMgr* logHistory = history();
    m_player = std::make_unique<ThreadLogPlayer>(this, logHistory, m_controller);
    if (logHistory != nullptr && logHistory->getRTDataMgr() != nullptr)
        m_player->setMinRefreshInterval(logHistory->getRTDataMgr()->getMinRefreshInterval());
    // The speed and repeat tools keep showing what was chosen; the new log plays that way.
    m_player->setSpeed(m_speed);
    m_player->m_repeat = m_repeat;
    // This only disables. When records exist the tools keep their state, and enabling them is left
    // to a separate call.
    if (!hasRealtimeRecords())
    {
        enablePlayTool(false);
        enableStopTool(false);
        enableSpeedTool(false);
        enableRepeatTool(false);
    }
    m_paused = false;
}

void FilePlayCommander::resetPlayTool()
{
    if (QuorToolBarToolBase* tool = getTool("Play"))
    {
        // Shows the bitmap of state 1 again.
        tool->setToolBitmap(tool->getStateBitmap(1), true);
        tool->setShortHelp("Play");
        tool->applyHelp();
    }
    // Outside the test above, so the flag is cleared even when no Play tool is registered.
    m_paused = false;
}

void FilePlayCommander::enableTool(const wxString& key, bool enable)
{
    QuorToolBarToolBase* tool = getTool(key);
    // A tool that is gone or not on a toolbar is passed over silently; its state is not remembered
    // for later.
    if (tool != nullptr && tool->getToolBar() != nullptr)
        tool->getToolBar()->EnableTool(tool->getToolId(), enable);
}

void FilePlayCommander::enablePlayTool(bool enable)
{
    // A refused request leaves the tool as it is: enabling without real-time records does not
    // disable it. The speed and repeat tools follow the same rule.
    if (!enable || hasRealtimeRecords())
        enableTool("Play", enable);
}

void FilePlayCommander::enableSpeedTool(bool enable)
{
    if (!enable || hasRealtimeRecords())
        enableTool("PlaySpeed", enable);
}

void FilePlayCommander::enableRepeatTool(bool enable)
{
    if (!enable || hasRealtimeRecords())
        enableTool("Repeat", enable);
}

void FilePlayCommander::enableStopTool(bool enable)
{
    // Stop has no record test, so play() and enableTools() can switch it on whatever the history
    // holds.
    enableTool("Stop", enable);
}

void FilePlayCommander::enableTools(bool enable)
{
    enablePlayTool(enable);
    enableStopTool(enable);
    enableSpeedTool(enable);
    enableRepeatTool(enable);
}

void FilePlayCommander::setSpeed(uint8_t speed)
{
    // Only 1, 2 and 4 are accepted; 0 or 3, for instance, becomes 1. The value is stored even
    // without a player, for resetPlayer() to pass on.
    m_speed = (speed == 1 || speed == 2 || speed == 4) ? speed : 1;
    if (m_player)
        m_player->setSpeed(m_speed);
}

void FilePlayCommander::setRepeat(bool repeat)
{
    // Kept here as well as in the player, because play() has to restore the flag after a start.
    m_repeat = repeat;
    if (m_player)
        m_player->m_repeat = repeat;
}

void FilePlayCommander::OnSliderPos(SliderPosEvent& event)
{
    // Without a player the position is dropped, but the event still goes on to other handlers.
    if (m_player)
        m_player->seek(static_cast<int>(event.getPosition()));
    event.Skip();
}

void FilePlayCommander::OnGeneralEvent(GeneralEvent& event)
{
    // Covers a player that ends without stop() being called, which would otherwise leave the Play
    // tool unreset.
    if (event.getText() == ThreadLogPlayer::kStoppedText)
        resetPlayTool();
    event.Skip();
}
