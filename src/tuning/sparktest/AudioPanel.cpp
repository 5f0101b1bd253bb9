/*
 * Builds a two-page window for playing a trigger signal and turns its controls into calls on one
 * AudioController. The constructor makes the controls, gives the sliders their values, then opens
 * the stream and builds the signal from those values. rebuildSignal() hands over the full set of
 * signal values when the type changes or Play is pressed, while the slider handlers pass on single
 * changes. The device lists work by position: each has a vector of device indices that must stay
 * parallel to its items. Signals from a log file or a pulse train come through helper objects that
 * are created on first use and deleted before the controller.
 */
#include "tuning/sparktest/AudioPanel.h"

#include "toolkit/bitmapcanvas/ScreenFit.h"
#include "foundation/common/FileDialogPath.h"
#include "foundation/common/Logger.h"
#include "foundation/platform/AudioDeviceInfo.h"
#include "foundation/platform/AudioStream.h"
#include "ecudata/realtime/RTDataMgrFacade.h"
#include "ecudata/realtime/SignalGen.h"
#include "tuning/sparktest/AudioController.h"
#include "tuning/sparktest/Main_Pulse_train.h"
#include "tuning/sparktest/RpmFromFile.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <exception>

namespace
{
// These are suggestions only: the combo box is editable, and any other code that isTriggerCode()
// accepts can be typed in. The first entry is the one selected at the start.
const char* const kTriggerTypes[] = {"c001", "c004", "c008", "c010", "c024", "c270", "m031", "m111", "m171",
                                     "m351", "m582", "m631", "f000", "e324", "s060", "s362", "l008", "g582"};

// A letter and three digits; the generator's "sine" test is not offered here.
bool isTriggerCode(const wxString& text)
{
    // The length is counted in UTF-8 bytes: "m582" has 4 and goes on to the code test, "m58" has 3
    // and fails. The buffer is kept in a local because data() points into it.
    const wxScopedCharBuffer bytes = text.ToUTF8();
    return bytes.length() == 4 && SignalGen::isTypeCode(bytes.data()) && text != "sine";
}
}

// Choosing a type and pressing Enter after typing one share a handler; typed text without Enter is
// read at the next Play. The scroll entries also fire while a slider is being dragged, so the
// signal follows the thumb. Both mute buttons share one handler, which tells them apart by id.
wxBEGIN_EVENT_TABLE(AudioPanel, wxPanel)
    EVT_COMBOBOX(AudioPanel::ID_TRIGGER_TYPE, AudioPanel::OnTriggerTypeSelected)
    EVT_TEXT_ENTER(AudioPanel::ID_TRIGGER_TYPE, AudioPanel::OnTriggerTypeSelected)
    EVT_COMBOBOX(AudioPanel::ID_OUTPUT_DEVICE, AudioPanel::OnAudioOutputSelected)
    EVT_COMBOBOX(AudioPanel::ID_INPUT_DEVICE, AudioPanel::OnAudioInputSelected)
    EVT_COMBOBOX(AudioPanel::ID_SAMPLE_RATE, AudioPanel::OnSampleRateSelected)
    EVT_COMMAND_SCROLL(AudioPanel::ID_RPM_SLIDER, AudioPanel::OnRpmScroll)
    EVT_COMMAND_SCROLL(AudioPanel::ID_VOLUME_SLIDER, AudioPanel::OnVolumeScroll)
    EVT_COMMAND_SCROLL(AudioPanel::ID_RPM_MAX_CLIMB_SLIDER, AudioPanel::OnRpmMaxClimbScroll)
    EVT_COMMAND_SCROLL(AudioPanel::ID_SEC_TRIGGER_POS_SLIDER, AudioPanel::OnSecTriggerPosScroll)
    EVT_COMMAND_SCROLL(AudioPanel::ID_FLUCTUATING_SLIDER, AudioPanel::OnFluctuatingScroll)
    EVT_BUTTON(AudioPanel::ID_PLAY_BUTTON, AudioPanel::OnPlayButton)
    EVT_BUTTON(AudioPanel::ID_STOP_BUTTON, AudioPanel::OnStopButton)
    EVT_BUTTON(AudioPanel::ID_FILE_PLAY_BUTTON, AudioPanel::OnFilePlayButton)
    EVT_BUTTON(AudioPanel::ID_PULSE_TRAIN_BUTTON, AudioPanel::OnPulseTrainButton)
    EVT_TOGGLEBUTTON(AudioPanel::ID_MUTE_PRIMARY, AudioPanel::OnMuteToggle)
    EVT_TOGGLEBUTTON(AudioPanel::ID_MUTE_SECONDARY, AudioPanel::OnMuteToggle)
