#pragma once

#include "foundation/common/QuorMatrix.h"
#include "foundation/config/Symbol.h"
#include "ecudata/staticdata/STDataViewerBase.h"

#include <wx/string.h>

// Holds the values of one table or curve symbol in memory so the table mapper can re-sample
// them onto new axes before they are stored. A symbol larger than the 32 by 32 a matrix holds
// is refused: it is never read, re-sampled or stored, so no cut copy reaches the model.
class STMapperViewer : public STDataViewerBase
{
public:
    explicit STMapperViewer(const Symbol& symbol);

    void update() override;
    void requestRead() override;
    void storeValues() override;
    // Sends the stored cells when the ECU is connected.
    void commitValues() override;
    wxString getName() override;

    // Each axis a one-row matrix; scalars and refused symbols are left alone.
    void remap(const QuorMatrix<double>& oldColumns, const QuorMatrix<double>& oldRows,
               const QuorMatrix<double>& newColumns, const QuorMatrix<double>& newRows);

    const QuorMatrix<double>& getValues() const { return m_values; }
    bool isRefused() const { return m_refused; }

private:
    QuorMatrix<double> m_values;
    Symbol m_symbol;
    bool m_isArray;
    bool m_refused = false;
};
