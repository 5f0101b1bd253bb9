#pragma once

#include "foundation/common/QuorMatrix.h"
#include "foundation/config/Symbol.h"
#include "ecudata/staticdata/STDataViewerBase.h"

#include <wx/panel.h>
#include <wx/string.h>

#include <vector>

class wxTextCtrl;

// The table mapper's view of one axis: per element the current value (read-only) and an
// editable new value. A symbol that is not one row shows a notice instead and does nothing.
class STArrayViewerPanel : public wxPanel, public STDataViewerBase
{
public:
    STArrayViewerPanel(wxWindow* parent, const Symbol& symbol, const wxString& title);

    void update() override;
    void requestRead() override;
    // Only the new values the user changed go to the working model.
    void storeValues() override;
    void commitValues() override;
    wxString getName() override;

    // The new axis must be numbers, stay within the current first and last values and not
    // descend. On the first failure the element's new value is reset to its current one, the
    // user is told and false returned.
    bool validateNewValues();
    // One row of one column per element; false, the matrix untouched, for more elements than
    // a matrix holds.
    bool getCurrentValues(QuorMatrix<double>& values) const;
    bool getNewValues(QuorMatrix<double>& values) const;

    const std::vector<wxTextCtrl*>& getCurrentFields() const { return m_currentFields; }
    const std::vector<wxTextCtrl*>& getNewFields() const { return m_newFields; }
    const wxString& getLastError() const { return m_lastError; }

protected:
    // A message box titled "TableMapper Error"; tests see the message here instead.
    virtual void showError(const wxString& message);

private:
    void buildControls();
    static bool fillFrom(const std::vector<wxTextCtrl*>& fields, QuorMatrix<double>& values);

    std::vector<wxTextCtrl*> m_currentFields;
    std::vector<wxTextCtrl*> m_newFields;
    wxString m_title;
    Symbol m_symbol;
    bool m_isOneDimensional;
    // The new-value texts as the last update wrote them.
    std::vector<wxString> m_shownTexts;
    wxString m_lastError;
};
