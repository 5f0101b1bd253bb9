#pragma once

#include "shell/toolbars/QuorToolIconBase.h"

#include <map>

class wxBitmapLayer;

// What the labelled state lights share: a normal and a pressed picture for each state, read
// from the light files of the icon folder with the state's label written in, and the shown
// state's picture put up.
class StateLightIconBase : public QuorToolIconBase
{
public:
    ~StateLightIconBase() override;

    int getState() const { return m_state; }
    // Null for a state without pictures.
    wxBitmapLayer* getStateBitmap(int state, bool pressed) const;

protected:
    StateLightIconBase(wxWindow* parent, wxWindowID id, const wxString& bitmapDir, wxPoint position);

    // Reads "<file>.png" and "<file>-down.png" for the state and writes the label into both;
    // a missing file leaves an empty picture and no message.
    void addLight(int state, const wxString& file, const wxString& label);
    // The state the icon starts in.
    void startIn(int state);
    void showState(bool pressed = false);

    int m_state = 0;

private:
    std::map<int, wxBitmapLayer*> m_bitmaps;
    std::map<int, wxBitmapLayer*> m_downBitmaps;
};
