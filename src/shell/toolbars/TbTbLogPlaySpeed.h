#pragma once

#include "shell/toolbars/FilePlayToolBase.h"

#include <cstdint>

// Steps the replay speed through x1, x2 and x4, one step a click.
class TbTbLogPlaySpeed : public FilePlayToolBase
{
public:
    enum State
    {
        STATE_INACTIVE = 0,
        STATE_X1 = 1,
        STATE_X2 = 2,
        STATE_X4 = 3
    };

    explicit TbTbLogPlaySpeed(int toolId = -1);

    void OnTool(wxCommandEvent& event) override;
    void initTool() override;
    bool SendObject(int code, wxObject* object, const wxString& text) override;

    uint8_t getSpeed() const { return m_speed; }

private:
    uint8_t m_speed = 1;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(TbTbLogPlaySpeed);
};
