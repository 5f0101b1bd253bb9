#pragma once

#include "foundation/common/DoubleHash.h"
#include "foundation/config/Symbol.h"
#include "ecudata/staticdata/STDataViewerBase.h"

// Copies one symbol's current value into a name-to-value map that many of these share. It
// never asks for pages and never writes.
class STDataViewerHash : public STDataViewerBase
{
public:
    // The map belongs to the creator and must outlive the viewer.
    explicit STDataViewerHash(DoubleHash* target);
    ~STDataViewerHash() override;

    void update() override;
    void requestRead() override;
    void storeValues() override;
    void commitValues() override;
    wxString getName() override;

    // Filled in by the creator after construction.
    Symbol m_symbol;

private:
    DoubleHash* m_target;
};
