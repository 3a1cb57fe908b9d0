/*
 * Rewrites a client configuration for a desktop without window messages. Each table row names a
 * setting by member pointer, a method value that needs messages, and the keyed method that
 * replaces it. Values not in the table are kept. Every replacement is 1, which no row matches, so
 * the order of the rows does not matter.
 */
#include "production/ClientMethods.h"

#include <array>

namespace tes {

namespace {

struct methodMappingT {
    int clientDeliveryT::*setting;
    int method;     // a method that needs window messages...
    int becomes;    // ...and the nearest one done with keys
};

constexpr std::array kMappings{
    methodMappingT{&clientDeliveryT::sendOneByOneMethod, 2, 1},
    methodMappingT{&clientDeliveryT::sendOneByOneMethod, 3, 1},
    methodMappingT{&clientDeliveryT::copySelectionMethod, 3, 1},
    methodMappingT{&clientDeliveryT::copySelectionMethod, 4, 1},
    methodMappingT{&clientDeliveryT::selectAllMethod, 2, 1},
    methodMappingT{&clientDeliveryT::leftArrowMethod, 2, 1},
    methodMappingT{&clientDeliveryT::leftArrowMethod, 3, 1},
};

}  // namespace

clientDeliveryT withoutWindowMessages(clientDeliveryT client) {
    for (const methodMappingT& m : kMappings) {
        if (client.*m.setting == m.method) client.*m.setting = m.becomes;
    }
    return client;
}

}  // namespace tes
