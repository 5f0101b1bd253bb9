/*
 * Creates the OpenGL 3D table view for a gauge record. After prepareTable() accepts the record and
 * supplies the managers, the widget is made, placed in the carrier, shown or hidden, initialised
 * and lastly entered in the carrier's widgets.
 */
#include "tuning/tables/TableEditorGL_Factory.h"

#include "foundation/common/Logger.h"
#include "foundation/common/SignatureName.h"
#include "tuning/tables/QuorOpenGLTable3D.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "ecudata/staticdata/STDataMgrBase.h"
#include "viewers/widgets/CarrierWidgetPlacer.h"
#include "viewers/widgets/GaugeCarrierBaseDesc.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManagerIF.h"
#include "viewers/widgets/GaugeProperties.h"
#include "viewers/gauges/QuorOpenGLWidget.h"

#include <wx/toplevel.h>
#include <wx/variant.h>

wxIMPLEMENT_DYNAMIC_CLASS(TableEditorGL_Factory, WidgetFactoryBase);

namespace
{
// The trace lines' numbers are part of their text, which log readers look for.
const int kEntryLine = 144;
const int kCreatedLine = 206;
} // namespace

QuorControlBase* TableEditorGL_Factory::CreateWidget(GaugeProperties& properties, GaugeCarrierBaseDesc* carrier)
{
    Logger::logMessage(0, "%s in line:%d ", signatureName(__PRETTY_FUNCTION__), kEntryLine);
    Managers managers;
    if (!prepareTable(properties, carrier, managers))
        return nullptr;

    // Copied before the widget is made, so placing and registration use the record's values as
    // they are now.
    const wxWindowID id = properties.windowId;
    const int width = properties.width;
    const int height = properties.height;

    wxWindow* parent = carrier->m_parentWindow;
    auto* widget =
        new QuorOpenGLWidget<QuorOpenGLTable3D>(parent, id, managers.groupManager, managers.descManager, properties);
    // The title comes from the new widget, so this has to follow its creation.
    if (carrier->m_carrierWindow != nullptr)
        carrier->m_carrierWindow->SetTitle(widget->GetLabel());

    // Null stands for the control panel, which this view does not have.
    CarrierWidgetPlacer::place(*carrier, widget, nullptr, width, height);
    // Alone in its carrier the widget is shown at once; otherwise it stays hidden unless the
    // carrier shows widgets on creation.
    widget->Show(carrier->m_singleWidget || carrier->m_showOnCreation);
    widget->InitGauge();

    Logger::logMessage(0, "%s in line:%d id :%d, table: %p", signatureName(__PRETTY_FUNCTION__), kCreatedLine,
                       static_cast<int>(id), static_cast<void*>(widget));
    carrier->m_widgets[id] = widget;
    return widget;
}
