// Arbitrary bytes as the program settings file, read by the two window-side readers of it:
// a dashboard widget's own settings under its gauge type's group
// (QuorWidgetBase::loadProperties, for a widget kept in no descriptor store) and a frame's
// stored position and size under "/autosavedlayout/" (ConfigMgrFrameLayout::loadLayout).
// No window is made: the widget is never created on screen and the layout is loaded for no
// frame, so the run needs no display. Every gauge type group and every stored layout of the
// file is read. A setting read for a key with a typed default keeps that type, the current
// group comes back, and a loaded layout kept inside an area stays inside it.
#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigBase.h"
#include "foundation/config/ConfigFile.h"
#include "foundation/config/MainGuiConfig.h"
#include "tools/gaugedesign/ConfigMgrFrameLayout.h"
#include "foundation/geometry/wxRealRect.h"
#include "viewers/widgets/QuorWidgetBase.h"

#include "FuzzSupport.h"

#include <wx/region.h>
#include <wx/utils.h>
#include <wx/variant.h>

#include <cstddef>
#include <cstdint>

namespace
{
// The least a widget needs to read its settings; it never gets a native window.
class SettingsWidget : public QuorWidgetBase
{
public:
    void setGaugeTypeName(const wxString& name) { m_gaugeTypeName = name; }
    void SetValue(double value) override { m_value = value; }
    void updateWidget() override {}
    void refreshView() override {}
    wxRegion GetShape() override { return wxRegion(); }
    wxRegion GetBorderRegion() override { return wxRegion(); }
};

wxVariantHash typedDefaults()
{
    wxVariantHash values;
    values["ShowLines"] = false;
    values["HistoryLengthBase"] = 100L;
    values["MakerValue"] = 0.0;
    values["title"] = wxString("none");
    return values;
}

void loadWidgetSettings(SettingsWidget& widget, ConfigFile& file, const wxString& typeName)
{
    widget.setGaugeTypeName(typeName);
    const wxString before = file.getPath();
    wxVariantHash values = typedDefaults();
    fuzzCheck(widget.loadProperties(values) == 0);
    fuzzCheck(file.getPath() == before);
    const wxVariantHash defaults = typedDefaults();
    for (const auto& entry : defaults)
    {
        const auto found = values.find(entry.first);
        fuzzCheck(found != values.end() && found->second.GetType() == entry.second.GetType());
    }
}

void loadLayout(ConfigFile& file, const wxString& name)
{
    const wxRect area(0, 0, 1920, 1080);
    ConfigMgrFrameLayout layout(&file, name);
    MainGuiConfig config;
    layout.load(&config);
    ConfigMgrFrameLayout::clampToArea(config, area);
    fuzzCheck(config.x == 50 || (config.x > 0 && config.x < 1919));
    fuzzCheck(config.y == 50 || (config.y > 0 && config.y < 1079));
    fuzzCheck(config.width <= 1920 && config.height <= 1080);
    layout.loadLayout(nullptr, name, area);
    // No display size is installed here: the whole display is then an empty one.
    layout.loadLayout(nullptr, name, wxDefaultRect);
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    wxSetAssertHandler(abortOnWxAssert);
    wxUnsetEnv("QUORDIR_RW");
    DirHelper::init(fuzzTempPath("tree"));
    ConfigBase::registerConfigFiles();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const wxString path = getConfigFilePath(0);
    // Made once and kept for the whole run: it never had a window to destroy.
    static SettingsWidget* widget = new SettingsWidget;
    fuzzCheck(!path.empty());
    if (!writeFuzzInput(path, data, size))
        return 0;
    ConfigFile* file = getConfigFile(0);
    fuzzCheck(file != nullptr);
    file->open();

    const wxArrayString types = file->getGroupNames("/");
    for (size_t i = 0; i < types.size() && i < 16; ++i)
        loadWidgetSettings(*widget, *file, types[i]);
    loadWidgetSettings(*widget, *file, "Graph");

    const wxArrayString layouts = file->getGroupNames("/autosavedlayout");
    for (size_t i = 0; i < layouts.size() && i < 16; ++i)
        loadLayout(*file, layouts[i]);
    loadLayout(*file, "ConfigEditFrame");
    // A frame without a class name reads the group itself.
    ConfigMgrFrameLayout(file, wxString()).loadLayout(nullptr, wxRect(0, 0, 800, 600));
    return 0;
}
