#pragma once

#include <wx/frame.h>
#include <wx/timer.h>

#include <future>
#include <memory>
#include <vector>

class AudioBackend;
class AudioThread;
class RTDataInputSignalgen;
class RTDataMgrFacade;
class RingBuffer;
class SparkTesterWidgetFactory;
class SyncObj;
class TesterConsumerThread;
class wxNotebook;
class wxPanel;
class WriteInFileByTime;

// The sound-card spark tester: a window with a live chain of its own (a ring of sound
// blocks, a live-data manager whose input hands the blocks to the signal analysis, the
// consumer thread that drives the manager, and the audio worker that can fill the ring from
// the capture device), and menus that open signal viewers on that manager. Closing it stops
// and joins both threads before the chain goes.
class SparkMyFrame : public wxFrame
{
public:
    static constexpr int kSlots = 8;
    static constexpr int kSlotBytes = 4096;
    // How long closing waits for the consumer thread to leave.
    static constexpr int kJoinMs = 10000;

    // Without a backend the sound card is used through PortAudio; a given one is not owned
    // and outlives the frame.
    SparkMyFrame(wxWindow* parent, const wxString& title, AudioBackend* backend = nullptr);
    ~SparkMyFrame() override;

    // 0: this program's name and the running toolkit's version; 1: with the platform too.
    static wxString buildInfo(int format);

    // How a worker thread is created; tests make creation fail.
    using ThreadCreator = wxThreadError (*)(wxThread& thread);
    static void setThreadCreator(ThreadCreator creator);

    RingBuffer* getRingBuffer() const { return m_ringBuffer.get(); }
    SyncObj* getSyncObj() const { return m_syncObj.get(); }
    RTDataMgrFacade* getDataMgr() const { return m_dataMgr.get(); }
    RTDataInputSignalgen* getInput() const { return m_input.get(); }
    // Null when its creation failed.
    AudioThread* getAudioThread() const { return m_audioThread; }
    bool isConsumerRunning() const { return m_guiConsumerThread != nullptr; }
    wxNotebook* getNotebook() const { return m_notebook; }
    // The recorders of "Write In File"; the factory keeps its own.
    size_t getRecorderCount() const { return m_recorders.size(); }

    static int idShowAudioDevices();
    static int idFullDuplex0();
    static int idFullDuplex1();
    static int idTestGauge();
    static int idWriteInFile();
    // The Test Gauges entry that makes viewers of that kind (0 to 4); wxID_NONE for others.
    static int idAddSignalViewer(unsigned kind);
    static int idQuit();
    static int idAbout();

private:
    void init();
    void buildMenus();
    void stopChain();

    void OnShowAudioDevices(wxCommandEvent& event);
    // Starts the capture of the given mode, or says in the status bar why it cannot run.
    void startFullDuplex(int mode);
    void OnFullDuplex0(wxCommandEvent& event);
    void OnFullDuplex1(wxCommandEvent& event);
    void OnTestGauge(wxCommandEvent& event);
    void OnWriteInFile(wxCommandEvent& event);
    void OnAddSignalViewer(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);

    wxNotebook* m_notebook = nullptr;
    wxPanel* m_logPanel = nullptr;
    // The Log page's text, where whole sentences go that the status field has no room for.
    wxTextCtrl* m_logText = nullptr;
    wxPanel* m_settingsPanel = nullptr;
    wxTimer m_timer;
    AudioBackend* m_backend;
    std::unique_ptr<RingBuffer> m_ringBuffer;
    std::unique_ptr<SyncObj> m_syncObj;
    std::unique_ptr<RTDataMgrFacade> m_dataMgr;
    std::unique_ptr<RTDataInputSignalgen> m_input;
    std::unique_ptr<SparkTesterWidgetFactory> m_widgetFactory;
    std::vector<std::unique_ptr<WriteInFileByTime>> m_recorders;
    AudioThread* m_audioThread = nullptr;
    // Deletes itself once gone; m_consumerGone tells when.
    TesterConsumerThread* m_guiConsumerThread = nullptr;
    std::future<void> m_consumerGone;
};
