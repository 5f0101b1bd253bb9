/*
 * Picks the frame for a descriptor and builds it. createDialogFrame tests the descriptor's class,
 * then falls back to the text of a StringObject for the built-in dialogs. The builders obtain
 * their frame from newFrame, which records it as the current one and gives it the shared layout
 * manager, opened on first use. Tables, mappers, curves and interpolation widgets need both a
 * description and a data manager and otherwise yield null with a log line. Super tables and super
 * curves show themselves, so their frames are checked afterwards and closed if they stayed hidden.
 */
#include "tuning/userdialogs/UserDialogFrameFactory.h"

#include "foundation/common/Logger.h"
#include "foundation/common/QuorContext.h"
#include "foundation/common/StringObject.h"
#include "foundation/config/FirmwareVersion.h"
#include "tuning/curves/CurveEditor.h"
#include "tuning/curves/InterpolationWidget.h"
#include "tuning/curves/SuperCurveEditor.h"
#include "formats/description/InterpolationWidgetDescriptor.h"
#include "formats/description/MTConfigData.h"
#include "formats/description/QuorCurveDialogDesc.h"
#include "formats/description/QuorTableDesc.h"
#include "formats/description/SuperCurveDescriptor.h"
#include "formats/description/SuperTableDescriptor.h"
#include "formats/description/TblMapDesc.h"
#include "formats/description/UserDialog.h"
#include "tuning/ecusetup/CheckBoxMatrixDesc.h"
#include "tuning/editors/DialogsLayoutManager.h"
#include "tuning/editors/StaticControlPanel.h"
#include "tuning/tables/SuperTable.h"
#include "tuning/tables/TableEditor.h"
#include "tuning/tables/TableMapper.h"
#include "tuning/userdialogs/UserDialogFrame.h"
#include "viewers/widgets/GaugeGroupManagerIF.h"

#include <wx/wxsqlite3.h>

namespace
{
using TableFrameButtons = StaticControlPanel;
// Refresh, Send, Burn, Close, Import, "<", ">"; the 3D view has no Import; with the mapper's
// Remap where the table asks for it.
constexpr int kTable2DButtons =
    TableFrameButtons::BUTTON_REFRESH | TableFrameButtons::BUTTON_SEND | TableFrameButtons::BUTTON_BURN |
    TableFrameButtons::BUTTON_CLOSE | TableFrameButtons::BUTTON_IMPORT | TableFrameButtons::BUTTON_PREVIOUS |
    TableFrameButtons::BUTTON_NEXT;
// Import is worth 128, so 3223 becomes 3095.
constexpr int kTable3DButtons = kTable2DButtons & ~TableFrameButtons::BUTTON_IMPORT;
// The mapper flag adds 32, so 3223 becomes 3255, and Import stays in the row.
constexpr int kTableMapperButtons = kTable2DButtons | TableFrameButtons::BUTTON_MAPPER;
// Refresh, Send, Burn, the mapper's Remap, Close, "<", ">".
constexpr int kMapperDialogButtons = TableFrameButtons::BUTTON_REFRESH | TableFrameButtons::BUTTON_SEND |
                                     TableFrameButtons::BUTTON_BURN | TableFrameButtons::BUTTON_REMAP |
                                     TableFrameButtons::BUTTON_CLOSE | TableFrameButtons::BUTTON_PREVIOUS |
                                     TableFrameButtons::BUTTON_NEXT;
// This is the 3D row plus the Remap flag: 3095 + 8 = 3103. BUTTON_REMAP is thus a different bit
// from BUTTON_MAPPER, which is 32, and the two must not be swapped.
static_assert(kMapperDialogButtons == 3103, "button row of the mapper frame");
// Pins the combined values at compile time, so that a renumbered flag in StaticControlPanel is
// noticed here and not on screen.
static_assert(kTable2DButtons == 3223 && kTable3DButtons == 3095 && kTableMapperButtons == 3255,
              "button rows of the table frames");
}

// Just keeps the path; the store itself is opened by the first getLayoutManager call.
UserDialogFrameFactory::UserDialogFrameFactory(const wxString& layoutPath) : m_layoutPath(layoutPath) {}

