/*
 * Builds the text of a loading error box and picks the special glossaries merged into a glossary
 * of a given type. Only files that are configured and present on disk are returned, shields before
 * prime.
 */
#include "glossary/GlossaryEnv.h"

#include "glossary/FileIO.h"

namespace tes {

std::string messageBoxText(const glossaryMessageT& message) {
    // A plain error keeps its text as it is; a question gets the meaning of Yes and No appended
    // after a blank line.
    if (!message.ask) return message.text;
    return message.text +
           "\r\n\r\nWhat do you want to do?\r\n\r\nClick\tYes\tto skip the current line\r\nClick\tNo\tto abort the "
           "loading of the glossary";
}

std::vector<implicitIncludeT> standardImplicitIncludesT::implicitIncludes(glossaryTypeT type) const {
    std::vector<implicitIncludeT> result;
    const auto add = [&result](const std::string& file, colorT color, bool isShield, bool isPrime) {
        // An unset file name is dropped before fileExists is asked, so an empty setting never
        // yields an include.
        if (!file.empty() && fileExists(file)) result.push_back({file, color, isShield, isPrime});
    };
    if (type == glossaryTypeT::W_N_P_GLOSSARY_TYPE) {
        if (phraseExpanderConfigured) add(shieldsFile, colors.shield, true, false);
        if (includePrime) add(primeFile, colors.prime, false, true);
    } else if (type == glossaryTypeT::SINGLES_GLOSSARY_TYPE) {
        // Unlike the words-and-phrases shields include, this one is not flagged as a shield, and
        // there is no prime include for singles.
        if (phraseExpanderConfigured) add(singlesShieldsFile, colors.shield, false, false);
    }
    return result;
}

}  // namespace tes
