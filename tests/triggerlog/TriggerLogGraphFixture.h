#pragma once

#include "triggerlog/TriggerLogGraph.h"

#include "bitmapcanvas/BitmapCanvasParentBase.h"
#include "common/DirHelper.h"
#include "triggerlog/TriggerLogManager.h"

#include "support/EventPump.h"
#include "support/TempDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/utils.h>

#include <string>

// A trigger-log graph over a .triggerlog file. The built program tree gives the fonts and the
// widgets' theme; the settings go to a writable tree of their own.
class TriggerLogGraphFixture : public ::testing::Test
{
protected:
    TriggerLogGraphFixture()
    {
        wxSetEnv("QUORDIR_RW", writable.path());
        DirHelper::init(TB_PROGRAM_DIR);
        BitmapCanvasParentBase::initDefaultTheme();
    }
    ~TriggerLogGraphFixture() override
    {
        if (graph != nullptr)
            graph->Destroy();
        EventPump::forMs(20);
        wxUnsetEnv("QUORDIR_RW");
    }

    // A file graph as the main window makes it.
    void open(const std::string& bytes)
    {
        const wxString path = dir.file("teeth.triggerlog");
        TempDir::writeText(path, bytes);
        graph = new TriggerLogGraph(nullptr, nullptr, dir.path());
        graph->setManager(new TriggerLogManager(nullptr, path, graph, TriggerLogManager::kModeFile));
    }

    TempDir writable;
    TempDir dir;
    TriggerLogGraph* graph = nullptr;
};
