#pragma once
// The SetStyle arguments, read once and applied to either side: the rich document's character
// formats, or the CSS declarations of the HTML side. Only the arguments given take effect.
#include <optional>
#include <string>
#include <vector>

#include "production/KeyArgs.h"
#include "richtext/RichDocument.h"

namespace tes {

enum class switchT { Set, Reset, Toggle };

struct styleRequestT {
    std::optional<std::u16string> fontName;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<int> sizeHalfPoints;
    std::optional<Colour> textColour;
    std::optional<Colour> backgroundColour;
    std::optional<switchT> underline;
    Underline underlineStyle = Underline::Single;  // textDecorationStyle
    std::optional<switchT> lineThrough;

    // Values the program does not understand are left out: fontWeight "bold", "normal" or a
    // number (600 and more bold); fontStyle "italic", "normal" and the editor's "regular", "bold",
    // "bold italic"; fontSize in points (a number, "pt" or "px" after it); colours "#RRGGBB",
    // "#RGB" or a 0x00BBGGRR number; the decorations "y", "yes", "set", "n", "no", "reset", "t",
    // "toggle"; textDecorationStyle "solid", "double", "dotted", "dashed", "wavy".
    static styleRequestT fromArguments(const keyArgsT& args);

    bool hasToggle() const { return underline == switchT::Toggle || lineThrough == switchT::Toggle; }
};

// Applies the request to the whole document. A toggle removes the decoration when all of the text
// has it and sets it otherwise.
void applyStyle(RichDocument& document, const styleRequestT& style);

struct cssDeclarationT {
    std::string property;  // lower case
    std::string value;     // safe inside a double-quoted attribute
};
// The CSS of the request (toggles have none: the HTML side cannot tell what is there to toggle).
std::vector<cssDeclarationT> cssDeclarations(const styleRequestT& style);

}  // namespace tes
