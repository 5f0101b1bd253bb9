/*
 * Sets up what an OpenGL gauge needs around it and offers helpers to paint one and look at its
 * pixels. A test builds its widget under the shown frame, passes it with its canvas to showCanvas,
 * takes an image from paint and then asks isColour or countIn about it. The descriptor manager is
 * made over the data member by address and is deleted by hand in TearDown, while that member still
 * exists.
 */
#pragma once

#include "foundation/common/DirHelper.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/QuorMessageHashClass.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "toolkit/drawing/WidgetThemeTable.h"
#include "toolkit/opengl/GLCanvasBase.h"
#include "toolkit/opengl/OpenGLDrawer.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManager.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/GaugeSetIO.h"

#include "viewers/widgets/CatalogueMessage.h"
#include "support/EventPump.h"
#include "support/PixelColour.h"
#include "support/RecordingUserLogWindow.h"
#include "support/SettingsDir.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <cstdlib>
#include <functional>

// A shown frame with the live-data, group and descriptor managers over a description that
// knows "rpm", a settings tree holding the program's arial.ttf, and a theme of plain colours
// that the read-back pixels can be told apart by.
class GLWidgetFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        installWidgetRegistry();
        UserLog::setWindow(&m_userLog, 1);
        const wxString fonts = DirHelper::getDir(DirHelper::DIR_FONTS, true);
        // Makes missing parent directories too. The path must end in a separator, because the copy
        // below appends the file name directly.
        wxFileName::Mkdir(fonts, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxCopyFile(TestPaths::program("/fonts/arial.ttf"), fonts + "arial.ttf");
        m_data.addSymbol(Symbol::newConstant("rpm", 0, 0));
        m_descriptors = new GaugeDescManager(&m_data);
        m_gd = new QUORGaugeDesc;
        m_gd->setName("engine speed");
        m_gd->setType("rpm");
        m_gd->setLo(0);
        m_gd->setHi(1000);
        m_gd->setMajorDiv(10);
        m_gd->setNumFormat("%.0f");
        m_descriptors->AddGaugeDescriptor(m_gd);
        m_descriptors->setSymbolRecord({"rpm", "rpm", "Engine speed", "engine"});
        // The face is dark blue and the divisions full blue, 64 against 255, far more apart than
        // isColour's default tolerance of 40. Title, value and division texts are all white, so
        // colour alone cannot tell them apart.
        m_theme.m_faceBackground = wxColour(0, 0, 64);
        m_theme.m_faceDiv = wxColour(0, 0, 255);
        m_theme.m_facePointer = wxColour(0, 255, 0);
        m_theme.m_textTitle = wxColour(255, 255, 255);
        m_theme.m_textValue = wxColour(255, 255, 255);
        m_theme.m_textDiv = wxColour(255, 255, 255);
        m_theme.m_name = "plain";
        m_frame = new wxFrame(nullptr, wxID_ANY, "gl widgets", wxDefaultPosition, wxSize(500, 400));
        m_frame->Show();
    }

    void TearDown() override
    {
        // Runs while the frame and the widgets under it still exist.
        m_manager.purgeViewers();
        m_frame->Destroy();
        // A top-level window is deleted from the event loop, not inside Destroy, so the pump lets
        // it go before the descriptors are deleted.
        EventPump::forMs(10);
        UserLog::clearWindow();
        delete m_descriptors;
    }

    GaugeProperties record(int width, int height)
    {
        GaugeProperties properties;
        // Matches the symbol and the descriptor type that SetUp registers.
        properties.name = "rpm";
        properties.type = 50;
        properties.x = 0;
        properties.y = 0;
        properties.width = width;
        properties.height = height;
        return properties;
    }

    // Shows the widget and waits until its canvas takes a context.
    static bool showCanvas(wxWindow* widget, GLCanvasBase* canvas)
    {
        widget->Show();
        // The context is tried again and again because a window just shown may not have its native
        // surface yet. On a timeout the result is false, for the caller to check.
        const bool current = EventPump::until([canvas] { return canvas->makeCurrent(); }, 15000);
        // The drawable takes its size a little after the window is shown.
        EventPump::forMs(50);
        return current;
    }

    // One paint cycle of the canvas into its back buffer, read back top row first.
    static wxImage paint(GLCanvasBase* canvas)
    {
        // Without a context the caller gets an invalid image, so test IsOk before reading pixels.
        if (!canvas->makeCurrent())
            return wxImage();
        canvas->renderFrame();
        OpenGLDrawer reader(canvas);
        return reader.grabImage(0, 0, 0, 0);
    }

    static bool isColour(const wxImage& image, int x, int y, const wxColour& colour, int tolerance = 40)
    {
        return pixelNear(image, x, y, colour, tolerance);
    }

    static int countIn(const wxImage& image, const wxRect& area, const std::function<bool(int, int)>& test)
    {
        int count = 0;
        // GetBottom and GetRight are inclusive, hence the <=: a rectangle 10 wide at x 5 ends at
        // 14. An empty one gives 0. The area is not clipped to the image.
        for (int y = area.GetTop(); y <= area.GetBottom(); ++y)
            for (int x = area.GetLeft(); x <= area.GetRight(); ++x)
                count += test(x, y) ? 1 : 0;
        return count;
    }

    // Declared first, so it is built before the other members and outlives them.
    SettingsDir m_settings;
    RecordingUserLogWindow m_userLog;
    MTConfigData m_data;
    GaugeDescManager* m_descriptors = nullptr;
    QUORGaugeDesc* m_gd = nullptr;
    GaugeGroupManager m_groups;
    RTDataMgrFacade m_manager;
    WidgetThemeTable m_theme;
    wxFrame* m_frame = nullptr;
};