DialogsLayoutManager* UserDialogFrameFactory::getLayoutManager()
{
    // Opening and checking the store took about a millisecond of the start, for frames not
    // open yet.
    if (m_layoutOpened)
        return m_layoutMgr.get();
    // Set before the attempt, so a store that fails to open is tried once and not again for each
    // new frame. Later calls then return the null pointer left by the reset below.
    m_layoutOpened = true;
    m_layoutMgr = std::make_unique<DialogsLayoutManager>();
    try
    {
        m_layoutMgr->init(m_layoutPath);
    }
    catch (const wxSQLite3Exception& e)
    {
        Logger::logMessage(0, "%s in line:%d dialog layouts not kept: %s", __PRETTY_FUNCTION__, __LINE__,
                           e.GetMessage());
        // A half-initialised manager must not reach the frames. They get null instead and open
        // without stored layouts; exceptions of other types still pass to the caller.
        m_layoutMgr.reset();
    }
    return m_layoutMgr.get();
}

// Defined here, where DialogsLayoutManager is a complete type, as deleting the owned manager
// requires.
UserDialogFrameFactory::~UserDialogFrameFactory() = default;

// Creates the frame common to all builders, still without content. The parameters are copied
// before returning because the builders that run next pass them on to their content.
UserDialogFrame* UserDialogFrameFactory::newFrame(const UserDialogFrameServices& services, bool copyParams)
{
    // The frame gets a plain pointer to a manager this factory owns, so the factory has to outlive
    // the frames that use it.
    auto* frame = new UserDialogFrame(services.parent, services.validator, services.dialogManager, getLayoutManager());
    if (copyParams)
        frame->m_dialogParams = services.dialogParams;
    // Each new frame replaces the previous entry; earlier frames stay open but are no longer the
    // current one.
    m_currentFrame = frame;
    return frame;
}

UserDialogFrameIF* UserDialogFrameFactory::createTableFrame(const QuorTableDesc& table,
                                                            const UserDialogFrameServices& services)
{
    // Without a description or a configuration image there is nothing to show the table of.
    if (!services.description || !services.dataMgr)
    {
        Logger::logMessage(0, "%s in line:%d no description or configuration for table %s", __PRETTY_FUNCTION__,
                           __LINE__, table.name);
        return nullptr;
    }
    QuorContext* registry = QuorContext::getInstance();
    // Null when there is no registry, when the name is not registered or when the object has
    // another type; the table editor then gets a null group manager.
    auto* groups = registry ? dynamic_cast<GaugeGroupManagerIF*>(registry->getObject("GaugeGroupManager")) : nullptr;
    UserDialogFrame* frame = newFrame(services, false);
    // The editor is not added to the sizer here, unlike the mapper, curve and interpolation panels
    // below.
    TableEditor* editor = TableEditor::createForDialog(frame, table, services.dataMgr, services.rtDataMgr,
                                                       services.description, groups, services.gaugeDescMgr,
                                                       services.dialogManager);
    // The mapper flag is tested first and wins over is3D: a 3D table that uses the mapper gets
    // 3255, Import included, a plain 3D table 3095 and a 2D table 3223.
    frame->addControlPanel(editor, table.useTableMapper ? kTableMapperButtons
                                                        : table.is3D ? kTable3DButtons : kTable2DButtons);
    frame->placeAndShow(table.title);
    return frame;
}

UserDialogFrameIF* UserDialogFrameFactory::createMapperFrame(const TblMapDesc& mapper,
                                                             const UserDialogFrameServices& services)
{
    // Checked before newFrame, so a refused request leaves neither a hidden frame behind nor a
    // changed current frame.
    if (!services.description || !services.dataMgr)
    {
        Logger::logMessage(0, "%s in line:%d no description or configuration for mapper %s", __PRETTY_FUNCTION__,
                           __LINE__, mapper.name);
        return nullptr;
    }
    UserDialogFrame* frame = newFrame(services, false);
    auto* panel = new TableMapper(frame, mapper, services.dataMgr, &services.description->getSymbolMgr());
    // The mapper has no separate title, so its name serves as dialog name and as frame title.
    panel->m_dialogName = mapper.name;
    panel->setDialogManager(services.dialogManager);
    frame->GetSizer()->Add(panel, 1, wxEXPAND);
    frame->addControlPanel(panel, kMapperDialogButtons);
    frame->placeAndShow(mapper.name);
    // Values are filled in once the panel sits in a placed and visible frame.
    panel->updateAll();
    return frame;
}

