/*
 * Splits the keys into tokens with the key parser and joins each token's output. For every token
 * it records the byte range it covers in the keys and in the produced text.
 */
#include "production/dates/DateTimeKeys.h"

#include <optional>

#include "production/KeyParse.h"

namespace tes::dates {

producedTextT produceDateTimeKeys(std::string_view keys, DateTimeTokens& tokens) {
    tokens.resetRegister();
    producedTextT produced;
    parserT parser;
    parser.setText(std::string(keys));
    while (const std::optional<keySequenceT> token = parser.next()) {
        const std::size_t textStart = produced.text.size();
        if (token->kind() == DATE_TIME_KEY) {
            std::optional<std::string_view> content;
            if (token->first().takesContent) content = token->content();
            produced.text += tokens.evaluate(token->subKind(), content).value_or(std::string());
        } else {
            produced.text += token->sourceText();
        }
        // textStart was taken before appending, so a token that produced nothing gets an empty
        // text range.
        produced.pieces.push_back({token->tokenStart, token->tokenEnd, textStart, produced.text.size()});
    }
    return produced;
}

}  // namespace tes::dates
