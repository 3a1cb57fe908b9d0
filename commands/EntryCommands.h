#pragma once
// The commands that open the entry dialogs: AddGlossaryEntryDialog (its long form from the
// clipboard), AddGlossaryEntry (the selection copied first), Edit-, Delete- and
// MoveHighlightedExpansion, EditSnippet, EditVariable, EditGlossaryIncludes and EnrichGlossary. The
// dialogs are the host's; one that does not exist answers Unavailable and nothing more happens.
#include <cstdint>
#include <string>
#include <string_view>

#include "commands/CommandHost.h"
#include "platform/Clipboard.h"
#include "production/ProducerServices.h"

namespace tes::commands {

inline constexpr std::string_view kDeleteNotSupported = "DeleteHighlightedExpansion is not supported when highlight is:";
inline constexpr std::string_view kMoveNotSupported = "MoveHighlightedExpansion is not supported when highlight is:";
inline constexpr std::string_view kEditNotSupported = "EditHighlightedExpansion is not supported when highlight is:";
inline constexpr std::string_view kCannotFindSnippet = "Cannot find snippet name: ";
inline constexpr std::string_view kCannotFindVariable = "Cannot find variable name: ";

// The long form of a new entry taken from the clipboard by the "input" argument ("text", "rich
// text", "html", anything else: empty); clientExecutable adjusts the text for the clients that need it.
std::string longFormFromClipboard(platform::Clipboard& clipboard, std::string_view input,
                                  std::string_view clientExecutable);

class EntryCommands {
public:
    EntryCommands(CommandHost& host, platform::Clipboard& clipboard) : host_(host), clipboard_(clipboard) {}
    commandResultT run(std::uint8_t kind, std::uint8_t subKind, const std::string& content, ProductionSteps& steps);

private:
    commandResultT addEntryDialog(const std::string& content, ProductionSteps& steps);
    commandResultT editHighlighted(const std::string& content, ProductionSteps& steps);
    commandResultT editNamed(std::uint8_t kind, const std::string& content, ProductionSteps& steps);
    commandResultT editEntryDialog(const std::string& content, ProductionSteps& steps);
    commandResultT deleteHighlighted(const std::string& content, ProductionSteps& steps);
    commandResultT moveHighlighted(std::uint8_t subKind, ProductionSteps& steps);
    commandResultT enrich(const std::string& content, ProductionSteps& steps);
    // The glossary named (false when it does not exist), or the current one.
    bool targetGlossary(const std::string& fileName, std::string& path) const;
    // Opens the dialog; resumes the stopped expansion after OK when asked to.
    void open(const dialogRequestT& request);

    CommandHost& host_;
    platform::Clipboard& clipboard_;
};

}  // namespace tes::commands