UserDialogFrameIF* UserDialogFrameFactory::createCurveFrame(const QuorCurveDialogDesc& curve,
                                                            const UserDialogFrameServices& services)
{
    if (!services.description || !services.dataMgr)
    {
        Logger::logMessage(0, "%s in line:%d no description or configuration for curve %s", __PRETTY_FUNCTION__,
                           __LINE__, curve.name);
        return nullptr;
    }
    // The parameters are not copied, as the curve editor takes none.
    UserDialogFrame* frame = newFrame(services, false);
    auto* editor = new CurveEditor(frame, &curve, &services.description->getSymbolMgr());
    // A missing symbol leaves the editor empty; the frame still shows it with its buttons.
    editor->init(services.dataMgr, services.rtDataMgr);
    // The name identifies the dialog, while the frame is placed under the curve's title; the two
    // may differ.
    editor->m_dialogName = curve.name;
    editor->setDialogManager(services.dialogManager);
    frame->GetSizer()->Add(editor, 1, wxEXPAND);
    // Curves share the full 2D table row, Import included.
    frame->addControlPanel(editor, kTable2DButtons);
    frame->placeAndShow(curve.title);
    editor->updateAll();
    return frame;
}

UserDialogFrameIF* UserDialogFrameFactory::keepIfShown(UserDialogFrame* frame, const wxString& name)
{
    // Visibility is the test because the super table and super curve constructors hand back no
    // result; a frame they left hidden had nothing to show.
    if (frame->IsShown())
        return frame;
    // Nothing to show now would leave a hidden frame that no one can reach or close.
    Logger::logMessage(0, "%s in line:%d nothing to show for %s", __PRETTY_FUNCTION__, __LINE__, name);
    // newFrame has already recorded this frame as the current one, so the entry is cleared before
    // the close, or the factory would go on pointing at a closed window.
    m_currentFrame = nullptr;
    // Never shown: no place of it to keep.
    frame->m_layoutMgr = nullptr;
    // Runs after the layout manager has been detached, so that closing can't store a position for
    // a frame that was never on screen.
    frame->closeNow();
    return nullptr;
}

UserDialogFrameIF* UserDialogFrameFactory::createSuperTableFrame(SuperTableDescriptor& superTable,
                                                                 const UserDialogFrameServices& services)
{
    if (!services.description || !services.dataMgr)
    {
        Logger::logMessage(0, "%s in line:%d no description or configuration for super table %s",
                           __PRETTY_FUNCTION__, __LINE__, superTable.name);
        return nullptr;
    }
    QuorContext* registry = QuorContext::getInstance();
    // The same lookup as for a plain table: a missing registry or an object of another type gives
    // null, and the panel is still built.
    auto* groups = registry ? dynamic_cast<GaugeGroupManagerIF*>(registry->getObject("GaugeGroupManager")) : nullptr;
    UserDialogFrame* frame = newFrame(services, false);
    // The panel puts itself, its editor and the button row into the frame and shows it.
    new SuperTable(frame, &superTable, &services.description->m_tableDescs, services.dialogManager,
                   services.dataMgr, services.rtDataMgr, groups, services.gaugeDescMgr, services.description);
    // Must come after the constructor above, which is what shows the frame; tested any earlier,
    // the frame would still be hidden and would be thrown away.
    return keepIfShown(frame, superTable.name);
}

UserDialogFrameIF* UserDialogFrameFactory::createSuperCurveFrame(SuperCurveDescriptor& superCurve,
                                                                 const UserDialogFrameServices& services)
{
    if (!services.description || !services.dataMgr)
    {
        Logger::logMessage(0, "%s in line:%d no description or configuration for super curve %s",
                           __PRETTY_FUNCTION__, __LINE__, superCurve.name);
        return nullptr;
    }
    UserDialogFrame* frame = newFrame(services, false);
    // The pointer is not kept, since the frame passed as parent is the handle to the editor.
    // Neither content nor buttons are added here, and keepIfShown judges the outcome.
    new SuperCurveEditor(frame, &superCurve, &services.description->m_curveDescs, services.dialogManager,
                         services.dataMgr, services.rtDataMgr, &services.description->getSymbolMgr());
    return keepIfShown(frame, superCurve.name);
}

UserDialogFrameIF* UserDialogFrameFactory::createInterpolationFrame(const InterpolationWidgetDescriptor& widget,
                                                                    const UserDialogFrameServices& services)
{
    if (!services.description || !services.dataMgr)
    {
        Logger::logMessage(0, "%s in line:%d no description or configuration for interpolation widget %s",
                           __PRETTY_FUNCTION__, __LINE__, widget.id);
        return nullptr;
    }
    UserDialogFrame* frame = newFrame(services, false);
    auto* panel = new InterpolationWidget(frame, &widget, services.dataMgr, services.rtDataMgr,
                                          &services.description->getSymbolMgr());
    panel->m_dialogName = widget.id;
    panel->setDialogManager(services.dialogManager);
    frame->GetSizer()->Add(panel, 1, wxEXPAND);
    // This frame has no button row, so the controller is set directly instead of through
    // addControlPanel.
    frame->setController(panel);
    frame->placeAndShow(widget.title);
    return frame;
}

