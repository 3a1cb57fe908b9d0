#pragma once
// The glossary file dialogs: which folder they open in, the folder they remember per glossary type
// (section "Directories"), and the checks a picked file must pass. The dialogs themselves are the
// user interface's (fileDialogsT); this module decides everything around them.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "glossary/EntryType.h"
#include "glossary/GlossaryEnv.h"
#include "glossary/pool/GlossaryPool.h"

namespace tes {

inline constexpr std::string_view glossaryFileFilter = "Glossary Files (*.xglo)|*.xglo|All Files (*.*)|*.*";
inline constexpr std::string_view glossaryDefaultExtension = "xglo";

// A picked file passes, or the check has told the user why not and the dialog stays open.
using fileCheckT = std::function<bool(const std::string& fileName)>;

struct fileDialogRequestT {
    std::string title;
    std::string initialFolder;
    std::string proposedFile;  // save dialogs: the name filled in ("*." + extension when empty)
    std::string filter{glossaryFileFilter};
    std::string defaultExtension{glossaryDefaultExtension};
    bool multiSelect = false;  // open dialogs
    fileCheckT check;          // every picked file must pass before the dialog closes
};

struct folderDialogRequestT {
    std::string title;
    std::string initialFolder;
    std::string buttonText = "Select";
};

// The user interface's dialogs. Empty results mean the user cancelled.
class fileDialogsT {
public:
    virtual ~fileDialogsT() = default;
    virtual std::vector<std::string> pickFilesToOpen(const fileDialogRequestT& request) = 0;
    virtual std::optional<std::string> pickFileToSave(const fileDialogRequestT& request) = 0;
    virtual std::optional<std::string> pickFolder(const folderDialogRequestT& request) = 0;
};

// Opens in the type's remembered folder (else its default folder), titled "Select a Glossary" unless
// a title is given; remembers the folder of the first picked file.
std::vector<std::string> openGlossaryDialog(fileDialogsT& dialogs, glossaryTypeT type, std::string_view title = {},
                                            fileCheckT check = {}, bool multiSelect = false);
// The same for words-and-phrases glossaries: a file of another type is refused ("Cannot Select
// Glossary").
std::vector<std::string> openWordsAndPhrasesGlossaryDialog(fileDialogsT& dialogs, glossaryPromptT& prompt,
                                                           std::string_view title = {}, bool multiSelect = false);
// Opens in the proposed file's folder (else as for opening), titled "Save Glossary" unless a title is
// given. A name other than the proposed one is refused while a glossary of that name is open or
// included in an open glossary ("Cannot Overwrite Glossary").
std::optional<std::string> saveGlossaryDialog(fileDialogsT& dialogs, const GlossaryPool& pool, glossaryTypeT type,
                                              std::string_view title = {}, std::string_view proposedFile = {});
// A folder picker opening at the folder remembered under the key; the chosen folder is remembered.
std::optional<std::string> pickFolderDialog(fileDialogsT& dialogs, std::string_view directoryKey,
                                            std::string_view title);

// The checks, for the dialogs above and for callers that pick files by other means.
std::optional<glossaryMessageT> wordsAndPhrasesSelectionProblem(const std::string& fileName);
std::optional<glossaryMessageT> saveNameProblem(const GlossaryPool& pool, const std::string& chosenFile,
                                                const std::string& proposedFile);

}  // namespace tes
