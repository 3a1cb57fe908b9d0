#pragma once
// The definition of a form (the content of the TessaryForm command): a title, the variable glossary
// its answers go to and one input per line, as XML read line by line. Parsing reports the first
// fault with its message; writing gives the exact text the form editor stores. All text is program
// text (characters above 255 as numeric references).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tes {

inline constexpr std::string_view kDefaultFormTitle = "Accepting Input";

enum class inputTypeT : std::uint8_t { Invalid = 0, Text = 1, LowercaseText = 2, UppercaseText = 3, Number = 4, Password = 5 };

// "text", "lowercase text", "uppercase text", "number", "password" (compared exactly); Invalid else.
inputTypeT inputTypeFromName(std::string_view name);
std::string_view inputTypeName(inputTypeT type);  // empty for Invalid

struct inputElementT {
    inputTypeT type = inputTypeT::Text;
    std::string label;  // as written: an ampersand is the character itself
    std::string name;   // the variable the answer goes to
    std::string value;  // the initial value
};

using inputCollectionT = std::vector<inputElementT>;

struct formT {
    std::string title{kDefaultFormTitle};
    std::string variableGlossary;  // empty: the special variable glossary
    inputCollectionT inputs;
};

// The form, or nothing with the message of the first fault ("Invalid Input Type: %s", "Missing Input
// Label", "Invalid Input Name: %s").
std::optional<formT> parseFormDefinition(std::string_view definition, std::string& error);

// The definition as the editor writes it: a line break, the form tag, one input tag per line, the
// closing tag; every line ended by CR LF and every attribute value escaped.
std::string writeFormDefinition(const formT& form);

// What a field of that type keeps of typed text: letters in lower or upper case, only digits for a
// number, everything else unchanged.
std::string typedIntoField(inputTypeT type, std::string_view typed);

}  // namespace tes
