#pragma once

#include "formats/description/MTConfigData.h"
#include "shell/gui/WorkingDirDb.h"
#include "application/mainwindow/MainFrame.h"
#include "viewers/widgets/GaugeCarrierAuiMDIChildFrame.h"
#include "viewers/widgets/GaugeGroupManagerSQL.h"

#include "support/GroupPage.h"
#include "support/MainFrameClosing.h"
#include "support/SettingsDir.h"
#include "support/StoredGroupFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/aui/auibook.h>

#include <string>

// The real main window over stored gauge groups (see StoredGroupFiles), its description taken
// as loaded, and its group manager at hand; the stores are not opened yet.
class StoredGroupsMainFrameTest : public ::testing::Test
{
protected:
    ~StoredGroupsMainFrameTest() override
    {
        destroyMainFrame(frame);
        destroyTopLevelWindows();
        // The window's working folders store stays open after it.
        WorkingDirDb::close();
        MTConfigData::destroyGlobal();
    }

    void showOver(const std::string& groupRows, const std::string& gaugeInsert)
    {
        showFrameOver(groupRows, gaugeInsert);
        MTConfigData::getGlobal()->setLoaded(true);
        manager = frame->getGaugeGroupManager();
    }
    // The window shown over the stores, before its description is loaded.
    void showFrameOver(const std::string& groupRows, const std::string& gaugeInsert)
    {
        StoredGroupFiles::writeSettings();
        gauges = StoredGroupFiles::gaugesFile();
        groups = StoredGroupFiles::groupsFile();
        StoredGroupFiles::writeStores(files, groupRows, gaugeInsert);
        frame = StoredGroupFiles::showMainFrame();
    }

    // The docked page of the group of that title.
    GaugeCarrierAuiMDIChildFrame* page(const wxString& title) const
    {
        return groupPage(frame, title);
    }

    SettingsDir settings;
    TempDir files;
    wxString gauges;
    wxString groups;
    MainFrame* frame = nullptr;
    GaugeGroupManagerSQL* manager = nullptr;
};
