/*
 * Parses and writes form definitions and filters what is typed into a field. Parsing walks the
 * definition line by line through an XmlLineReader. Form tags set the title and glossary, and each
 * input tag becomes an element after its type, label and name are checked in that order. Writing
 * emits the same tags in the editor's layout with every value escaped.
 */
#include "production/FormInputDef.h"

#include <array>
#include <utility>

#include "base/Case.h"
#include "base/Text.h"
#include "base/Xml.h"

namespace tes {

namespace {

// The one list behind both lookups, so a type's name reads back as that type and the names compare
// exactly.
constexpr std::array<std::pair<inputTypeT, std::string_view>, 5> kTypeNames{{
    {inputTypeT::Text, "text"},
    {inputTypeT::LowercaseText, "lowercase text"},
    {inputTypeT::UppercaseText, "uppercase text"},
    {inputTypeT::Number, "number"},
    {inputTypeT::Password, "password"},
}};

// A missing attribute and an empty one both give an empty string, so the checks below treat them
// alike.
std::string attributeOr(const XmlLineReader& reader, std::string_view name) {
    const std::string* value = reader.attribute(name);
    return value != nullptr ? *value : std::string();
}

void writeAttribute(std::string& out, std::string_view name, std::string_view value) {
    out += ' ';
    out += name;
    out += "=\"";
    out += xmlEscape(value);
    out += '"';
}

// A name a variable glossary keeps as it is: folded letters, digits, hyphens and underscores only.
bool isValidVariableName(std::string_view name) { return !name.empty() && foldedWordCharacters(name) == name; }

}  // namespace

inputTypeT inputTypeFromName(std::string_view name) {
    for (const auto& [type, typeName] : kTypeNames)
        if (typeName == name) return type;
    return inputTypeT::Invalid;
}

std::string_view inputTypeName(inputTypeT type) {
    for (const auto& [known, typeName] : kTypeNames)
        if (known == type) return typeName;
    return {};
}

std::optional<formT> parseFormDefinition(std::string_view definition, std::string& error) {
    formT form;
    XmlLineReader reader;
    while (!definition.empty()) {
        // Lines end at CR or LF. A CR LF pair yields an empty line between the two, which goes to
        // the reader like any other line.
        const std::size_t end = definition.find_first_of("\r\n");
        const std::string_view line = definition.substr(0, end);
        definition = end == std::string_view::npos ? std::string_view() : definition.substr(end + 1);
        // Lines the reader does not accept, and closing tags such as the one ending the form, are
        // skipped.
        if (!reader.read(line) || reader.isClosing()) continue;

        if (reader.name() == "form") {
            // Every form tag sets them again: the last one wins.
            form.title = attributeOr(reader, "title");
            if (form.title.empty()) form.title = kDefaultFormTitle;
            form.variableGlossary = attributeOr(reader, "variableGlossary");
            continue;
        }
        // Elements other than form and input are ignored.
        if (reader.name() != "input") continue;
        inputElementT input;
        const std::string typeName = attributeOr(reader, "type");
        input.type = inputTypeFromName(typeName);
        // The first faulty input ends the parse. Checks run type, then label, then name, so a tag
        // that is wrong in several ways reports its type.
        if (input.type == inputTypeT::Invalid) {
            error = "Invalid Input Type: " + typeName;
            return std::nullopt;
        }
        input.label = attributeOr(reader, "label");
        if (input.label.empty()) {
            error = "Missing Input Label";
            return std::nullopt;
        }
        input.name = attributeOr(reader, "name");
        // An empty name fails here too.
        if (!isValidVariableName(input.name)) {
            error = "Invalid Input Name: " + input.name;
            return std::nullopt;
        }
        // The value is optional: an absent one means an empty initial value.
        input.value = attributeOr(reader, "value");
        form.inputs.push_back(std::move(input));
    }
    // On success the error text is emptied, so a caller can pass the same string to every parse.
    error.clear();
    return form;
}

std::string writeFormDefinition(const formT& form) {
    // The definition opens with a line break before the form tag, and every line, the last
    // included, ends with CR LF.
    std::string out = "\r\n<form";
    writeAttribute(out, "title", form.title);
    writeAttribute(out, "variableGlossary", form.variableGlossary);
    out += ">\r\n";
    for (const inputElementT& input : form.inputs) {
        out += "<input";
        writeAttribute(out, "type", inputTypeName(input.type));
        writeAttribute(out, "label", input.label);
        writeAttribute(out, "name", input.name);
        // An empty value is left out, and parsing reads the absent attribute back as empty.
        if (!input.value.empty()) writeAttribute(out, "value", input.value);
        out += "/>\r\n";
    }
    out += "</form>\r\n";
    return out;
}

std::string typedIntoField(inputTypeT type, std::string_view typed) {
    switch (type) {
        case inputTypeT::LowercaseText: return lowerText(typed);
        case inputTypeT::UppercaseText: return upperText(typed);
        case inputTypeT::Number: {
            // A reference ("&#x3A9;") is one character, and no digit, whatever digits it is written with.
            std::string digits;
            // Steps by characterLength, so a character longer than one byte is never kept even if
            // its bytes include digits. For example, "12a3" gives "123".
            for (std::size_t pos = 0; pos < typed.size();) {
                const std::size_t length = characterLength(typed, pos);
                if (length == 1 && typed[pos] >= '0' && typed[pos] <= '9') digits += typed[pos];
                pos += length;
            }
            return digits;
        }
        // Text, Password and Invalid keep the typed text as it is.
        default: return std::string(typed);
    }
}

}  // namespace tes
