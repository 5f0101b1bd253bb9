#pragma once

#include "foundation/config/OutputChannelSQL.h"
#include "foundation/config/SymbolMgr.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include "OutputChannelsFixture.h"
#include "ecudata/staticdata/StaticDataTestSupport.h"
#include "support/SettingsDir.h"
#include "support/SqlScript.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/sizer.h>

#include <functional>
#include <memory>
#include <string>

// The sqlite3-made output database and its description over an offline configuration image,
// every row's setting 255 (no output), and a frame of the title for the panel. Rows added to
// the database and symbols added to the description come before the image is made.
class OutputChannelsImageFixture : public ::testing::Test
{
protected:
    explicit OutputChannelsImageFixture(const wxString& title, const std::string& moreSql = std::string(),
                                        const std::function<void(SymbolMgr&)>& moreSymbols = nullptr)
    {
        OutputChannelsFixture::install();
        if (!moreSql.empty())
            SqlScript::run(OutputChannelSQL::getDatabasePath(), moreSql);
        OutputChannelsFixture::addSymbols(symbols);
        if (moreSymbols)
            moreSymbols(symbols);
        makeOfflineImage(symbols.getSymbols(), working, mirror, manager);
        for (const std::string& name : OutputChannelsFixture::rowNames())
            set(name, 255);
        frame = new wxFrame(nullptr, wxID_ANY, title);
    }
    ~OutputChannelsImageFixture() override
    {
        delete frame;
        OutputChannelSQL::clearCache();
    }

    void set(const std::string& name, int value)
    {
        // The ECU's copy first: the same value in both leaves the cell unchanged.
        mirror->setCellValue(*symbols.find(name), 0, 0, value);
        manager.setValue(*symbols.find(name), 0, 0, value);
    }
    int value(const std::string& name) { return int(manager.getValue(*symbols.find(name), 0, 0)); }
    // The panel fills the shown frame and shows the image's values.
    template <class Panel> Panel* showInFrame(Panel* panel)
    {
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(panel, 1, wxEXPAND);
        frame->SetSizerAndFit(sizer);
        frame->Show();
        panel->update();
        return panel;
    }

    SettingsDir settings;
    SymbolMgr symbols;
    std::unique_ptr<STDataModelSerial> working;
    std::unique_ptr<STDataModelSerial> mirror;
    STDataMgrFacade manager;
    wxFrame* frame = nullptr;
};
