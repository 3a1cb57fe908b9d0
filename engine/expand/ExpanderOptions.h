#pragma once
// The settings the expander, automatic spacing and automatic capitalization read: the [Expansion]
// trigger keys, the [Spacing] counts and the [Capitalization] switches. Filled from the settings
// record at start-up and whenever the Options dialog is confirmed; tests set the fields directly.
#include "settings/TesOptions.h"

namespace tes::engine {

struct ExpanderOptions {
    expansionOptionsT expansion;
    spacingOptionsT spacing;
    capitalizationOptionsT capitalization;
};

ExpanderOptions expanderOptionsFrom(const tessaryOptionsT& settings);

}  // namespace tes::engine
