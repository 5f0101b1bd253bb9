#pragma once

#include "formats/description/MTConfigData.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "tuning/userdialogs/UserDialogFrameFactory.h"

#include "SuperEditorsDescription.h"
#include "support/EventPump.h"
#include "support/K5PageLink.h"
#include "support/ModalRecorder.h"
#include "support/NoDialogSteps.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>

#include <functional>

// The dialogs of the fixture description, opened by the real frame factory over an offline
// configuration image of the simulated K5's symbols, in a main window of their own.
class SuperEditorsFixture : public ::testing::Test
{
protected:
    // beforeImage sets up the simulated K5 before the image over it is made.
    explicit SuperEditorsFixture(const std::function<void(K5PageLink&)>& beforeImage = {})
        : factory(dir.file("dialogLayout.db"))
    {
        SuperEditorsDescription::read(data);
        if (beforeImage)
            beforeImage(link);
        link.openImage(data.getSymbolMgr().getSymbols());
        main = new wxFrame(nullptr, wxID_ANY, "main window");
        services.parent = main;
        services.dialogManager = &steps;
        services.description = &data;
        services.dataMgr = link.manager.get();
        services.rtDataMgr = &live;
    }
    ~SuperEditorsFixture() override
    {
        if (main != nullptr)
            main->Destroy();
        EventPump::forMs(20);
    }
    // The viewers filled by the deferred refresh.
    void refreshOnce()
    {
        bool done = false;
        link.manager->refreshViewers();
        wxTheApp->CallAfter([&] { done = true; });
        EventPump::until([&] { return done; }, 3000);
    }

    ModalRecorder modals;
    TempDir dir;
    MTConfigData data;
    K5PageLink link;
    RTDataMgrFacade live;
    UserDialogFrameFactory factory;
    NoDialogSteps steps;
    UserDialogFrameServices services;
    wxFrame* main = nullptr;
};
