/*
 * Appends attributes to one growing request string, starting with the api name.
 */
#include "api/protocol/RequestWriter.h"

#include "base/Xml.h"

namespace tes {

RequestWriter::RequestWriter(std::string_view api) { text(facade::api, api); }

void RequestWriter::appendRaw(std::string_view name, std::string_view value) {
    // A space goes only between attributes, so the text has no leading or trailing blank.
    if (!text_.empty()) text_.push_back(' ');
    text_.append(name);
    text_.append("=\"");
    text_.append(value);
    text_.push_back('"');
}

RequestWriter& RequestWriter::text(std::string_view name, std::string_view value) {
    appendRaw(name, xmlEscape(value));
    return *this;
}

RequestWriter& RequestWriter::integer(std::string_view name, std::int64_t value) {
    appendRaw(name, std::to_string(value));
    return *this;
}

RequestWriter& RequestWriter::flag(std::string_view name, bool value) {
    // The reader's flag takes the leading y as true and n as false.
    appendRaw(name, value ? "y" : "n");
    return *this;
}

}  // namespace tes
