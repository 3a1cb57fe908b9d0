#pragma once
// The text side of the clipboard cache: a rich document loaded from the rich text, else the Unicode
// text, else the ANSI text (or that text with the formats of the HTML copied with it). Every transformation works on the whole document and keeps the formats
// of the characters it keeps.
#include <memory>
#include <string>
#include <string_view>

#include "production/FormatTransformer.h"
#include "richtext/RichDocument.h"

namespace tes {

class textTransformerT : public formatTransformerT {
public:
    static std::unique_ptr<textTransformerT> fromRichText(std::string_view rtf);
    static std::unique_ptr<textTransformerT> fromPlainText(std::u16string_view text);
    // The plain text with the formats of the HTML copied with it (UTF-8).
    static std::unique_ptr<textTransformerT> fromHtml(std::u16string_view text, std::string_view html);

    bool loadedFromRichText() const { return fromRichText_; }
    const RichDocument& document() const { return document_; }
    RichDocument& document() { return document_; }

    bool isUnchanged() const override { return document_ == loaded_; }
    bool isEmpty() const override { return document_.empty(); }

    // The text for the text formats, line breaks CR LF; the document written as RTF.
    std::u16string plainText() const { return plainTextWithCrLf(document_); }
    std::string richText() const;
    std::string html() const;  // a UTF-8 fragment

    void capitalize(const keyArgsT&) override;
    void lowerCase(const keyArgsT&) override;
    void removeBlankLines(const keyArgsT&) override;
    void removeDuplicateLines(const keyArgsT&) override;
    void removeEmptyLines(const keyArgsT&) override;
    void replaceAll(const keyArgsT&) override;
    void setStyle(const keyArgsT&) override;
    void sortLines(const keyArgsT&) override;
    void swissKnife(const keyArgsT&) override;
    void titleCase(const keyArgsT&) override;
    void toggleCase(const keyArgsT&) override;
    void translate(const keyArgsT&, transformServicesT&) override;
    void trim(const keyArgsT&) override;
    void trimLeft(const keyArgsT&) override;
    void trimRight(const keyArgsT&) override;
    void uncapitalize(const keyArgsT&) override;
    void upperCase(const keyArgsT&) override;

private:
    textTransformerT(RichDocument document, bool fromRichText);

    RichDocument document_;
    RichDocument loaded_;  // as loaded, to tell whether anything changed
    bool fromRichText_ = false;
};

}  // namespace tes
