#pragma once

class MultiGraphNode;
class NodePanel;

// What a node panel asks of the descriptor editor frame that stacks it: a panel for a lane
// just inserted next to it, and forgetting a panel that goes.
class MVG_DescEditorIF
{
public:
    virtual ~MVG_DescEditorIF() = default;

    // kind 4: right after the reference panel, 5: right before it.
    virtual void addNodePanel(MultiGraphNode* node, int kind, NodePanel* reference) = 0;
    virtual void forgetNodePanel(long nodeId, NodePanel* panel) = 0;
};