wxEND_EVENT_TABLE()

AudioPanel::AudioPanel(wxWindow* parent, AudioBackend* backend)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER),
      m_rpmFromFile(nullptr),
      m_audioController(new AudioController(backend)),
      m_notebook(nullptr),
      m_triggerTypeCombo(nullptr),
      m_inputDeviceCombo(nullptr),
      m_outputDeviceCombo(nullptr),
      m_mutePrimaryButton(nullptr),
      m_muteSecondaryButton(nullptr),
      m_volumeSlider(nullptr),
      m_rpmSlider(nullptr),
      m_rpmMaxClimbSlider(nullptr),
      m_secTriggerPosSlider(nullptr),
      m_fluctuatingSlider(nullptr),
      m_sampleRateCombo(nullptr),
      m_pulseTrain(nullptr),
      m_typeHint(nullptr)
{
    // The two page builders fill in the control pointers that the rest of the constructor uses, so
    // they must run before the sliders are set.
    m_notebook = new wxNotebook(this, wxID_ANY);
    createSignalgenPanel();
    createAuidoIOPanel(m_audioController->getBackend());

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_notebook, 1, wxEXPAND, 0);
    SetSizer(sizer);

    // SetValue() sends no scroll event, so these values do not reach the generator from here;
    // rebuildSignal() below passes them on and has to come later. The volume of 1000 becomes full
    // amplitude, and the fluctuation slider stays at the 0 it was created with.
    m_rpmSlider->SetValue(1000);
    m_volumeSlider->SetValue(1000);
    m_rpmMaxClimbSlider->SetValue(1);
    m_secTriggerPosSlider->SetValue(345);

    // Opens the stream on the stored devices without playing. A failure is not shown at this
    // point, because start() tries again when Play is pressed and reports the reason then.
    m_audioController->initStream();
    rebuildSignal();
    // Creates the data manager that OnFilePlayButton() registers its player with, and the input
    // that onPulseTrainPacket() feeds.
    m_audioController->initDataInput();
}

AudioPanel::~AudioPanel()
{
    Logger::logMessage(0, "DTOR AudioPanel: START ");
    // Playback ends first, while all the objects around it still exist.
    m_audioController->stop();
    // The player leaves the controller's manager before the manager goes.
    delete m_rpmFromFile;
    // This object was given the panel, whose onPulseTrainPacket() uses the controller, so it goes
    // before the controller. Both helpers may still be null here, and deleting a null pointer does
    // nothing.
    delete m_pulseTrain;
    delete m_audioController;
}

