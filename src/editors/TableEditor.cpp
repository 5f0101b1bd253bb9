/*
 * Creates the panel of a table gauge, joins it to its gauge group and, in a separate init, binds
 * it to a table name and its data managers.
 */
#include "editors/TableEditor.h"

#include "common/Logger.h"
#include "widgets/GaugeProperties.h"
#include "widgets/SignatureName.h"

TableEditor::TableEditor(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                         GaugeDescManager* /*descManager*/, GaugeProperties& properties, bool framed)
    : StaticViewersController(parent),
      m_framed(framed)
{
    wxPanel::Create(parent, id, wxPoint(properties.x, properties.y), wxSize(properties.width, properties.height),
                    (framed ? wxBORDER_SIMPLE : wxBORDER_NONE) | wxTAB_TRAVERSAL);
    // The window has to exist by now, because the group membership is set up on it.
    GroupMember::init(this, properties, groupManager, id);
}

void TableEditor::init(const wxString& tableName, STDataMgrBase* configManager, RTDataMgrBase* liveManager,
                       MTConfigData* description)
{
    m_tableName = tableName;
    setDataMgr(configManager);
    m_liveManager = liveManager;
    m_description = description;
    SetLabel(tableName);
}

bool TableEditor::isTable3D() const
{
    // The space counts: "VE 3D" matches, "VE3D" does not.
    return m_tableName.EndsWith(" 3D");
}

void TableEditor::openDialog()
{
    // The table's dialog comes with the table editors.
    Logger::logMessage(0, "%s in line:%d no dialog yet for table %s", signatureName(__PRETTY_FUNCTION__), __LINE__,
                       m_tableName);
}

void TableEditor::applyTheme(const WidgetThemeTable* theme)
{
    // A null theme keeps the one already in use.
    if (theme != nullptr)
        m_theme = theme;
}