// Entry point for any descriptor. A null or unrecognised one gives null without a log line.
UserDialogFrameIF* UserDialogFrameFactory::createDialogFrame(wxObject* descriptor,
                                                             const UserDialogFrameServices& services)
{
    if (!descriptor)
        return nullptr;
    // May be null. User dialogs and the built-in dialogs receive it as it is, whereas the table,
    // mapper, curve and interpolation builders test the description themselves and return null
    // without one.
    SymbolMgr* symbols = services.description ? &services.description->getSymbolMgr() : nullptr;

    // wxDynamicCast also matches derived classes, so if one descriptor class ever derives from
    // another, the derived one must be tested first in this chain.
    if (auto* dialog = wxDynamicCast(descriptor, UserDialog))
    {
        // Copying is needed here because buildUserDialog passes m_dialogParams to the template.
        UserDialogFrame* frame = newFrame(services, true);
        frame->buildUserDialog(dialog, symbols, services.dataMgr);
        return frame;
    }
    if (auto* table = wxDynamicCast(descriptor, QuorTableDesc))
        return createTableFrame(*table, services);
    if (auto* mapper = wxDynamicCast(descriptor, TblMapDesc))
        return createMapperFrame(*mapper, services);
    if (auto* curve = wxDynamicCast(descriptor, QuorCurveDialogDesc))
        return createCurveFrame(*curve, services);
    if (auto* superTable = wxDynamicCast(descriptor, SuperTableDescriptor))
        return createSuperTableFrame(*superTable, services);
    if (auto* superCurve = wxDynamicCast(descriptor, SuperCurveDescriptor))
        return createSuperCurveFrame(*superCurve, services);
    if (auto* widget = wxDynamicCast(descriptor, InterpolationWidgetDescriptor))
        return createInterpolationFrame(*widget, services);

    // Built-in dialogs have no descriptor class of their own and are chosen by the text the object
    // carries.
    auto* named = dynamic_cast<StringObject*>(descriptor);
    if (!named)
        return nullptr;
    const wxString& name = named->getText();
    // The names are compared exactly, upper and lower case included, so "InjOutVisual" would fall
    // through to the null at the end.
    if (name == "injOutVisual")
    {
        UserDialogFrame* frame = newFrame(services, true);
        // The viewer reads the descriptor for as long as it lives, so the frame keeps it.
        frame->m_ownedMatrixDesc.reset(CheckBoxMatrixDesc::createInjOutVisual());
        // The descriptor has to be in m_ownedMatrixDesc before this call, which dereferences it
        // and gives it to the viewer.
        frame->buildInjectorOutputsDialog(frame->m_ownedMatrixDesc.get(), symbols, services.dataMgr,
                                          services.commandTarget);
        return frame;
    }
    if (name == "outputChannels")
    {
        // The output channel panel is given the address of the frame's parameter list, hence the
        // copy.
        UserDialogFrame* frame = newFrame(services, true);
        frame->buildOutputChannelsDialog("Output Channels", services.dataMgr, services.commandTarget, symbols);
        return frame;
    }
    if (name == "ignitionOutputsVisual")
    {
        UserDialogFrame* frame = newFrame(services, true);
        frame->buildIgnitionOutputsDialog("h[2] table - Ignition outputs", services.dataMgr, symbols,
                                          services.commandTarget);
        return frame;
    }
    if (name == "orbelMainDisplay")
    {
        // Neither this builder nor the display demo uses the parameters, so both frames leave the
        // list empty.
        UserDialogFrame* frame = newFrame(services, false);
        const FirmwareVersion version(services.firmwareVersion);
        // The same symbol manager serves as both symbolIndex and symbols, and the demo dialog
        // below does likewise. The version object is a local, so its three numbers are passed by
        // value.
        frame->buildOrbelMainDisplayDialog("Orbel Main Display Settings", services.dataMgr, services.rtDataMgr,
                                           symbols, symbols, version.m_major, version.m_minor, version.m_build,
                                           services.commandTarget);
        return frame;
    }
    if (name == "triggerSettingsVisual")
    {
        UserDialogFrame* frame = newFrame(services, true);
        frame->buildTriggerSettingsDialog("Trigger Settings Visual", services.dataMgr, symbols);
        return frame;
    }
    if (name == "ledDisplayDemo")
    {
        UserDialogFrame* frame = newFrame(services, false);
        frame->buildLedDisplayDemoDialog("Orbel Display Demo Settings", services.dataMgr, symbols, symbols);
        return frame;
    }
    // Reached by a StringObject whose text matches none of the names above; no frame has been
    // created by then.
    return nullptr;
}
