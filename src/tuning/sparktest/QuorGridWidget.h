#pragma once

#include "foundation/common/DoubleHash.h"
#include "ecudata/realtime/RTDataViewerBase.h"

#include <wx/frame.h>
#include <wx/string.h>

#include <utility>
#include <vector>

class wxGrid;

// A small window listing the live values of the symbols "0" to "39", one row each, the value
// in the first column. The spark tester opens it for the channels its signal source
// publishes; that source may push from a worker thread.
class QuorGridWidget : public wxFrame, public RTDataViewerBase
{
public:
    QuorGridWidget(wxWindow* parent, wxWindowID id);
    // Leaves the manager first, which releases the symbols.
    ~QuorGridWidget() override;

    static constexpr int kRows = 40;

    void SetValue(double /*value*/) {}
    void reserved() override {}
    // On any thread; the cells are written on the GUI thread.
    void refresh(DoubleHash* values) override;
    // Requests the 40 symbols once.
    void registerSymbols() override;
    void unregisterSymbols() override;
    void writeTestCell();
    void setCellNumber(int row, int column, int value);
    void SetValueIdx(int /*index*/) override {}

    wxGrid* getGrid() const { return m_grid; }
    bool isRequested() const { return m_requested; }

private:
    void showValues(const std::vector<std::pair<int, double>>& values);

    wxGrid* m_grid = nullptr;
    bool m_requested = false;
};
