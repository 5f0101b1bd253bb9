/*
 * Creates the table editor for a gauge record and hooks it into its carrier. prepareTable() first
 * checks the record and supplies the managers; the editor is then made and initialised, joined by
 * a button panel if wanted, placed, and entered in the carrier's widgets under its window id.
 */
#include "tuning/tables/TableEditorFactory.h"

#include "foundation/common/Logger.h"
#include "foundation/common/SignatureName.h"
#include "tuning/editors/StaticControlPanel.h"
#include "ecudata/realtime/RTDataMgrBase.h"
#include "ecudata/staticdata/STDataMgrBase.h"
#include "tuning/tables/TableEditor.h"
#include "viewers/widgets/CarrierWidgetPlacer.h"
#include "viewers/widgets/GaugeCarrierBaseDesc.h"
#include "viewers/widgets/GaugeDescManager.h"
#include "viewers/widgets/GaugeGroupManagerIF.h"
#include "viewers/widgets/GaugeProperties.h"

#include <wx/toplevel.h>
#include <wx/variant.h>

wxIMPLEMENT_DYNAMIC_CLASS(TableEditorFactory, WidgetFactoryBase);

namespace
{
// The 3D set is the 2D set less the bit 0x80: 0x0CB7 - 0x80 = 0x0C37.
const int kButtons2D = 0x0CB7;
const int kButtons3D = 0x0C37;
const long kTabTraversal = 0x80000;
// The trace line's number is part of its text, which log readers look for.
const int kTraceLine = 103;

// Read without indexing, so that a record without the key does not gain an empty one.
bool wantsControlPanel(const GaugeProperties& properties)
{
    const auto found = properties.properties.find("hasControlPanel");
    bool wanted = false;
    // A key that is absent, null or not convertible to bool means no panel.
    return found != properties.properties.end() && !found->second.IsNull() && found->second.Convert(&wanted) && wanted;
}
} // namespace

QuorControlBase* TableEditorFactory::CreateWidget(GaugeProperties& properties, GaugeCarrierBaseDesc* carrier)
{
    Managers managers;
    // On failure nothing has been created yet, so there is nothing to undo.
    if (!prepareTable(properties, carrier, managers))
        return nullptr;
    Logger::logMessage(0, "prop.width=%i", properties.width);

    // Taken before the editor is made, so placing and registration use the values the record has
    // at this point.
    const wxWindowID id = properties.windowId;
    const int width = properties.width;
    const int height = properties.height;

    wxWindow* parent = carrier->m_parentWindow;
    auto* editor = new TableEditor(parent, id, managers.groupManager, managers.descManager, properties);
    editor->init(properties.name, managers.configManager, managers.liveManager, m_description);

    StaticControlPanel* panel = nullptr;
    if (wantsControlPanel(properties))
    {
        // The panel is a sibling of the editor, not its child, and works on it through the
        // pointer. Its buttons depend on is3D(), so it comes after init().
        panel = new StaticControlPanel(parent, editor, managers.configManager,
                                       editor->is3D() ? kButtons3D : kButtons2D, -1, wxDefaultPosition, wxDefaultSize,
                                       kTabTraversal);
        panel->updateButtons();
    }
    if (carrier->m_carrierWindow != nullptr)
        carrier->m_carrierWindow->SetTitle(editor->GetLabel());

    // The panel is null here when the record asks for none.
    CarrierWidgetPlacer::place(*carrier, editor, panel, width, height);

    Logger::logMessage(0, "%s in line:%d id :%d, table: %p", signatureName(__PRETTY_FUNCTION__), kTraceLine,
                       static_cast<int>(id), static_cast<void*>(editor));
    carrier->m_widgets[id] = editor;
    // The group takes the record's id, which is a separate field from the window id used as key
    // above.
    editor->getGroupProperties().id = properties.id;
    return editor;
}
