/*
 * Records a request's completion through a callback that writes into state shared by every copy of
 * the recorder, so send can return one by value.
 */
#include "support/CompletionRecorder.h"

#include "models/SPWSession.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

CompletionRecorder::CompletionRecorder()
    : m_state(std::make_shared<State>()) {
}

void CompletionRecorder::attach(SPWBaseHandler& handler) {
    // The callback holds its own reference, so the state outlives a recorder that is gone before
    // the completion comes.
    std::shared_ptr<State> state = m_state;
    handler.setCompletionHandler([state](const QVariant& result, const OptionalError& error) {
        ++state->calls;
        state->result = result;
        state->error = error;
        state->onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    });
}

bool CompletionRecorder::wait(int timeoutMs) {
    return QTest::qWaitFor([this] { return m_state->calls > 0; }, timeoutMs);
}

CompletionRecorder CompletionRecorder::send(const std::shared_ptr<SPWBaseHandler>& handler,
                                            int timeoutMs) {
    CompletionRecorder recorder;
    recorder.attach(*handler);
    SPWSession::sharedInstance()->addHandler(handler);
    recorder.wait(timeoutMs);
    return recorder;
}