void AudioPanel::createSignalgenPanel()
{
    auto* page = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    auto* pageSizer = new wxBoxSizer(wxVERTICAL);

    auto* typeBox = new wxStaticBoxSizer(wxHORIZONTAL, page, _("&Signalgen parameters"));
    wxWindow* typeParent = typeBox->GetStaticBox();
    typeBox->Add(new wxStaticText(typeParent, wxID_ANY, _("Trigger type")), 0, wxALL, 5);
    wxArrayString codes;
    for (const char* code : kTriggerTypes)
        codes.Add(code);
    // wxTE_PROCESS_ENTER is what makes the box send the Enter event that the event table listens
    // for.
    m_triggerTypeCombo = new wxComboBox(typeParent, ID_TRIGGER_TYPE, "c004", wxDefaultPosition, wxDefaultSize, codes,
                                        wxTE_PROCESS_ENTER);
    // Replaces the text given at creation with the first list entry, c001, which the constructor's
    // rebuildSignal() then reads as the starting type.
    m_triggerTypeCombo->SetSelection(0);
    typeBox->Add(m_triggerTypeCombo, 0, wxALL, 5);
    m_typeHint = new wxStaticText(typeParent, wxID_ANY, wxEmptyString);
    typeBox->Add(m_typeHint, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    pageSizer->Add(typeBox, 0, wxEXPAND | wxALL, 5);

    // One row describes one slider. The pointer to the member lets the loop below store the new
    // control where the handlers look for it.
    struct SliderRow
    {
        wxSlider** slider;
        int id;
        const char* label;
        int orientation;
        int maximum;
        bool ticks;
    };
    // The maxima fit the casts and scales further on: 12000 rpm fits an int16_t, 100 percent fits
    // a uint8_t, and a volume of 1000 is the controller's full scale.
    const SliderRow rows[] = {
        {&m_rpmSlider, ID_RPM_SLIDER, "&RPM", wxVERTICAL, 12000, true},
        {&m_volumeSlider, ID_VOLUME_SLIDER, "&Volume", wxHORIZONTAL, 1000, true},
        {&m_rpmMaxClimbSlider, ID_RPM_MAX_CLIMB_SLIDER, "Rpm &Max Climb", wxHORIZONTAL, 10000, true},
        {&m_secTriggerPosSlider, ID_SEC_TRIGGER_POS_SLIDER, "Sec. trigger Pos", wxHORIZONTAL, 360, true},
        {&m_fluctuatingSlider, ID_FLUCTUATING_SLIDER, "Fluctuating (in %)", wxHORIZONTAL, 100, false},
    };
    for (const SliderRow& row : rows)
    {
        // The labels in the table are plain strings, so they are translated here at run time and
        // not with the _() macro.
        auto* box = new wxStaticBoxSizer(row.orientation, page, wxGetTranslation(row.label));
        auto* slider = new wxSlider(box->GetStaticBox(), row.id, 0, 0, row.maximum, wxDefaultPosition, wxDefaultSize,
                                    wxSL_HORIZONTAL | wxSL_LABELS);
        if (row.ticks)
            slider->SetTickFreq(40);
        // In a horizontal box the proportion of 1 already stretches the slider across the width.
        // In a vertical box the proportion acts on the height, so wxEXPAND is needed for the
        // width.
        box->Add(slider, 1, row.orientation == wxVERTICAL ? wxEXPAND : 0, 0);
        pageSizer->Add(box, 0, wxEXPAND | wxALL, 5);
        *row.slider = slider;
    }

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(page, ID_PLAY_BUTTON, _("&Play")), 0, wxALL, 5);
    auto* stop = new wxButton(page, ID_STOP_BUTTON, _("&Stop"));
    buttons->Add(stop, 0, wxALL, 5);
    m_mutePrimaryButton = new wxToggleButton(page, ID_MUTE_PRIMARY, _("Mute primary signal"));
    buttons->Add(m_mutePrimaryButton, 0, wxALL, 5);
    m_muteSecondaryButton = new wxToggleButton(page, ID_MUTE_SECONDARY, _("Mute secondary signal"));
    buttons->Add(m_muteSecondaryButton, 0, wxALL, 5);
    buttons->Add(new wxButton(page, ID_FILE_PLAY_BUTTON, _("Play from .csv &file")), 0, wxALL, 5);
    buttons->Add(new wxButton(page, ID_PULSE_TRAIN_BUTTON, _("From pulse &train")), 0, wxALL, 5);
    pageSizer->Add(buttons, 0, wxEXPAND, 0);
    // Stays empty until a Play fails, when OnPlayButton() puts the reason here.
    m_playError = new wxStaticText(page, wxID_ANY, wxEmptyString);
    m_playError->SetForegroundColour(*wxRED);
    pageSizer->Add(m_playError, 0, wxEXPAND | wxALL, 5);

    page->SetSizer(pageSizer);
    m_notebook->AddPage(page, _("Live Playback"));
    // Nothing is playing yet, so the buttons begin in the state that setPlaying(false) gives.
    stop->Disable();
}

