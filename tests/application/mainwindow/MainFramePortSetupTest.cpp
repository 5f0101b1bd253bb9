// A first start without a stored ECU port: the window asks for one before it builds the link,
// the simulated K5's pty typed there is where the device controller connects, and the next
// start asks no more.
#include "toolkit/bitmapcanvas/BitmapCanvasParentBase.h"
#include "foundation/config/ConfigFile.h"
#include "ecu/device/QuorDeviceController.h"
#include "ecu/eculink/SerialConfig.h"
#include "ecu/eculink/SerialHelper.h"
#include "tools/settings/SerialConfigDialog.h"
#include "tools/settings/SerialConfigPanel.h"

#include "support/DialogTestSupport.h"
#include "support/SampleK5Window.h"

#include <wx/textctrl.h>

#include <memory>

namespace
{
// Types the port into the setup dialog and presses Ok inside its modal loop; every other
// dialog is NameTheEcuHook's.
class TypeThePortHook : public NameTheEcuHook
{
public:
    explicit TypeThePortHook(const wxString& port) : m_port(port) {}

    int asked = 0;
    wxString shown;

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* setup = dynamic_cast<SerialConfigDialog*>(dialog);
        if (setup == nullptr)
            return NameTheEcuHook::Enter(dialog);
        ++asked;
        shown = setup->getPanel()->getPortText()->GetValue();
        m_guard = std::make_unique<DialogTestSupport::ModalGuard>(*setup, 10000);
        wxTheApp->CallAfter([this, setup] {
            setup->getPanel()->getPortText()->SetValue(m_port);
            DialogTestSupport::press(*setup, SerialConfigPanel::ID_OK);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { m_guard.reset(); }

private:
    wxString m_port;
    std::unique_ptr<DialogTestSupport::ModalGuard> m_guard;
};

class MainFramePortSetupTest : public SampleK5Window
{
protected:
    void startWithoutPort() { startWithSettings("timeout=200\n[gps]\nenabled=0\n"); }
    // The window again as the next start makes it, over what the last one stored.
    void restart()
    {
        destroyMainFrame(frame.get());
        destroyTopLevelWindows();
        ConfigBase::destroyConfigFiles();
        ConfigBase::registerConfigFiles();
        frame = new MainFrame("QuorTune", wxPoint(20, 20), wxSize(1000, 700), wxStringToStringHashMap());
        frame->getUserDialogManager()->setFrameFactory(new UserDialogFrameFactory());
        frame->Show();
    }
};
}

TEST_F(MainFramePortSetupTest, ThePortTypedAtTheFirstStartIsWhereTheEcuIsFound)
{
    ASSERT_TRUE(loaded && opened);
    TypeThePortHook hook(server.ptyPath());
    startWithoutPort();
    EXPECT_EQ(hook.asked, 1);
    EXPECT_EQ(hook.shown, "COM1");
    ASSERT_NE(SerialHelper::getECUConfig(), nullptr);
    EXPECT_EQ(SerialHelper::getECUConfig()->getPortName(), server.ptyPath());
    EXPECT_EQ(frame->getController()->getDevice()->getConfig().port, server.ptyPath());
    EXPECT_TRUE(EventPump::until([&] { return online(); }, 20000)) << "no link to the simulated K5";
    EXPECT_EQ(ConfigFile(getConfigFilePath(0)).readFromGroup("/", "port", ""), server.ptyPath());

    restart();
    EXPECT_EQ(hook.asked, 1) << "asked again although a port is stored";
    EXPECT_TRUE(EventPump::until([&] { return online(); }, 20000));
    EXPECT_TRUE(hook.unexpected.empty()) << hook.unexpected.front();
}
