#pragma once

#include <wx/dialog.h>

class ExpressionPanel;

// The modal window of the filter and expression editor that the live statistics window
// opens. OK and Cancel only close it: the editor's work is in the store already.
class ExpressionEditDialog : public wxDialog
{
public:
    ExpressionEditDialog();

    ExpressionPanel* getPanel() const { return m_panel; }

private:
    ExpressionPanel* m_panel = nullptr;
};
