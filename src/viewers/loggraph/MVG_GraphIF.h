#pragma once

class QUORGaugeDesc;

// What the graph descriptor editors ask of the log graph that shows the edited profile; the
// graph implements it, so the editors above it need not know the graph's class.
class MVG_GraphIF
{
public:
    virtual ~MVG_GraphIF() = default;

    // Drops the live-data requests of the profile's old symbols.
    virtual void resetProfileSymbols() = 0;
    // Takes profile and theme afresh from the store and redraws.
    virtual void resetView() = 0;
    // The graph's gauge-descriptor dialog on the descriptor; null: the graph's own.
    virtual void openDescEditor(QUORGaugeDesc* descriptor) = 0;
};
