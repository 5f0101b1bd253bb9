#pragma once

// The kinds under which the main window, the gauge-group manager and the layout handler hand
// objects and notices to the tool-bar tools (SendObject); each tool takes the kinds it asked
// for. The numbers are fixed: tools and senders built apart agree on them. 5, 6, 11, 12, 14
// and 20 are free.
enum ToolbarCode : int
{
    // The input-source pop-up menu.
    kInputMenuCode = 0,
    // Which input the data comes from; no object.
    kInputNoneCode = 1,
    kInputHighFileCode = 2,
    kInputRawFileCode = 3,
    kInputEcuCode = 4,
    // The online/offline link: its menu, the text of its next action, its process.
    kLinkMenuCode = 7,
    kLinkHelpTextCode = 8,
    // The tool bars were laid out again; no object.
    kToolBarRealisedCode = 9,
    // A log file became the input; no object, and no tool takes it today.
    kLogFileInputCode = 10,
    // The application controller.
    kControllerCode = 13,
    kGroupManagerCode = 15,
    // A gauge group was shown or hidden; the text is the group's name.
    kGroupShownCode = 16,
    kGroupHiddenCode = 17,
    // The application controller as the source of device events.
    kEventSourceCode = 18,
    kLinkProcessCode = 19,
    kWorkingModelCode = 21,
    kFirmwareIdentityCode = 22,
    kUserDialogsCode = 23,
    kStaticControlManagerCode = 24,
    kGpsStateCode = 25,
    kGpsRunningCode = 26,
    kFilePlayCommanderCode = 27,
};
