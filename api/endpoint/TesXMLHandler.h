#pragma once
// Turns the text of a request into a call of its handler: reads the attributes, finds the request
// named by "api" (without case), reads its typed attributes with their defaults and returns the
// handler's result; 5 for a missing or unknown "api".
#include <string_view>

#include "api/endpoint/ApiEndpoint.h"
#include "api/endpoint/TesAPIHandlers.h"

namespace tes {

class TesXMLHandler : public ApiRequestSink {
public:
    explicit TesXMLHandler(TesAPIHandlers& handlers) : handlers_(handlers) {}

    int handleRequest(std::string_view text) override;
    void refusedWhileModal() override { handlers_.bringModalDialogToFront(); }

private:
    TesAPIHandlers& handlers_;
};

// "SetStationLines": the number of lines is kept between 0 and 20.
int clampStationLines(std::int64_t lines);

}  // namespace tes
