#pragma once

class TxData;

// Matches an expected answer in the bytes a protocol client receives, one byte at a time:
// push every byte until it says the answer is complete, take the content out, and reset
// before the next answer.
class IRecognizer
{
public:
    virtual ~IRecognizer() = default;

    // One received byte; true when the answer is complete.
    virtual bool push(char byte) = 0;
    virtual void reset() = 0;
    // The recognised content as a new TxData that the caller owns; null for recognisers
    // that only say whether the answer came.
    virtual TxData* getData() { return nullptr; }
};
