/*
 * Owns a request and the recogniser of its answer, passes the bytes on to that recogniser, and
 * keeps its own count of polls without a byte.
 */
#include "ecu/eculink/ResponseRecognizer.h"

#include "ecu/eculink/TxData.h"

ResponseRecognizer::ResponseRecognizer(TxData* request, IRecognizer* answer, int maxEmptyPolls)
    : m_request(request), m_answer(answer), m_maxEmptyPolls(maxEmptyPolls), m_emptyPolls(0)
{
}

ResponseRecognizer::~ResponseRecognizer()
{
    delete m_answer;
    delete m_request;
}

bool ResponseRecognizer::push(char byte)
{
    return m_answer && m_answer->push(byte);
}

void ResponseRecognizer::reset()
{
    if (m_answer)
        m_answer->reset();
    m_emptyPolls = 0;
}

TxData* ResponseRecognizer::getData()
{
    return m_answer ? m_answer->getData() : nullptr;
}

bool ResponseRecognizer::countEmptyPoll()
{
    // With a limit of 3 the first three calls return true and the fourth false.
    return ++m_emptyPolls <= m_maxEmptyPolls;
}
