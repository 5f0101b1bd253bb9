#pragma once

// What a transfer's progress record says in its "cmd": a download or upload sends them, the
// batch manager adds up and passes them on, the web panel reads the ended item's result.
enum TransferRecordCmd : long
{
    // "data" is the size to come; the files updater starts its count over.
    kTransferStarted = 0,
    kTransferItemEnded = 1,
    // "data" is a step's bytes, added to what came so far.
    kTransferAddedBytes = 2,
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
