#pragma once

// What a transfer's progress record says in its "cmd": a download or upload sends them, the
// batch manager adds up and passes them on, the web panel reads the ended item's result.
enum TransferRecordCmd : long
{
    kTransferItemEnded = 1,
    kTransferProgress = 3,
};

// What a count handed to the batch manager's notify(value, kind) adds to.
enum TransferCountKind : int
{
    kCountTotalBytes = 0,
    kCountItemDone = 1,
    kCountDoneBytes = 2,
    kCountCurrentBytes = 3,
};
