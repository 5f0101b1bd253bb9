#pragma once

#include "ecudata/staticdata/STDataIOBase.h"

class CommandRequestBase;

// The configuration image's requests as ECU commands, one command per call, handed to the
// device controller's command entry, which must outlive this object.
class STDataIOSIPR : public STDataIOBase
{
public:
    explicit STDataIOSIPR(CommandRequestBase& receiver);

    bool readAllPages() override;
    void idle() override;
    bool burn() override;
    bool writeByte(int page, int offset, int value) override;
    bool readPage(int page) override;

    // Where the commands go: the device controller in the program.
    CommandRequestBase& getReceiver() const { return m_receiver; }

private:
    CommandRequestBase& m_receiver;
};
