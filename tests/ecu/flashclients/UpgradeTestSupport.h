#pragma once

#include "foundation/events/GeneralEvent.h"

#include <wx/event.h>

#include <string>
#include <vector>

// What the upgrade clients' tests share: a page that records the result events it gets.
namespace UpgradeTestSupport
{
struct Result
{
    int id = 0;
    std::string text;
    bool hasSession = false;
    std::string session;
    std::string serial;
    bool locked = false;
    size_t valueCount = 0;
};

// A session answer after some noise, with the lock flag it carries and what that flag means.
struct SessionCase
{
    const char* name;
    std::string noise;
    char lockFlag;
    bool locked;
};

class ResultPage : public wxEvtHandler
{
public:
    ResultPage() { Bind(wxEVT_GENERAL, &ResultPage::onResult, this); }

    std::vector<Result> results;

private:
    void onResult(GeneralEvent& event)
    {
        Result result;
        result.id = event.GetId();
        result.text = event.getText().ToStdString();
        wxVariantHash& values = event.getValues();
        result.valueCount = values.size();
        if (values.find("session") != values.end())
        {
            result.hasSession = true;
            const wxString session = values["session"].GetString();
            for (wxUniChar c : session)
                result.session.push_back(static_cast<char>(c.GetValue()));
            result.serial = values["serial"].GetString().ToStdString();
            result.locked = values["locked"].GetBool();
        }
        results.push_back(result);
    }
};
}
