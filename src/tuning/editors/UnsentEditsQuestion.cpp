/*
 * Settles changed cells before the ECU's values replace them: the user's button becomes an answer,
 * and the answer is carried out on the data manager cell by cell, by commit or by revert. With no
 * changed cells the question is skipped. Sending without a question uses the same walk over the
 * marks.
 */
#include "tuning/editors/UnsentEditsQuestion.h"

#include "foundation/config/Symbol.h"
#include "formats/description/MTConfigData.h"
#include "ecudata/staticdata/STDataMgrBase.h"

#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>

#include <algorithm>

namespace
{
// The marked cells as the description names them: each symbol with its rows and columns.
template <typename Act>
void forEachMarkedCell(const STDataCellMarks& marks, Act act)
{
    // Marks are kept by symbol name, so without a description none can be resolved and no cell is
    // acted on.
    MTConfigData* description = MTConfigData::getGlobal();
    if (description == nullptr)
        return;
    // A copy: acting on a cell changes the marks.
    const STDataCellMarks cells = marks;
    for (const auto& entry : cells)
    {
        const Symbol* symbol = description->getSymbol(entry.first);
        if (symbol == nullptr)
            continue;
        // At least 1, so that the division below is never by zero. Indexes count row by row: with
        // 8 columns, index 19 is row 2, column 3; with 1 column, index 5 is row 5, column 0.
        const int columns = std::max(1, symbol->m_shape[0]);
        for (const int index : entry.second)
            act(*symbol, index / columns, index % columns);
    }
}
} // namespace

UnsentEditsQuestion::Answer UnsentEditsQuestion::ask(wxWindow* parent, const wxString& what, bool canSend)
{
    const long buttons = canSend ? (wxYES_NO | wxCANCEL) : wxYES_NO;
    // The toolkit's own box: a window closed from outside must be able to end it.
    wxGenericMessageDialog dialog(parent, what + " has changed values that are not on the ECU yet.", title(),
                                  buttons | wxICON_QUESTION);
    if (canSend)
    {
        dialog.SetExtendedMessage("Send writes them to the ECU, Drop puts the ECU's values back, Cancel keeps "
                                  "them as they are.");
        dialog.SetYesNoCancelLabels("Send", "Drop", "Cancel");
        dialog.SetEscapeId(wxID_CANCEL);
    }
    else
    {
        dialog.SetExtendedMessage("The ECU is not connected: Drop puts the values it held back, Cancel keeps them "
                                  "for a later Send.");
        dialog.SetYesNoLabels("Drop", "Cancel");
        // This box has only Yes and No, and No carries the Cancel label, so Escape must map to it.
        dialog.SetEscapeId(wxID_NO);
    }
    const int answer = dialog.ShowModal();
    // Whatever is neither Yes nor No counts as STAY, so an unexpected end of the box changes
    // nothing.
    if (canSend)
        return answer == wxID_YES ? SEND : answer == wxID_NO ? DROP : STAY;
    // Yes is labelled Drop here, so the same id that means SEND above means DROP.
    return answer == wxID_YES ? DROP : STAY;
}

bool UnsentEditsQuestion::settleAll(wxWindow* parent, STDataMgrBase& manager, bool* sent, bool linkUp)
{
    // Set before the first return, so the caller reads a definite value on every path.
    if (sent != nullptr)
        *sent = false;
    if (manager.getChangedCells().empty())
        return true;
    switch (ask(parent, "The configuration", linkUp && manager.isOnline()))
    {
    case SEND:
        if (sent != nullptr)
            *sent = true;
        sendAll(manager);
        break;
    case DROP:
        forEachMarkedCell(manager.getChangedCells(), [&manager](const Symbol& symbol, int row, int column) {
            manager.revertCell(symbol, row, column);
        });
        break;
    case STAY:
        // Leaves before the refresh below, with cells and marks as they were.
        return false;
    }
    // Reached after SEND and DROP alike; after a drop the viewers have to take up the reverted
    // cells.
    manager.refreshViewers();
    return true;
}

void UnsentEditsQuestion::sendAll(STDataMgrBase& manager)
{
    forEachMarkedCell(manager.getChangedCells(), [&manager](const Symbol& symbol, int row, int column) {
        manager.commitCell(symbol, row, column);
    });
}
