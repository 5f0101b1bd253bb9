// Arbitrary bytes as the program settings file, read by the 3D table view's readers: the pose
// of every table group under "/table_editor_3d" and of a fixed name, and the global options.
// No view is made, so the run needs no display. The numbers read are finite, the modes and
// corners known values.
#include "foundation/common/DirHelper.h"
#include "foundation/config/ConfigBase.h"
#include "foundation/config/ConfigFile.h"
#include "tuning/tables/TableEditor3D.h"

#include "FuzzSupport.h"

#include <wx/utils.h>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace
{
void checkPose(const View3DSettings& s)
{
    fuzzCheck(std::isfinite(s.rotationX) && std::isfinite(s.rotationY));
    fuzzCheck(std::isfinite(s.cameraEyeX) && std::isfinite(s.cameraEyeY) && std::isfinite(s.zoom));
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    initQuietFuzzEnvironment();
    wxSetAssertHandler(abortOnWxAssert);
    wxUnsetEnv("QUORDIR_RW");
    DirHelper::init(fuzzTempPath("tree"));
    ConfigBase::registerConfigFiles();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const wxString path = getConfigFilePath(0);
    fuzzCheck(!path.empty());
    if (!writeFuzzInput(path, data, size))
        return 0;
    ConfigFile* file = getConfigFile(0);
    fuzzCheck(file != nullptr);
    file->open();
    const wxArrayString tables = file->getGroupNames("/table_editor_3d");
    for (size_t i = 0; i < tables.size() && i < 16; ++i)
    {
        View3DSettings pose;
        loadViewSettings(tables[i], pose);
        checkPose(pose);
    }
    View3DSettings pose;
    loadViewSettings("Fuel", pose);
    checkPose(pose);

    View3DSettings options;
    TableEditor3D::loadParams(options);
    fuzzCheck(options.cursorMovingMode == RELATIVE || options.cursorMovingMode == ABSOLUTE);
    fuzzCheck(options.selectedLabelAlign >= TOP_LEFT && options.selectedLabelAlign <= BOTTOM_RIGHT);
    fuzzCheck(options.markedLabelAlign >= TOP_LEFT && options.markedLabelAlign <= BOTTOM_RIGHT);
    fuzzCheck(labelAlignFlags(options.markedLabelAlign) >= 0);
    return 0;
}
