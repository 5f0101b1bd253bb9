/*
 * Gives the tests of the curve editors a working image and an ECU mirror behind one manager, with
 * no device attached, and a frame in which real editors are built. Both images start with the same
 * numbers, so no cell counts as changed until a test acts. make() builds an editor and pumps
 * events until its fields are filled; events are then handed straight to the handlers, and the
 * outcome is read back through the manager from either image.
 */
#pragma once

#include "foundation/config/Symbol.h"
#include "tuning/curves/AggGraphControl.h"
#include "tuning/curves/CurveEditor.h"
#include "tuning/curves/STArrayViewerTextCtrl.h"
#include "formats/description/QuorCurveDialogDesc.h"
#include "foundation/events/GeneralEvent.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/staticdata/STDataMgrFacade.h"
#include "ecudata/staticdata/STDataModelSerial.h"

#include "CurveEditorDescription.h"
#include "toolkit/bitmapcanvas/CanvasProbes.h"
#include "support/EventPump.h"
#include "support/FreshHotKeyTree.h"
#include "support/ModalRecorder.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <memory>

// The curves of the description over a working image and its ECU mirror, offline, with the
// editors in a shown frame that has the keyboard focus (a display of the test's own).
class CurveEditorFixture : public ::testing::Test
{
protected:
    CurveEditorFixture()
    {
        // The description has to be read first: the images below are laid out from the symbols it
        // defines.
        CurveEditorDescription::read(data, SettingsDir::configDir() + "quorTune-k5-1.2.3.ini");
        const SymbolTable& symbols = data.getSymbolMgr().getSymbols();
        working = std::make_unique<STDataModelSerial>(symbols, &data.m_voruDescriptor);
        mirror = std::make_unique<STDataModelSerial>(symbols, &data.m_voruDescriptor);
        manager.setWorkingModel(working.get());
        manager.setEcuModel(mirror.get());
        // The gate is shared by every manager: start with it open.
        manager.setOnline(false);
        for (int i = 0; i < 8; ++i)
        {
            // The bins run from -40 to 100 and the values from 200 down to 130, so point 3 is 20 C
            // and 170 %.
            both("cltBins", i, -40 + 20 * i);
            both("warmup", i, 200 - 10 * i);
        }
        for (int i = 0; i < 4; ++i)
            both("shortBins", i, 50.0 * i);
        for (int i = 0; i < 6; ++i)
        {
            // Index 1 holds 1.5 V here, 2000 rpm in the bins and 11 degrees of advance.
            both("seqValues", i, 1.5 * i);
            both("rpmBinsSpark", i, 1000.0 * (i + 1));
            both("sparkAdvance", i, 10.0 + i);
        }
        frame = new wxFrame(nullptr, wxID_ANY, "curves", wxPoint(20, 20), wxSize(800, 600));
        frame->Show();
        EventPump::forMs(50);
        // The fields' focus handlers run only with the X focus on the frame.
        EXPECT_TRUE(CanvasProbes::focusFrame(frame));
    }
    ~CurveEditorFixture() override
    {
        // Destroy() puts off the deletion of a top-level window, so events are pumped while the
        // images and the manager, being members, still exist.
        frame->Destroy();
        EventPump::forMs(20);
    }

    const Symbol& symbol(const char* name) const { return *data.getSymbol(name); }
    // Writes past the manager into both images, so they stay equal and fields already shown keep
    // their old text until a refresh. The row is fixed at 0; a column array needs setCellValue()
    // with its own row.
    void both(const char* name, int i, double v)
    {
        working->setCellValue(symbol(name), 0, i, v);
        mirror->setCellValue(symbol(name), 0, i, v);
    }
    double value(const char* name, int i) { return double(manager.getValue(symbol(name), 0, i)); }
    double ecuValue(const char* name, int i) { return double(manager.getEcuValue(symbol(name), 0, i)); }

    // Built as the dialog frames build it, the fields filled by the manager's deferred update.
    CurveEditor* make(const char* curve, RTDataMgrBase* liveManager = nullptr)
    {
        auto* editor = new CurveEditor(frame, data.m_curveDescs.at(curve), &data.getSymbolMgr());
        editor->init(&manager, liveManager);
        editor->SetSize(frame->GetClientSize());
        editor->updateAll();
        EventPump::forMs(30);
        return editor;
    }
    void drop(CurveEditor* editor)
    {
        // Deleted at once, so its destructor has run before the remaining events are pumped.
        delete editor;
        EventPump::forMs(10);
    }
    static void post(CurveEditor* editor, const wxString& name, const wxVariantHash& values)
    {
        GeneralEvent event(editor->getGraph() != nullptr ? editor->getGraph()->GetId() : 0);
        event.SetEventType(wxEVT_GENERAL);
        event.setText(name);
        event.setValues(values);
        editor->GetEventHandler()->ProcessEvent(event);
    }
    static void moved(CurveEditor* editor, double px, double py, long idx)
    {
        wxVariantHash values;
        values["px"] = px;
        values["py"] = py;
        values["idx"] = idx;
        post(editor, "point_moved", values);
    }
    // Goes directly to the target's handler, so it needs no focus and brings no character event
    // after it. Of the modifiers only Control is passed on.
    static void key(wxWindow* target, wxEventType type, int code, int modifiers = 0)
    {
        wxKeyEvent event(type);
        event.m_keyCode = code;
        event.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        event.SetEventObject(target);
        target->GetEventHandler()->ProcessEvent(event);
    }
    static void press(wxWindow* target, int code, int modifiers = 0)
    {
        key(target, wxEVT_KEY_DOWN, code, modifiers);
        key(target, wxEVT_KEY_UP, code, modifiers);
    }

    SettingsDir settings;
    // The keys the program installs, in the settings tree.
    FreshHotKeyTree hotKeys;
    ModalRecorder modals;
    MTConfigData data;
    std::unique_ptr<STDataModelSerial> working;
    std::unique_ptr<STDataModelSerial> mirror;
    // Declared after the images, so it is destroyed before them and the plain pointers it was
    // given stay valid for its whole life.
    STDataMgrFacade manager;
    wxFrame* frame = nullptr;
};
