/*
 * Copies the three option groups the expander reads from the full settings record.
 */
#include "engine/expand/ExpanderOptions.h"

namespace tes::engine {

ExpanderOptions expanderOptionsFrom(const tessaryOptionsT& settings) {
    return {settings.expansion, settings.spacing, settings.capitalization};
}

}  // namespace tes::engine
