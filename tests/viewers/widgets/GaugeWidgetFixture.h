/*
 * Builds what a gauge widget needs before each test and takes it down afterwards. A test makes a
 * record(), constructs its widget from it on m_frame, and passes the widget through bind(), which
 * connects it to m_manager and notes it for TearDown(). Values then reach the widget either
 * through the manager with push() or directly with feed(), and rendered(), pixel() and near()
 * check what it paints. UserLog's window and ThemesHelper::s_themes are shared beyond the fixture,
 * so TearDown() clears the first and takes the added themes out of the second.
 */
#pragma once

#include "foundation/common/DoubleHash.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/QuorContextHelper.h"
#include "foundation/common/QuorMessageHashClass.h"
#include "foundation/common/UserLog.h"
#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "toolkit/drawing/ThemesHelper.h"
#include "toolkit/drawing/WidgetThemeTable.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManager.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/GaugeSetIO.h"
#include "viewers/widgets/QUORGaugeDesc.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include "CatalogueMessage.h"
#include "LiveDataBinding.h"
#include "support/EventPump.h"
#include "support/RecordingUserLogWindow.h"
#include "support/SettingsDir.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

// What the concrete widgets stand on: a shown frame, a description that knows "rpm" and
// "map", a descriptor store with one descriptor per symbol type, the real group and
// live-data managers, and a program tree with its settings files.
class GaugeWidgetFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        installWidgetRegistry();
        UserLog::setWindow(&m_userLog, 1);
        m_data.addSymbol(Symbol::newConstant("rpm", 0, 0));
        m_data.addSymbol(Symbol::newConstant("map", 0, 2));
        m_descriptors = new GaugeDescManager(&m_data);
        m_rpm = new QUORGaugeDesc;
        m_rpm->setName("engine speed");
        m_rpm->setType("rpm");
        m_rpm->setUnit("rpm");
        m_rpm->setNumFormat("%.1f");
        m_rpm->setLo(0);
        m_rpm->setHi(1000);
        m_rpm->setMajorDiv(10);
        m_descriptors->AddGaugeDescriptor(m_rpm);
        // Same type as m_rpm but a different name and a low end of -40, so a test can tell which
        // of the two a widget uses. Unit and major divisions are not set and keep the descriptor's
        // defaults, an empty text and 10.
        m_other = new QUORGaugeDesc;
        m_other->setName("engine speed 2");
        m_other->setType("rpm");
        m_other->setNumFormat("%.1f");
        m_other->setLo(-40);
        m_other->setHi(1000);
        m_descriptors->AddGaugeDescriptor(m_other);
        m_descriptors->setSymbolRecord({"rpm", "rpm", "Engine speed", "engine"});
        m_descriptors->setSymbolRecord({"kpa", "map", "Manifold pressure", "engine"});
        m_frame = new wxFrame(nullptr, wxID_ANY, "gauges", wxDefaultPosition, wxSize(700, 500));
        m_frame->Show();
        wxInitAllImageHandlers();
    }

    void TearDown() override
    {
        // The list holds plain pointers, so a widget that went through bind() must still exist
        // here; a test must not destroy one itself.
        for (QuorWidgetBase* widget : m_widgets)
            widget->unregisterViewer();
        m_manager.purgeViewers();
        m_frame->Destroy();
        // Destroy() on a frame only queues it for deletion. Pumping events lets the frame and its
        // child widgets really go while the descriptors and themes they were given still exist;
        // the deletes below must stay after this.
        EventPump::forMs(10);
        UserLog::clearWindow();
        delete m_descriptors;
        for (WidgetThemeTable* theme : m_addedThemes)
        {
            // Matches by address, so themes that were in the list before the test stay. The entry
            // leaves the list before the delete, so the list never holds a dead pointer.
            ThemesHelper::s_themes.erase(
                std::remove(ThemesHelper::s_themes.begin(), ThemesHelper::s_themes.end(), theme),
                ThemesHelper::s_themes.end());
            delete theme;
        }
    }

    // A theme the widgets find by name; it goes with the test.
    WidgetThemeTable* addTheme(const char* name, bool bitmapBorder)
    {
        auto* theme = new WidgetThemeTable;
        theme->m_name = name;
        theme->m_bmpBorder = bitmapBorder ? 1 : 0;
        // Every two of these colours differ by more than near()'s default tolerance of 12 in at
        // least one channel; the closest are the greys 200 and 180. A painted pixel therefore
        // tells which entry it came from.
        theme->m_faceBackground = wxColour(10, 20, 30);
        theme->m_faceBorder = wxColour(200, 200, 200);
        theme->m_faceDiv = wxColour(0, 200, 0);
        theme->m_facePointer = wxColour(250, 250, 0);
        theme->m_textTitle = wxColour(255, 255, 255);
        theme->m_textValue = wxColour(255, 128, 0);
        theme->m_textSuffix = wxColour(0, 160, 255);
        theme->m_textDiv = wxColour(180, 180, 180);
        theme->m_colorDefines["normal"] = wxColour(0, 128, 0);
        theme->m_colorDefines["inactive"] = wxColour(90, 90, 90);
        theme->m_colorDefines["red"] = wxColour(220, 0, 0);
        ThemesHelper::s_themes.push_back(theme);
        m_addedThemes.push_back(theme);
        return theme;
    }

    GaugeProperties record(int width, int height, int gaugeType, const char* theme = "")
    {
        // Fields not set here, such as id and groupName, keep the defaults of GaugeProperties.
        GaugeProperties r;
        r.name = "rpm";
        r.type = gaugeType;
        r.x = 0;
        r.y = 0;
        r.width = width;
        r.height = height;
        r.theme = theme;
        return r;
    }

    // Bound, registered and told, as the factory leaves a widget.
    template <class Widget>
    Widget* bind(Widget* widget, const wxString& symbol = "rpm")
    {
        LiveDataBinding::bind(widget, m_manager, symbol);
        m_manager.purgeViewers();
        widget->Show();
        m_widgets.push_back(widget);
        return widget;
    }

    // One decoded frame as the manager hands it out.
    void push(const wxString& name, double value) { LiveDataBinding::push(m_manager, name, value); }

    // One frame of values straight into the widget, past the manager.
    template <class Widget>
    static void feed(Widget* widget, std::initializer_list<std::pair<const char*, double>> values)
    {
        // The map lives only for this call. A name given twice keeps its last value.
        DoubleHash map;
        for (const auto& value : values)
            map[value.first] = value.second;
        widget->refresh(&map);
    }

    // What the widget draws, on a bitmap of the given size.
    template <class Widget>
    static wxBitmap rendered(Widget* widget, const wxSize& size)
    {
        wxBitmap bitmap(size);
        wxMemoryDC dc(bitmap);
        widget->render(dc);
        // The bitmap has to leave the DC before it is handed on, since a bitmap still selected
        // into one cannot be used freely elsewhere.
        dc.SelectObject(wxNullBitmap);
        return bitmap;
    }

    static wxColour pixel(const wxBitmap& bitmap, int x, int y)
    {
        const wxImage image = bitmap.ConvertToImage();
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }

    static bool near(const wxColour& a, const wxColour& b, int tolerance = 12)
    {
        // The limit is inclusive and applies to each channel separately: with 12, 200 is near 188
        // but not 187.
        return std::abs(a.Red() - b.Red()) <= tolerance && std::abs(a.Green() - b.Green()) <= tolerance &&
               std::abs(a.Blue() - b.Blue()) <= tolerance;
    }

    // Members are destroyed from the bottom up, so the settings directory is there before the
    // managers and outlives them.
    SettingsDir m_settings;
    RecordingUserLogWindow m_userLog;
    MTConfigData m_data;
    GaugeDescManager* m_descriptors = nullptr;
    // Handed to m_descriptors in SetUp(); TearDown() does not delete these two itself.
    QUORGaugeDesc* m_rpm = nullptr;
    QUORGaugeDesc* m_other = nullptr;
    GaugeGroupManager m_groups;
    RTDataMgrFacade m_manager;
    wxFrame* m_frame = nullptr;
    std::vector<WidgetThemeTable*> m_addedThemes;
    std::vector<QuorWidgetBase*> m_widgets;
};