// Lists the devices that the backend reports and preselects the ones in use. The page joins the
// notebook at the very end, so a failure while listing can destroy it before it is ever shown.
void AudioPanel::createAuidoIOPanel(AudioBackend* backend)
{
    auto* page = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
    // Created without wxCB_SORT, as is the input list: item n must remain the device at position n
    // of the id vector.
    m_outputDeviceCombo = new wxComboBox(page, ID_OUTPUT_DEVICE, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                         nullptr, wxCB_READONLY, wxDefaultValidator, "comboBox");
    m_inputDeviceCombo = new wxComboBox(page, ID_INPUT_DEVICE, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                        nullptr, wxCB_READONLY);
    // The list is sorted as text. For 44100, 48000 and 96000 that is also the controller's order,
    // so the index used below fits. A rate such as 192000 would sort to the front and break the
    // match.
    m_sampleRateCombo = new wxComboBox(page, ID_SAMPLE_RATE, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                       m_audioController->getSampleRateNames(), wxCB_READONLY | wxCB_SORT);
    m_sampleRateCombo->SetSelection(m_audioController->getSampleRateIndex());

    // Position 0 stands when no listed device matches, so the first item is then shown. The stored
    // setting is not changed by this.
    int outputPick = 0;
    int inputPick = 0;
    try
    {
        // The controller's scope keeps the library initialised meanwhile.
        const std::vector<AudioDeviceInfo> devices = backend->devices();
        const int storedOutput = m_audioController->getSelectedOutputDevice();
        const int storedInput = m_audioController->getSelectedInputDevice();
        for (const AudioDeviceInfo& device : devices)
        {
            const int i = device.index;
            wxString text = wxString::FromAscii(device.name.c_str()) + " id : " + wxString::Format("%d", i);
            Logger::logMessage(0, "AudioPanel::createAuidoIOPanel(): devices: " + text);
            // The value -1 means that this device is not in that list. A full-duplex device is
            // added to both lists and gets a position in each.
            int outputItem = -1;
            int inputItem = -1;
            if (device.isFullDuplex())
            {
                text += " (fullduplex)";
                outputItem = m_outputDeviceCombo->Append(text);
                // Stored right after the matching Append() to keep the vector parallel. With
                // device 0 input-only, 1 output-only and 2 full-duplex, the output items 0 and 1
                // stand for the ids 1 and 2.
                m_outputDeviceIds.push_back(i);
                inputItem = m_inputDeviceCombo->Append(text);
                m_inputDeviceIds.push_back(i);
            }
            else if (device.isInputOnly())
            {
                inputItem = m_inputDeviceCombo->Append(text);
                m_inputDeviceIds.push_back(i);
            }
            else if (device.isOutputOnly())
            {
                outputItem = m_outputDeviceCombo->Append(text);
                m_outputDeviceIds.push_back(i);
            }
            // The system's default is picked only when -1 is stored; a stored index is matched
            // against the device's own index below.
            if (outputItem >= 0 && storedOutput == -1 && device.defaultOutput)
                outputPick = outputItem;
            if (i == storedOutput)
            {
                Logger::logMessage(0, "AudioPanel::createAuidoIOPanel(): m_selectedOutputDevice found =%i", i);
                // The stored index can belong to a device that offers no output and so has no item
                // to select.
                if (outputItem >= 0)
                    outputPick = outputItem;
            }
            if (inputItem >= 0 && storedInput == -1 && device.defaultInput)
                inputPick = inputItem;
            if (i == storedInput)
            {
                Logger::logMessage(0, "AudioPanel::createAuidoIOPanel(): m_selectedInputDevice found =%i", i);
                if (inputItem >= 0)
                    inputPick = inputItem;
            }
        }
    }
    catch (const std::exception& failure)
    {
        Logger::logMessage(0, "AudioPanel::createAuidoIOPanel: " + wxString(failure.what()));
        // Without the list the page is not shown; the stored devices stay in use.
        page->Destroy();
        // Destroying the page deletes the combo boxes, which are its children, so the pointers are
        // cleared along with the ids. Their handlers can no longer be reached, as the events came
        // from those boxes.
        m_outputDeviceCombo = nullptr;
        m_inputDeviceCombo = nullptr;
        m_sampleRateCombo = nullptr;
        m_outputDeviceIds.clear();
        m_inputDeviceIds.clear();
        return;
    }
    // An empty list has no item 0 to select, hence the test before each SetSelection().
    if (!m_outputDeviceIds.empty())
        m_outputDeviceCombo->SetSelection(outputPick);
    if (!m_inputDeviceIds.empty())
        m_inputDeviceCombo->SetSelection(inputPick);

    auto* pageSizer = new wxBoxSizer(wxVERTICAL);
    auto* playback = new wxStaticBoxSizer(wxHORIZONTAL, page, _("&Playback"));
    playback->Add(new wxStaticText(page, wxID_ANY, _("Device :")), 0, wxALL, 5);
    playback->Add(m_outputDeviceCombo, 1, wxALL, 5);
    Logger::logMessage(0, "AudioPanel::createAuidoIOPanel(): selectedOutputDeviceComboIdx=%i", outputPick);
    pageSizer->Add(playback, 0, wxEXPAND | wxALL, 5);

    auto* recording = new wxStaticBoxSizer(wxVERTICAL, page, _("&Recording"));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(page, wxID_ANY, _("Device :")), 0, wxALL, 5);
    row->Add(m_inputDeviceCombo, 1, wxALL, 5);
    recording->Add(row, 0, wxEXPAND, 0);
    pageSizer->Add(recording, 0, wxEXPAND | wxALL, 5);

    auto* rate = new wxStaticBoxSizer(wxVERTICAL, page, _("&Sample rate"));
    rate->Add(m_sampleRateCombo, 0, wxALL, 5);
    pageSizer->Add(rate, 0, wxEXPAND | wxALL, 5);

    page->SetSizer(pageSizer);
    // Adding the page last means that the notebook never holds one whose device list failed.
    m_notebook->AddPage(page, _("Audio I/O"));
}

