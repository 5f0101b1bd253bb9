#pragma once

#include "ecusim/EcuSimulator.h"
#include "ecusim/MegatunePersona.h"

#include <map>
#include <memory>
#include <mutex>
#include <vector>

// The K5's two stored configuration tables beside the working pages of a run-time persona:
// "ManmcS0mbye" and "ManmcS1mbye" store the working pages into table A or B, which is the
// K5's burn (the run-time persona counts it and tells its burn listener), "ManmcL0mbye"
// and "ManmcL1mbye" load a stored table back into them. Also loses or changes chosen
// written bytes, for the uploader's verification. Installed after the run-time persona,
// whose pages it reads and writes.
class ConfigStorePersona
{
public:
    using Bytes = EcuSimulator::Bytes;
    // For the counts: every write of the byte from now on.
    static constexpr int kAlways = -1;

    ConfigStorePersona(MegatunePersona& megatune, std::vector<int> pageNos);

    void installOn(EcuSimulator& ecu);

    // The next count writes of the byte are lost, or stored with value ^ 0x40.
    void loseWrite(int pageNo, int offset, int count);
    void changeWrite(int pageNo, int offset, int count);

    // Page images of stored table 0 (A) or 1 (B); empty before its first store.
    std::map<int, Bytes> table(int which) const;
    int stores(int which) const;
    int loads(int which) const;

private:
    struct State;
    MegatunePersona& m_megatune;
    std::shared_ptr<State> m_state;
};
