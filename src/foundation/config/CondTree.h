#pragma once

// One open if block of a firmware description. The reader keeps a chain of them from the
// innermost block outwards and reads a line only when the whole chain lets it through.
class CondTree
{
public:
    virtual ~CondTree() = default;

    void setParent(CondTree* parent) { m_parent = parent; }
    CondTree* getParent() const { return m_parent; }
    void setCondition(bool condition) { m_condition = condition; }
    void setElse(bool inElse) { m_inElse = inElse; }
    // The if part passes on a true condition, the else part on a false one.
    bool isActive() const { return m_inElse ? !m_condition : m_condition; }
    // True when every block from this one outwards is active; true for none.
    static bool isActiveChain(const CondTree* innermost);

private:
    CondTree* m_parent = nullptr;
    bool m_inElse = true;
    bool m_condition = false;
};
