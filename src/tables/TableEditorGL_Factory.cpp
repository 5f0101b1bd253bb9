/*
 * Builds a table widget on a carrier. prepareTable fetches the managers and assigns the window id,
 * then the widget is created under the carrier's parent window, placed, shown, initialised and
 * entered in the carrier's widget map under that id.
 */
#include "tables/TableEditorGL_Factory.h"

#include "common/Logger.h"
#include "common/SignatureName.h"
#include "tables/QuorOpenGLTable3D.h"
#include "realtime/RTDataMgrBase.h"
#include "staticdata/STDataMgrBase.h"
#include "widgets/CarrierWidgetPlacer.h"
#include "widgets/GaugeCarrierBaseDesc.h"
#include "widgets/GaugeDescManager.h"
#include "widgets/GaugeGroupManagerIF.h"
#include "widgets/GaugeProperties.h"
#include "gauges/QuorOpenGLWidget.h"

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

    // Read after prepareTable, which has just stored a fresh id in the properties; a copy taken
    // earlier would hold the old one.
    const wxWindowID id = properties.windowId;
    const int width = properties.width;
    const int height = properties.height;

    wxWindow* parent = carrier->m_parentWindow;
    auto* widget =
        new QuorOpenGLWidget<QuorOpenGLTable3D>(parent, id, managers.groupManager, managers.descManager, properties);
    // The carrier may have no window of its own; if it has one, its title becomes the widget's
    // label.
    if (carrier->m_carrierWindow != nullptr)
        carrier->m_carrierWindow->SetTitle(widget->GetLabel());

    CarrierWidgetPlacer::place(*carrier, widget, nullptr, width, height);
    // A single-widget carrier shows its widget in every case, others only when m_showOnCreation is
    // set.
    widget->Show(carrier->m_singleWidget || carrier->m_showOnCreation);
    widget->InitGauge();

    Logger::logMessage(0, "%s in line:%d id :%d, table: %p", signatureName(__PRETTY_FUNCTION__), kCreatedLine,
                       static_cast<int>(id), static_cast<void*>(widget));
    carrier->m_widgets[id] = widget;
    return widget;
}