// Reads the type and all the signal sliders and hands them to the controller. It returns false for
// a refused type, before the controller has been touched, so the earlier signal stays in force.
bool AudioPanel::rebuildSignal()
{
    // Takes the text and not the selected item, because a code may have been typed that is not in
    // the list.
    const wxString code = m_triggerTypeCombo->GetValue();
    if (!isTriggerCode(code))
    {
        m_typeHint->SetLabel(_("Not a trigger type: a letter and three digits, such as m582"));
        Logger::logMessage(0, "AudioPanel: refused trigger type " + code);
        return false;
    }
    // Clears the hint of an earlier refusal once a valid code is present.
    m_typeHint->SetLabel(wxEmptyString);
    // Passes the controller's own rate back to it, so a rebuild does not alter the sample rate.
    m_audioController->initSignalgen(code, m_rpmSlider->GetValue(), m_volumeSlider->GetValue(),
                                     m_audioController->getSampleRate());
    // The rebuild resets the climb limit; the slider's value is the one in force.
    m_audioController->setRpmMaxClimb(m_rpmMaxClimbSlider->GetValue());
    // The position and the fluctuation are not parameters of initSignalgen(), so they are passed
    // on separately after it.
    m_audioController->setSecTriggerPos(m_secTriggerPosSlider->GetValue());
    m_audioController->setFluctuation(static_cast<uint8_t>(m_fluctuatingSlider->GetValue()));
    return true;
}

