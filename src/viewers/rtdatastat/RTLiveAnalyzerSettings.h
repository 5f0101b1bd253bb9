#pragma once

#include "foundation/common/Property.h"
#include "foundation/common/Serializable.h"

#include <wx/panel.h>
#include <wx/string.h>

class wxCheckBox;
class wxCommandEvent;
class wxInputStream;
class wxOutputStream;
class wxSpinCtrl;
class wxTextCtrl;

// The live VE analyser's settings page. The settings are not kept apart from the page: each
// one lives in its control and is published as a property over that control, and the page
// reads and writes them as rtla_settings.dat in the configuration folder.
class RTLiveAnalyzerSettings : public wxPanel, public Serializable
{
public:
    enum
    {
        RTLA_ID_SAVE_SETTINGS = 32000,
        RTLA_ID_LOAD_SETTINGS = 32001
    };
    // Bits of the tune-ahead setting.
    enum
    {
        TUNE_AHEAD_UP = 1,
        TUNE_AHEAD_RIGHT = 2,
        TUNE_AHEAD_DIAGONAL = 4
    };

    static const char* const kSettingsFileName;
    static const char* const kTrailerText;

    RTLiveAnalyzerSettings(wxWindow* parent, bool isTps);

    void writeTo(wxSerialize& stream) override;
    void readFrom(wxSerialize& stream) override;

    // True when neither the byte stream nor the typed stream reported an error. A file that
    // ends early gives what it holds; loadNotice() then says what it lacked.
    bool load(wxInputStream& stream);
    // What the user is told of the last load: empty when the file was read whole.
    const wxString& loadNotice() const { return m_loadNotice; }
    bool save(wxOutputStream& stream);

    const wxString& getSettingsFile() const { return m_settingsFile; }

    int getMinRpm() const;
    void setMinRpm(int value);
    int getMaxRpm() const;
    void setMaxRpm(int value);
    int getMinLoad() const;
    void setMinLoad(int value);
    int getMaxLoad() const;
    void setMaxLoad(int value);
    int getRpmTolerance() const;
    void setRpmTolerance(int value);
    int getLoadTolerance() const;
    void setLoadTolerance(int value);
    int getMinData() const;
    void setMinData(int value);
    int getTuneAhead() const;
    void setTuneAhead(int value);
    int getTuningPrecision() const;
    void setTuningPrecision(int value);
    int getMaxChangePos() const;
    void setMaxChangePos(int value);
    int getMaxChangeNeg() const;
    void setMaxChangeNeg(int value);

    using IntProperty = Property<RTLiveAnalyzerSettings, int>;
    IntProperty m_minRpm;
    IntProperty m_maxRpm;
    IntProperty m_minLoad;
    IntProperty m_maxLoad;
    IntProperty m_rpmTolerance;
    IntProperty m_loadTolerance;
    IntProperty m_minData;
    IntProperty m_tuneAhead;
    IntProperty m_tuningPrecision;
    IntProperty m_maxChangePos;
    IntProperty m_maxChangeNeg;

    // -1 for an empty text, else the number its leading sign and digits spell, whatever follows
    // and whatever the locale; 0 when it starts with neither.
    static int textToInt(const wxString& text);

private:
    void createControls();
    void bindProperties();
    void OnButton(wxCommandEvent& event);
    void loadSettingsFile();
    wxString settingName(int index) const;
    void saveSettingsFile();

    static int getTextInt(const wxTextCtrl* text);
    static void setTextInt(wxTextCtrl* text, int value);

    bool m_isTps;
    wxTextCtrl* m_minRpmText = nullptr;
    wxTextCtrl* m_maxRpmText = nullptr;
    wxTextCtrl* m_minLoadText = nullptr;
    wxTextCtrl* m_maxLoadText = nullptr;
    wxTextCtrl* m_minDataText = nullptr;
    wxSpinCtrl* m_rpmToleranceSpin = nullptr;
    wxSpinCtrl* m_loadToleranceSpin = nullptr;
    wxCheckBox* m_tuneUpCheck = nullptr;
    wxCheckBox* m_tuneRightCheck = nullptr;
    wxCheckBox* m_tuneDiagonalCheck = nullptr;
    wxTextCtrl* m_precisionText = nullptr;
    wxTextCtrl* m_maxChangePosText = nullptr;
    wxTextCtrl* m_maxChangeNegText = nullptr;
    wxString m_settingsFile;
    int m_valuesRead = 0;
    wxString m_loadNotice;

    wxDECLARE_EVENT_TABLE();
};
