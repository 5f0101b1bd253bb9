#pragma once

#include <wx/grid.h>

class QUORDataLogDesc;

// The mixture table in a grid: columns of 500 rpm, rows of 10 pressure units, each filled
// cell green, blue or red by how far the mean lambda lies from the mean target. Built once.
class QUORDataLogMixtureView : public wxGrid
{
public:
    // The description must outlive the view.
    QUORDataLogMixtureView(wxWindow* parent, const QUORDataLogDesc* logDesc);

private:
    const QUORDataLogDesc* m_logDesc;
};
