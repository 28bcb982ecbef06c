#pragma once

#include "models/handlers/SPWBaseHandler.h"

#include <memory>

// Records what a request hands its completion handler, and on which thread.
class CompletionRecorder {
public:
    CompletionRecorder();

    // Installs the recording handler on the request.
    void attach(SPWBaseHandler& handler);
    // Spins the event loop until the handler has been called (or the time is up). The limit only
    // ends a failing test: it is far above what a sanitizer build on a busy machine needs.
    bool wait(int timeoutMs = 30000);
    // Records the request, hands it to the shared session and waits for its completion; the
    // caller checks wait() (immediate by then) to tell a completion from a time-out.
    static CompletionRecorder send(const std::shared_ptr<SPWBaseHandler>& handler,
                                   int timeoutMs = 30000);

    int calls() const { return m_state->calls; }
    QVariant result() const { return m_state->result; }
    QJsonValue jsonResult() const { return m_state->result.value<QJsonValue>(); }
    OptionalError error() const { return m_state->error; }
    bool calledOnMainThread() const { return m_state->onMainThread; }

private:
    struct State {
        int calls = 0;
        QVariant result;
        OptionalError error;
        bool onMainThread = false;
    };
    std::shared_ptr<State> m_state;
};
