#pragma once

#include "ecu/eculink/IRecognizer.h"

class TxData;

// One request with the recogniser of its answer, for the clients that work through a list
// of commands; it counts the polls that brought no byte against a limit.
class ResponseRecognizer : public IRecognizer
{
public:
    // Takes the request and the answer recogniser.
    ResponseRecognizer(TxData* request, IRecognizer* answer, int maxEmptyPolls);
    ~ResponseRecognizer() override;

    ResponseRecognizer(const ResponseRecognizer&) = delete;
    ResponseRecognizer& operator=(const ResponseRecognizer&) = delete;

    bool push(char byte) override;
    // Resets the answer recogniser and the empty-poll count.
    void reset() override;
    TxData* getData() override;

    const TxData* getRequest() const { return m_request; }
    // Counts a poll without a byte; true while the count is within the limit.
    bool countEmptyPoll();
    int getEmptyPolls() const { return m_emptyPolls; }
    int getMaxEmptyPolls() const { return m_maxEmptyPolls; }

private:
    TxData* m_request;
    IRecognizer* m_answer;
    int m_maxEmptyPolls;
    int m_emptyPolls;
};
