#pragma once

#include "foundation/common/ObserverBase.h"
#include "foundation/common/wxVariantHash.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/events/GeneralEvent.h"
#include "foundation/events/ProgressEvent.h"
#include "support/EventPump.h"
#include "support/HttpTestServer.h"
#include "support/HttpTestServerSetting.h"

#include <wx/event.h>
#include <wx/thread.h>

#include <string>
#include <vector>

// The events and notices the web classes send, as their receivers see them on the GUI thread.
struct GeneralEventRecorder : wxEvtHandler
{
    struct Result
    {
        int id;
        int code;
        wxString text;
    };
    std::vector<Result> results;

    GeneralEventRecorder()
    {
        Bind(wxEVT_GENERAL, [this](GeneralEvent& event) {
            results.push_back({event.GetId(), event.getIntValue(), event.getText()});
        });
    }
    bool waitForResult(int ms = 10000)
    {
        return EventPump::until([this] { return !results.empty(); }, ms);
    }
};

struct ProgressEventRecorder : wxEvtHandler
{
    std::vector<ProgressEvent> completions;

    ProgressEventRecorder()
    {
        Bind(wxEVT_PROGRESS, [this](ProgressEvent& event) { completions.push_back(event); });
    }
    bool waitForCompletions(size_t n, int ms = 10000)
    {
        return EventPump::until([this, n] { return completions.size() >= n; }, ms);
    }
};

// Every notice in arrival order, as a short text: "int:1", "text:<path>", "record" (kept).
struct TransferObserver : ObserverBase
{
    using ObserverBase::notify;
    std::vector<std::string> notices;
    std::vector<wxVariantHash> records;
    // For each record, whether it came on the GUI thread.
    std::vector<bool> recordsOnGuiThread;

    void notify(int value) override { notices.push_back("int:" + std::to_string(value)); }
    void notify(const wxString& text) override { notices.push_back("text:" + text.utf8_string()); }
    void notify(wxVariantHash& record) override
    {
        notices.push_back("record");
        records.push_back(record);
        recordsOnGuiThread.push_back(wxIsMainThread());
    }
    size_t count(const std::string& notice) const
    {
        size_t n = 0;
        for (const std::string& seen : notices)
            n += seen == notice;
        return n;
    }
    // Records with "cmd" 1: the ends of items.
    std::vector<wxVariantHash> ends() const
    {
        std::vector<wxVariantHash> found;
        for (const wxVariantHash& record : records)
        {
            const auto it = record.find("cmd");
            if (it != record.end() && it->second.GetLong() == 1)
                found.push_back(record);
        }
        return found;
    }
};

// Points the program at the loopback server for the update server's address.
inline void useUpdateServer(const HttpTestServer& server)
{
    getConfigFile(0)->write("/updates/updateserver", wxString::FromUTF8(server.baseUrl()));
    allowHttpTestServer();
}

inline HttpTestServer::Response webFile(const std::string& name, const std::string& body)
{
    HttpTestServer::Response response = HttpTestServer::text(200, body);
    response.headers = {{"Content-Type", "application/octet-stream"},
                        {"Content-Disposition", "attachment; filename=\"" + name + "\""}};
    return response;
}
