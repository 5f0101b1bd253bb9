#pragma once

#include "toolkit/drawing/ThemeAble.h"
#include "viewers/widgets/GroupMember.h"
#include "viewers/widgets/SelectableWidgetBase.h"
#include "viewers/widgets/ShapedWidgetBase.h"

#include <wx/gdicmn.h>
#include <wx/panel.h>

// The panel every dashboard window derives from, with what carriers and the group manager
// address without knowing the class: theme, shape, group membership, selection, and eight
// commands that do nothing unless a derived class has something to do.
class QuorControlBase : public wxPanel,
                        public ThemeAble,
                        public ShapedWidgetBase,
                        public GroupMember,
                        public SelectableWidgetBase
{
public:
    // No native window yet: the derived class creates it and re-initialises the group member
    // with its real owner, record, manager and id.
    QuorControlBase();
    ~QuorControlBase() override;

    virtual void refreshConfig() {}
    virtual void sendConfig() {}
    virtual void burnConfig() {}
    virtual void openDialog() {}
    virtual void focusControl() {}
    virtual void setControlSize(const wxSize& /*size*/) {}
    virtual void unregisterViewer() {}
    virtual void resetPeaks() {}
};
