/*
 * Builds a bare panel that takes part in a gauge group. The constructor sets a renderer and then
 * runs CreateWidget, which joins the group and creates the window from the position, size and
 * style in the properties record. Group commands are handed on to UserConfigGaugeBase, and both
 * shape queries answer with an empty region. Trace lines accompany creation and the shape queries.
 */
#include "tuning/userdialogs/UserConfigGauge.h"

#include "foundation/common/Logger.h"
#include "foundation/common/SignatureName.h"
#include "tuning/tables/UserConfigGaugeBase.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/widgets/SelectableWidgetRendererAgg.h"

namespace
{
// The trace lines carry these numbers, which log readers look for.
const char* const kCreateSignature =
    "void UserConfigGauge::CreateWidget(wxWindow*, wxWindowID, GaugeGroupManagerIF*, GaugeDescManager*, "
    "GaugeProperties&)";

void traceUserGauge(const char* signature, int line, const wxString& value = wxString())
{
    // The value is joined on after Format has run, so a percent sign in it is not read as a format
    // specifier there.
    Logger::logMessage(0, wxString::Format("%s in line:%d ", signatureName(signature), line) + value);
}

long userGaugeWindowStyle(const GaugeProperties& properties)
{
    // Looked up with find, because indexing would insert an empty entry into the caller's record.
    // An absent, null or unconvertible style gives 0.
    const wxVariantHash::const_iterator found = properties.properties.find(wxS("windowStyle"));
    long style = 0;
    if (found == properties.properties.end() || found->second.IsNull() || !found->second.Convert(&style))
        return 0;
    return style;
}
} // namespace

UserConfigGauge::UserConfigGauge(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                                 GaugeDescManager* descManager, GaugeProperties& properties)
{
    setRenderer(new SelectableWidgetRendererAgg);
    CreateWidget(parent, id, groupManager, descManager, properties);
}

UserConfigGauge::~UserConfigGauge()
{
    // The base destructors run after this body and find the inherited pointer null instead of
    // dangling.
    delete m_renderer;
    m_renderer = nullptr;
}

void UserConfigGauge::CreateWidget(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                                   GaugeDescManager* descManager, GaugeProperties& properties)
{
    traceUserGauge(kCreateSignature, 35);
    m_groupMgr = groupManager;
    m_descMgr = descManager;
    // Group membership is set up before wxPanel::Create, so no native window exists yet at this
    // point.
    GroupMember::init(parent, properties, groupManager, id);
    const long style = userGaugeWindowStyle(properties);
    traceUserGauge(kCreateSignature, 46, wxString::Format("parent: %p", static_cast<void*>(parent)));
    traceUserGauge(kCreateSignature, 47, wxString::Format("id: %d", int(id)));
    traceUserGauge(kCreateSignature, 48, wxString::Format("x: %d, y: %d", properties.x, properties.y));
    traceUserGauge(kCreateSignature, 49, wxString::Format("w: %d, h: %d", properties.width, properties.height));
    // Second step of the two-step creation, as the constructor leaves the wxPanel base
    // default-constructed. A record whose windowStyle holds wxBORDER_NONE yields wxBORDER_NONE |
    // wxWANTS_CHARS here.
    wxPanel::Create(parent, id, wxPoint(properties.x, properties.y), wxSize(properties.width, properties.height),
                    style | wxWANTS_CHARS, wxPanelNameStr);
    Hide();
    traceUserGauge(kCreateSignature, 55);
}

void UserConfigGauge::onGroupCommand(wxVariantHash& command)
{
    UserConfigGaugeBase::applyGroupCommand(*this, this, command);
}

wxRegion UserConfigGauge::GetShape()
{
    traceUserGauge("virtual wxRegion UserConfigGauge::GetShape()", 166);
    return wxRegion();
}

wxRegion UserConfigGauge::GetBorderRegion()
{
    traceUserGauge("virtual wxRegion UserConfigGauge::GetBorderRegion()", 173);
    return wxRegion();
}
