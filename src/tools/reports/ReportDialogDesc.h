#pragma once

#include "foundation/common/wxVariantHash.h"

#include <map>

enum
{
    REPORT_KIND_ERROR = 0,
    REPORT_KIND_SHARING = 1
};

// Property ids of a report kind; 1 is not used.
enum
{
    // Title of the report dialog (text).
    RDD_TITLE = 0,
    // Whether the dialog offers to keep the report secret (bool).
    RDD_SECRET_OPTION = 2,
    // Picture at the head of the dialog, a file of the graphics directory (text).
    RDD_IMAGE = 3,
    // Fill of the dialog's head, "#" and six hexadecimal digits (text).
    RDD_COLOUR = 4
};

// What tells the two kinds of report apart: error reports and posts to the sharing center.
// GUI thread only.
class ReportDialogDesc
{
public:
    virtual ~ReportDialogDesc() = default;

    // The kind's properties, the table filled first when it is not yet; a kind the table
    // lacks gets an empty map of its own.
    static Int2wxVariantHash& getDesc(int kind);
    static void initDescs();

private:
    static std::map<int, Int2wxVariantHash>& descs();
};
