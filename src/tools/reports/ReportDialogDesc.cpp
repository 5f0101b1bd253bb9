#include "tools/reports/ReportDialogDesc.h"

std::map<int, Int2wxVariantHash>& ReportDialogDesc::descs()
{
    static std::map<int, Int2wxVariantHash> table;
    return table;
}

Int2wxVariantHash& ReportDialogDesc::getDesc(int kind)
{
    if (descs().size() < 2)
        initDescs();
    return descs()[kind];
}

void ReportDialogDesc::initDescs()
{
    Int2wxVariantHash& error = descs()[REPORT_KIND_ERROR];
    error[RDD_TITLE] = wxVariant("Error reporting");
    error[RDD_SECRET_OPTION] = wxVariant(true);
    error[RDD_IMAGE] = wxVariant("quor-errorrep.png");
    error[RDD_COLOUR] = wxVariant("#630000");
    Int2wxVariantHash& sharing = descs()[REPORT_KIND_SHARING];
    sharing[RDD_TITLE] = wxVariant("Sharing center");
    sharing[RDD_SECRET_OPTION] = wxVariant(false);
    sharing[RDD_IMAGE] = wxVariant("quor-sharingcenter.png");
    sharing[RDD_COLOUR] = wxVariant("#004200");
}
