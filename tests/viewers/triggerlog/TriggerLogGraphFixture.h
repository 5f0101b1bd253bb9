#pragma once

#include "viewers/triggerlog/TriggerLogGraph.h"

#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "viewers/triggerlog/TriggerLogManager.h"

#include "support/EventPump.h"
#include "support/ShippedProgramTree.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/utils.h>

#include <string>

// A trigger-log graph over a .triggerlog file. The built program tree gives the fonts and the
// widgets' theme; the settings go to a writable tree of their own.
class TriggerLogGraphFixture : public ::testing::Test
{
protected:
    TriggerLogGraphFixture() { BitmapCanvasParentBase::initDefaultTheme(); }
    ~TriggerLogGraphFixture() override
    {
        if (graph != nullptr)
            graph->Destroy();
        EventPump::forMs(20);
    }

    // A file graph as the main window makes it.
    void open(const std::string& bytes)
    {
        const wxString path = dir.file("teeth.triggerlog");
        TempDir::writeText(path, bytes);
        graph = new TriggerLogGraph(nullptr, nullptr, dir.path());
        graph->setManager(new TriggerLogManager(nullptr, path, graph, TriggerLogManager::kModeFile));
    }

    ShippedProgramTree tree;
    TempDir dir;
    TriggerLogGraph* graph = nullptr;
};