// Keeps one of the two buttons enabled at a time. They are found by id because the panel has no
// members for them, and a button that is not found is skipped.
void AudioPanel::setPlaying(bool playing)
{
    if (wxWindow* play = FindWindowById(ID_PLAY_BUTTON, this))
        play->Enable(!playing);
    if (wxWindow* stop = FindWindowById(ID_STOP_BUTTON, this))
        stop->Enable(playing);
}

void AudioPanel::OnTriggerTypeSelected(wxCommandEvent&)
{
    // The result is not needed here: a refusal has already shown its hint, and playback carries on
    // with the earlier type.
    rebuildSignal();
}

void AudioPanel::OnPlayButton(wxCommandEvent&)
{
    // A refused type ends the attempt before start(), with the buttons and the last error text
    // left as they are.
    if (!rebuildSignal())
        return;
    m_audioController->start();
    // Without a sound card nothing plays: the window says why instead of looking busy.
    const wxString error = m_audioController->getStartError();
    m_playErrorText = error.empty() ? wxString() : _("The trigger cannot be played: ") + error;
    // Set afresh before wrapping, because Wrap() puts line breaks into the label itself.
    // m_playErrorText keeps the text without them.
    m_playError->SetLabel(m_playErrorText);
    // A long reason goes over more lines within the page rather than past the window's edge.
    const int width = m_playError->GetParent()->GetClientSize().x - 10;
    if (width > 0)
        m_playError->Wrap(width);
    // The label's size has changed, so the page has to arrange its controls again before the
    // window is fitted to them.
    m_playError->GetParent()->Layout();
    // More lines may need more room than the window has.
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(this)))
        ScreenFit::fitContent(top);
    // After a failed start Play stays enabled, so the user can try again once a device is there.
    setPlaying(error.empty());
}

void AudioPanel::OnStopButton(wxCommandEvent&)
{
    m_audioController->stop();
    setPlaying(false);
}

void AudioPanel::OnRpmScroll(wxScrollEvent&)
{
    // The slider ends at 12000, well inside the int16_t range of 32767, so the cast keeps the
    // value.
    m_audioController->setRpm(static_cast<int16_t>(m_rpmSlider->GetValue()));
}

void AudioPanel::OnVolumeScroll(wxScrollEvent&)
{
    // Passes the slider's 0 to 1000 unchanged; the controller scales it, so 500 becomes an
    // amplitude of 0.5.
    m_audioController->setAmplitude(m_volumeSlider->GetValue());
}

void AudioPanel::OnRpmMaxClimbScroll(wxScrollEvent&)
{
    m_audioController->setRpmMaxClimb(m_rpmMaxClimbSlider->GetValue());
}

void AudioPanel::OnSecTriggerPosScroll(wxScrollEvent&)
{
    m_audioController->setSecTriggerPos(m_secTriggerPosSlider->GetValue());
}

void AudioPanel::OnFluctuatingScroll(wxScrollEvent&)
{
    m_audioController->setFluctuation(static_cast<uint8_t>(m_fluctuatingSlider->GetValue()));
}

// The -1 leaves the other channel as it is. Pressing only the primary button gives setMute(1, -1),
// and releasing it gives setMute(0, -1).
void AudioPanel::OnMuteToggle(wxCommandEvent& event)
{
    if (event.GetId() == ID_MUTE_PRIMARY)
        m_audioController->setMute(m_mutePrimaryButton->GetValue() ? 1 : 0, -1);
    else if (event.GetId() == ID_MUTE_SECONDARY)
        m_audioController->setMute(-1, m_muteSecondaryButton->GetValue() ? 1 : 0);
}

