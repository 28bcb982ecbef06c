#pragma once

#include "models/handlers/SPWBaseHandler.h"
#include "support/CompletionRecorder.h"

#include <QMetaType>
#include <functional>
#include <memory>

class FixtureServer;

// Table-driven tests of request classes: each row builds its own request, since a request is
// set up once and sent once.
namespace HandlerTables {

using Build = std::function<std::shared_ptr<SPWBaseHandler>()>;

// A row's request: a new H, handed to `setup` (a setup call and any setters before it).
template <class H, class F>
Build make(F setup) {
    return [setup] {
        auto handler = std::make_shared<H>();
        setup(*handler);
        return std::static_pointer_cast<SPWBaseHandler>(handler);
    };
}

// Setup tables, without the network. Columns: build, method ("GET" or "POST"), path, params,
// refusal (the invalid-argument text, empty when the setup is accepted).
void addSetupColumns();
// Setup rows, one call each. An accepted row's request goes out with this method ("GET" or
// "POST"), path and parameters; a refused row's setup fails with this invalid-argument text.
void accepted(const char* name, const QString& method, const QString& path,
              const QVariantMap& params, const Build& build);
void refused(const char* name, const QString& refusal, const Build& build);
// The same, building a new H handed to `setup`.
template <class H, class F>
void accepted(const char* name, const QString& method, const QString& path,
              const QVariantMap& params, F setup) {
    accepted(name, method, path, params, make<H>(setup));
}
template <class H, class F>
void refused(const char* name, const QString& refusal, F setup) {
    refused(name, refusal, make<H>(setup));
}
// Checks the current row: a refused setup carries code -1 with the refusal text and no path;
// an accepted one is sent with the row's method, path and parameters.
void verifySetupRow();

// Data-step tables over the fixture. Columns: build, method, route, data, result (how the
// result column reads is the test's own).
void addDataStepColumns();
// Answers the row's route with a success envelope around the row's data, then sends the row's
// request and waits for its completion.
CompletionRecorder sendDataStepRow(FixtureServer& server);
// Checks a completion against a result column that reads "invalid" (the invalid-data error
// with the raw reply) or the compact JSON of the result handed on without an error.
void verifyJsonResult(const CompletionRecorder& recorder, const QString& result);
// The same where a result column describes mapped models: any text but "invalid" must equal
// describe(result).
void verifyDataStepOutcome(const CompletionRecorder& recorder, const QString& expected,
                           const std::function<QString(const QVariant&)>& describe);

// Encoding tables over the fixture. Columns: build, method, route, fields (what the server
// must read, key by key).
void addEncodingColumns();
// Sends the row's request and reads its query (GET) or form body (POST) the way servers decode
// forms ('+' is a blank, %XX a byte): every field of the row must arrive unchanged.
void verifyEncodingRow(FixtureServer& server);

} // namespace HandlerTables

Q_DECLARE_METATYPE(HandlerTables::Build)
