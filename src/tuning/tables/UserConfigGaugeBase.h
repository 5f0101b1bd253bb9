#pragma once

#include "foundation/common/EditManagerIF.h"
#include "tuning/editors/PassiveGaugeBase.h"
#include "viewers/widgets/FocusParentSinkerBase.h"

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class GaugeDescManager;
class GaugeGroupManagerIF;
class GaugeProperties;
class TitleBarControl;

// An editor of configuration values that sits on a gauge carrier like a gauge: it is a group
// member that can be selected, dragged and moved with the keys while the groups are edited,
// follows the other selected members, and may carry a title bar coloured by the focus of its
// embedded editor control. Its viewer-controller and live-data parts do nothing here; the
// derived editor fills them.
class UserConfigGaugeBase : public PassiveGaugeBase, public FocusParentSinkerBase, public EditManagerIF
{
public:
    // No window, no title bar, no control: for creation by class name.
    UserConfigGaugeBase();
    // The descriptor manager is the derived editor's; the base does not use it.
    UserConfigGaugeBase(wxWindow* parent, wxWindowID id, GaugeGroupManagerIF* groupManager,
                        GaugeDescManager* descManager, GaugeProperties& properties);
    ~UserConfigGaugeBase() override;

    // The embedded editor control, a child window; the selection frame goes around it.
    void setControl(wxWindow* control) { m_control = control; }
    wxWindow* getControl() const { return m_control; }
    // Nothing happens without a title bar; getTitle is empty then.
    void setTitle(const wxString& title);
    wxString getTitle() const;
    TitleBarControl* getTitleBar() const { return m_titleBar; }

    void onGroupCommand(wxVariantHash& command) override;
    // The rectangle of the gauge's current size.
    wxRegion GetShape() override;
    wxRegion GetBorderRegion() override;
    // The control gained (true) or lost the focus: the title bar's caption colours follow.
    void onChildFocus(bool focused) override;
    bool isEditMode() override;
    void extendPopupMenu(wxMenu* /*menu*/) override {}

    // The group-command rules of a user-configuration gauge, the selection frame drawn around
    // the control (the gauge itself when there is none to name).
    static void applyGroupCommand(QuorControlBase& gauge, wxWindow* control, const wxVariantHash& command);

    void OnKeyDown(wxKeyEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnTitleBarSetFocus(wxFocusEvent& event);
    void OnTitleBarKillFocus(wxFocusEvent& event);

    bool isDragPending() const { return m_dragOffset != wxDefaultPosition; }

protected:
    void createPanel(wxWindow* parent, wxWindowID id, const GaugeProperties& properties);
    void sendGroupCommand(const wxString& cmd, const wxPoint* deltaPos);
    void colourTitleBar(bool active);

    TitleBarControl* m_titleBar = nullptr;
    wxWindow* m_control = nullptr;
    // Mouse in screen coordinates minus the gauge's position at the press; none between drags.
    wxPoint m_dragOffset = wxDefaultPosition;

private:
    wxDECLARE_DYNAMIC_CLASS(UserConfigGaugeBase);
    wxDECLARE_EVENT_TABLE();
};
