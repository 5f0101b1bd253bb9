#pragma once

#include "UpgradeTestSupport.h"
#include "ecu/eculink/SelectorTestSupport.h"

#include "ecusim/SessionPersona.h"
#include "support/EventPump.h"

#include <memory>

// The simulated ECU in a mode with its session answers, and the page that gets an upgrade
// client's result.
struct SessionExchange
{
    SessionExchange(int mode, const SessionPersona::Answers& answers) : link(mode, 0, 19200)
    {
        counters = SessionPersona::install(link.ecu, answers);
    }

    // Runs the client over the link until its result came (or, without a page, it ended).
    bool finish(CommunicationControllerClient& client, bool withPage)
    {
        if (!link.run(client))
            return false;
        return !withPage || EventPump::until([this] { return !page.results.empty(); }, 3000);
    }

    SelectorTestSupport::EcuLink link;
    std::shared_ptr<SessionPersona::Counters> counters;
    UpgradeTestSupport::ResultPage page;
    int finalStep = -1;
};
