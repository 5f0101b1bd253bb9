#pragma once

#include "foundation/common/DoubleHash.h"
#include "foundation/common/wxVariantHash.h"
#include "formats/expressions/CustomValueTextFormat.h"
#include "viewers/widgets/PendingLiveValues.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/region.h>
#include <wx/stopwatch.h>
#include <wx/string.h>
#include <wx/thread.h>

#include <functional>
#include <memory>
#include <set>

class GeneralEvent;
class wxAgg2;
class wxBitmap;
class wxPaintEvent;

// The custom value gauge (gauge type 15): a title band over a free text that the user
// composes from a printf-like format and expressions over live symbols (the "gaugetext"
// property). The text is composed at most every 50 ms and redrawn only when it changes; the
// plate, title and text are drawn into cached bitmaps.
class CustomValueGauge : public QuorWidgetBase
{
public:
    // What the settings dialog sends once it has applied; the dialog lies above this area, so
    // the name lives here.
    static constexpr const char* kSettingsAppliedText = "SETTINGS_APPLIED";

    // Runs the settings dialog modally over the gauge and returns its result (wxID_OK after
    // "Save && close"). The dialog belongs to the program's dialogs, above this area, so the
    // program installs it at start-up.
    using SettingsRunner = std::function<int(wxWindow* gauge, wxVariantHash* properties, const wxArrayString& symbols,
                                             const wxColour& themeTextColour)>;

    // Members only, for creation by class name.
    CustomValueGauge();
    CustomValueGauge(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager, GaugeDescManager* descManager,
                     GaugeProperties& properties);
    ~CustomValueGauge() override;

    static void setSettingsRunner(SettingsRunner runner);
    static bool hasSettingsRunner();

    // The settings of a property map as the gauge and its dialog read them, whatever type
    // the store gave back; the fallback when absent or unreadable.
    static long propertyLong(const wxVariantHash& properties, const wxString& key, long fallback);
    static wxString propertyText(const wxVariantHash& properties, const wxString& key, const wxString& fallback);
    static wxColour propertyColour(const wxVariantHash& properties, const wxString& key, const wxColour& fallback);
    static void setPropertyColour(wxVariantHash& properties, const wxString& key, const wxColour& colour);

    // The theme's colours for plate and title; the text keeps "textcolor".
    void applyTheme(const WidgetThemeTable* theme) override;
    void updateWidget() override { updateLayout(); }
    // Rebuilds plate, title band and text at the client size.
    void updateLayout();
    void refreshView() override {}
    void SetValue(double /*value*/) override {}
    void registerSymbols() override;
    void unregisterSymbols() override;
    // At most every 50 ms; values from a worker thread are taken on the GUI thread.
    void refresh(DoubleHash* values) override;
    void createWidgetMenu(wxMenu* menu) override;
    wxRegion GetShape() override;
    wxRegion GetBorderRegion() override { return wxRegion(); }

    void setDefaultProperties();
    // Reads "gaugetext" into pieces, expressions and symbol names; a fault or a count
    // mismatch is shown in a message box.
    void parseGaugeText();

    wxVariantHash& getProperties() { return m_properties; }
    const CustomValueTextFormat& getFormat() const { return m_format; }
    const wxArrayString& getSymbolList() const { return m_symbolList; }
    const wxString& getDisplayedText() const { return m_displayedText; }
    const std::set<wxString>& getRequestedNames() const { return m_requested; }
    const wxBitmap* getPlateBitmap() const { return m_plateBitmap; }
    const wxBitmap* getTitleBitmap() const { return m_titleBitmap; }
    const wxBitmap* getValueBitmap() const { return m_valueBitmap; }
    double getBorderWidth() const { return m_borderWidth; }
    int getMenuId() const { return m_menuId; }
    unsigned getComposeCount() const { return m_composeCount; }
    wxColour getThemeTextColour() const;

    void OnPaint(wxPaintEvent& event);
    void OnGeneralEvent(GeneralEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnChangeSettings(wxCommandEvent& event);

private:
    const WidgetThemeTable& theme() const;
    void createPlateBitmap(int width, int height);
    void createTitleBitmap(int width, int height);
    void createValueBitmap(int width, int height);
    void takePendingValues();

    int m_menuId = -1;
    wxBitmap* m_plateBitmap = nullptr;
    wxBitmap* m_titleBitmap = nullptr;
    wxBitmap* m_valueBitmap = nullptr;
    // Lives as long as the gauge, so its font is loaded once.
    std::unique_ptr<wxAgg2> m_valueContext;
    double m_borderWidth = 1.0;
    wxVariantHash m_properties;
    CustomValueTextFormat m_format;
    wxArrayString m_symbolList;
    wxString m_displayedText;
    wxStopWatch m_stopWatch;
    // What is requested at the live-data manager now.
    std::set<wxString> m_requested;
    unsigned m_composeCount = 0;

    // A worker leaves its newest values here; one hand-over at a time goes to the GUI thread.
    PendingLiveValues m_pending;

    wxDECLARE_DYNAMIC_CLASS(CustomValueGauge);
    wxDECLARE_EVENT_TABLE();
};
