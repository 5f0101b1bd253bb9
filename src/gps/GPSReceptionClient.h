#pragma once

#include "comm/CommunicationControllerClient.h"

#include <wx/string.h>

class wxEvtHandler;

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

// Listens to a GPS receiver: gathers the bytes of each text line the receiver sends and
// keeps the last whole one. Its state is 0 until a line came, then 1, and 2 once the receiver
// fell silent for kSilentReads empty reads; each change to 1 or 2 is posted to the target as
// a GPSEvent. It never sends and never finishes by itself. The driver calls it on its worker
// thread; the queries may come from any thread.
class GPSReceptionClient : public CommunicationControllerClient
{
public:
    // Longer than any sentence a receiver sends; a longer line is dropped as garbage.
    static constexpr size_t kMaxLineLength = 255;

    static constexpr int kSilentReads = 400;
    static constexpr int kEmptyReadMs = 5;

    // The target gets the state events (queued); none without one. Not owned.
    explicit GPSReceptionClient(wxEvtHandler* target = nullptr);

    void write(uint8_t* buffer, int& length) override;
    void read(uint8_t* data, int length) override;
    bool isFinished() override { return false; }
    void finish() override {}
    void reset() override;

    int getState() const { return m_state.load(); }
    wxString getLastLine() const;
    unsigned getLineCount() const { return m_lineCount.load(); }

private:
    void endLine();
    void post(int state);

    std::string m_line;
    bool m_overlong = false;
    mutable std::mutex m_lastLock;
    std::string m_lastLine;
    std::atomic<int> m_state{0};
    std::atomic<unsigned> m_lineCount{0};
    wxEvtHandler* m_target;
    // Since the last whole line.
    int m_emptyReads = 0;
};
