#pragma once

#include "shell/gui/UserDialogFrameFactoryIF.h"

#include <wx/string.h>

#include <memory>

class DialogsLayoutManager;
class InterpolationWidgetDescriptor;
class QuorCurveDialogDesc;
class QuorTableDesc;
class SuperCurveDescriptor;
class SuperTableDescriptor;
class TblMapDesc;
class UserDialogFrame;

// Builds the user-dialog frames for the manager: the kind comes from the descriptor's class,
// the built-in panels from the name their descriptor carries. Owns the layout store that
// every frame it builds keeps its place in.
class UserDialogFrameFactory : public UserDialogFrameFactoryIF
{
public:
    // An empty path means dialogLayout.db in the configuration directory.
    explicit UserDialogFrameFactory(const wxString& layoutPath = wxString());
    ~UserDialogFrameFactory() override;

    UserDialogFrameIF* createDialogFrame(wxObject* descriptor, const UserDialogFrameServices& services) override;
    void openStores() override { getLayoutManager(); }

    // Opened at the first call, not with the factory: null when its database cannot be opened.
    DialogsLayoutManager* getLayoutManager();
    // The frame of the last successful createDialogFrame.
    UserDialogFrame* getCurrentFrame() const { return m_currentFrame; }

private:
    UserDialogFrame* newFrame(const UserDialogFrameServices& services, bool copyParams);
    // The table in the grid, its 3D twin in the 3D view, with the frame's button row.
    UserDialogFrameIF* createTableFrame(const QuorTableDesc& table, const UserDialogFrameServices& services);
    // Both axes and the tables laid out on them, with the mapper's Remap in the button row.
    UserDialogFrameIF* createMapperFrame(const TblMapDesc& mapper, const UserDialogFrameServices& services);
    // The curve's value fields and graph, with the button row of a 2D table.
    UserDialogFrameIF* createCurveFrame(const QuorCurveDialogDesc& curve, const UserDialogFrameServices& services);
    // The panel chooses the table or curve by the conditions, then titles and shows the frame;
    // a frame left with nothing to show is closed and null returned.
    UserDialogFrameIF* createSuperTableFrame(SuperTableDescriptor& superTable, const UserDialogFrameServices& services);
    UserDialogFrameIF* createSuperCurveFrame(SuperCurveDescriptor& superCurve, const UserDialogFrameServices& services);
    // The graph and the four fields; the fields write when they lose the focus, so no button row.
    UserDialogFrameIF* createInterpolationFrame(const InterpolationWidgetDescriptor& widget,
                                                const UserDialogFrameServices& services);
    UserDialogFrameIF* keepIfShown(UserDialogFrame* frame, const wxString& name);

    wxString m_layoutPath;
    bool m_layoutOpened = false;
    // Null when its database could not be opened: the frames then keep no layout.
    std::unique_ptr<DialogsLayoutManager> m_layoutMgr;
    UserDialogFrame* m_currentFrame = nullptr;
};
