#pragma once

#include "application/app/FilePlayCommander.h"
#include "shell/toolbars/QuorToolBarToolBase.h"

#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/toolbar.h>

#include <array>
#include <memory>

// The four playback tools as they stand on the main tool bar, in a real frame: each registers
// at the commander under its key the way the tool bar's tools do, and a click does what the
// play/pause, stop, speed and repeat tools do.
class PlaybackToolDouble : public QuorToolBarToolBase
{
public:
    PlaybackToolDouble(const wxString& key, int toolId, wxToolBar* toolBar) : QuorToolBarToolBase(toolId), m_key(key)
    {
        setToolBar(toolBar);
        for (int state = 0; state < 4; ++state)
        {
            // A picture per state, told apart by its red.
            wxImage picture(16, 16);
            // States 0 to 3 get a red of 10, 50, 90 and 130.
            picture.SetRGB(wxRect(0, 0, 16, 16), static_cast<unsigned char>(40 * state + 10), 0, 0);
            setStateBitmap(state, new wxBitmap(picture));
        }
    }
    ~PlaybackToolDouble() override
    {
        // The commander is called here through a plain pointer, so it must outlive each tool it
        // was handed to.
        if (m_commander != nullptr)
            m_commander->unregisterTool(this);
    }
    void OnTool(wxCommandEvent&) override {}
    void OnToolR(wxCommandEvent&) override {}
    void OnToolEnter(wxCommandEvent&) override {}
    void initTool() override {}
    bool SendObject(int code, wxObject* object, const wxString&) override
    {
        // Other codes are accepted without effect.
        if (code != 27)
            return true;
        // Null when the object is of another class; the tool then stays without a commander and
        // reports false.
        m_commander = wxDynamicCast(object, FilePlayCommander);
        if (m_commander == nullptr)
            return false;
        m_commander->addTool(m_key, this);
        // Disabled after addTool(), so the tool ends the hand-over greyed out with picture 1.
        getToolBar()->EnableTool(getToolId(), false);
        setToolBitmap(getStateBitmap(1), true);
        return true;
    }
    void click()
    {
        if (m_commander == nullptr)
            return;
        if (m_key == "Play")
        {
            // Read once before the commander is told anything, so picture, help and call follow
            // the same state: a click while playing shows picture 1 with "Play" and pauses,
            // otherwise picture 3 with "Pause" and plays.
            const bool playing = m_commander->isPlaying();
            setToolBitmap(getStateBitmap(playing ? 1 : 3), true);
            setShortHelp(playing ? "Play" : "Pause");
            if (playing)
                m_commander->pause();
            else
                m_commander->play();
            applyHelp();
        }
        else if (m_key == "Stop")
            m_commander->stop();
        else if (m_key == "PlaySpeed")
        {
            // The speed goes round 1, 2, 4, 1, so the first click sends 2.
            m_speed = m_speed == 1 ? 2 : m_speed == 2 ? 4 : 1;
            m_commander->setSpeed(m_speed);
        }
        else if (m_key == "Repeat")
        {
            m_repeat = !m_repeat;
            m_commander->setRepeat(m_repeat);
        }
    }

private:
    wxString m_key;
    FilePlayCommander* m_commander = nullptr;
    uint8_t m_speed = 1;
    bool m_repeat = false;
};

struct PlaybackToolBar
{
    static constexpr int kFirstId = 24100;

    PlaybackToolBar()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "playback tools", wxDefaultPosition, wxSize(300, 120));
        toolBar = frame->CreateToolBar();
        const wxString keys[] = {"Play", "Stop", "PlaySpeed", "Repeat"};
        for (int i = 0; i < 4; ++i)
        {
            wxImage blank(16, 16);
            toolBar->AddTool(kFirstId + i, keys[i], wxBitmap(blank), keys[i]);
            tools[static_cast<size_t>(i)] = std::make_unique<PlaybackToolDouble>(keys[i], kFirstId + i, toolBar);
        }
        // wxToolBar needs this after its tools are added.
        toolBar->Realize();
        frame->Show();
    }
    ~PlaybackToolBar()
    {
        // As members the tools would go only after this body; they are reset first because they
        // still refer to the tool bar, which goes with the frame.
        for (auto& tool : tools)
            tool.reset();
        frame->Destroy();
    }
    PlaybackToolBar(const PlaybackToolBar&) = delete;
    PlaybackToolBar& operator=(const PlaybackToolBar&) = delete;

    // What the main window does once a log is parsed.
    void handTo(FilePlayCommander* commander)
    {
        for (auto& tool : tools)
            tool->SendObject(27, commander, wxEmptyString);
    }
    PlaybackToolDouble& tool(const wxString& key) { return *tools[static_cast<size_t>(index(key))]; }
    bool enabled(const wxString& key) const { return toolBar->GetToolEnabled(kFirstId + index(key)); }
    wxString help(const wxString& key) const { return toolBar->GetToolShortHelp(kFirstId + index(key)); }
    static int index(const wxString& key)
    {
        // Any key but the first three gives 3, the place of "Repeat".
        return key == "Play" ? 0 : key == "Stop" ? 1 : key == "PlaySpeed" ? 2 : 3;
    }

    wxFrame* frame = nullptr;
    wxToolBar* toolBar = nullptr;
    std::array<std::unique_ptr<PlaybackToolDouble>, 4> tools;
};