void AudioPanel::OnSampleRateSelected(wxCommandEvent&)
{
    long rate = 0;
    // Text that is not a whole number ends the handler before anything is stored.
    if (!m_sampleRateCombo->GetValue().ToLong(&rate))
        return;
    Logger::logMessage(0, "AudioPanel::OnSampleRateSelected() %i", static_cast<int>(rate));
    // Stored before the restart below, because start() opens the stream with the stored rate and
    // then gives that rate to the generator.
    m_audioController->setSampleRate(static_cast<int>(rate));
    // Only a playing stream is restarted at the new rate; a stopped one stays stopped.
    if (!m_audioController->isProducerRunning())
        return;
    // start() returns at once while the producer runs, so the stop has to come first. It also
    // closes the running stream, which makes start() open a new one at the new rate.
    m_audioController->stop();
    wxMilliSleep(30);
    m_audioController->start();
}

// Stores the choice without touching a running stream, so a device picked during playback is heard
// after Stop and Play.
void AudioPanel::OnAudioOutputSelected(wxCommandEvent&)
{
    Logger::logMessage(0, "AudioPanel::OnAudioOutputSelected()");
    const int item = m_outputDeviceCombo->GetSelection();
    // GetSelection() gives -1 when nothing is selected. The upper bound guards the lookup in the
    // id vector.
    if (item < 0 || item >= static_cast<int>(m_outputDeviceIds.size()))
        return;
    // The item's position is turned into the backend's device index here; the two differ as soon
    // as an input-only device comes earlier in the list.
    m_audioController->setOutputDevice(m_outputDeviceIds[item]);
    Logger::logMessage(0, "AudioPanel::OnAudioOutputSelected() out " + m_outputDeviceCombo->GetString(item));
}

// Works like the output handler, with the input list and its own id vector. The playback stream
// has no input channels, so the choice does not change what is heard.
void AudioPanel::OnAudioInputSelected(wxCommandEvent&)
{
    Logger::logMessage(0, "AudioPanel::OnAudioInputSelected()");
    const int item = m_inputDeviceCombo->GetSelection();
    if (item < 0 || item >= static_cast<int>(m_inputDeviceIds.size()))
        return;
    m_audioController->setInputDevice(m_inputDeviceIds[item]);
    Logger::logMessage(0, "AudioPanel::OnAudioInputSelected() out " + m_inputDeviceCombo->GetString(item));
}

void AudioPanel::onPulseTrainPacket(const VORUPacket& packet)
{
    // Passes the packet on to the data input that the constructor created with initDataInput().
    m_audioController->processPulseTrain(packet);
}

void AudioPanel::OnPulseTrainButton(wxCommandEvent&)
{
    Logger::logMessage(0, "AudioPanel::OnPulseTrainButton");
    // Created on the first press and kept until the destructor, so later presses do not create a
    // second one.
    if (m_pulseTrain == nullptr)
        m_pulseTrain = new Main_Pulse_train(this);
}

// The first press that yields a file creates the player. Every later press rewinds that same
// player, and the file dialog is not shown again.
void AudioPanel::OnFilePlayButton(wxCommandEvent&)
{
    Logger::logMessage(0, "void AudioPanel::OnFilePlayButton");
    if (m_rpmFromFile != nullptr)
    {
        m_rpmFromFile->rewind();
        return;
    }
    // A path that is already set is used without asking.
    if (m_playbackFile.empty())
    {
        wxFileDialog dialog(this, _("Open data log"), wxEmptyString, wxEmptyString,
                            _("Data logs (*.csv;*.txt)|*.csv;*.txt|All files (*.*)|*.*"),
                            wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        const wxString path = FileDialogPath::ask(dialog);
        // Leaves without a player, so the next press shows the dialog again.
        if (path.empty())
            return;
        setPlaybackFile(path);
    }

    m_rpmFromFile = new RpmFromFile(this, m_playbackFile);
    RTDataMgrFacade* manager = m_audioController->getDataMgr();
    // The player gets the manager before it is registered as a viewer, so the pointer is in place
    // by the time the manager knows the player. The pointer is assigned even when it is null; just
    // the registration is skipped then.
    m_rpmFromFile->m_manager = manager;
    if (manager != nullptr)
    {
        manager->setViewersChanged();
        manager->registerViewer(m_rpmFromFile);
    }
}
