#pragma once
// The clipboard cache through which clipboard transformations are applied: the clipboard's text
// (as a rich document, so that rich text keeps its formatting) and its HTML fragment, loaded at the
// first transformation of a run, transformed in place by each transformation that follows, and
// written back in one write before the next step of any other kind.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "production/ClipboardAccess.h"
#include "production/KeyArgs.h"
#include "richtext/RichDocument.h"

namespace tes {

// One representation of the clipboard's content. A transformer that cannot apply a transformation
// becomes inactive, and an inactive transformer writes nothing back. The base can apply none: each
// representation overrides what it can do.
class formatTransformerT {
public:
    virtual ~formatTransformerT() = default;

    bool active() const { return active_; }

    // Is the content unchanged since it was loaded?
    virtual bool isUnchanged() const = 0;
    // Is its plain text empty?
    virtual bool isEmpty() const = 0;

    virtual void capitalize(const keyArgsT&) { deactivate(); }
    virtual void lowerCase(const keyArgsT&) { deactivate(); }
    virtual void removeBlankLines(const keyArgsT&) { deactivate(); }
    virtual void removeDuplicateLines(const keyArgsT&) { deactivate(); }
    virtual void removeEmptyLines(const keyArgsT&) { deactivate(); }
    virtual void replaceAll(const keyArgsT&) { deactivate(); }
    virtual void setStyle(const keyArgsT&) { deactivate(); }
    virtual void sortLines(const keyArgsT&) { deactivate(); }
    virtual void swissKnife(const keyArgsT&) { deactivate(); }
    virtual void titleCase(const keyArgsT&) { deactivate(); }
    virtual void toggleCase(const keyArgsT&) { deactivate(); }
    virtual void translate(const keyArgsT&) { deactivate(); }
    virtual void trim(const keyArgsT&) { deactivate(); }
    virtual void trimLeft(const keyArgsT&) { deactivate(); }
    virtual void trimRight(const keyArgsT&) { deactivate(); }
    virtual void uncapitalize(const keyArgsT&) { deactivate(); }
    virtual void upperCase(const keyArgsT&) { deactivate(); }

    // Runs the transformation of a sub-kind (146..164); an unknown sub-kind deactivates.
    void apply(std::uint8_t subKind, const keyArgsT& args);

protected:
    void deactivate() { active_ = false; }

private:
    bool active_ = true;
};

// The text: a rich document loaded from the rich text, else the Unicode text, else the ANSI text.
class textTransformerT : public formatTransformerT {
public:
    static std::unique_ptr<textTransformerT> fromRichText(std::string_view rtf);
    static std::unique_ptr<textTransformerT> fromPlainText(std::u16string_view text);

    bool loadedFromRichText() const { return fromRichText_; }
    const RichDocument& document() const { return document_; }
    RichDocument& document() { return document_; }

    bool isUnchanged() const override { return document_ == loaded_; }
    bool isEmpty() const override { return document_.empty(); }

    // The text for the text formats, line breaks CR LF; the document written as RTF.
    std::u16string plainText() const { return plainTextWithCrLf(document_); }
    std::string richText() const;

    void lowerCase(const keyArgsT&) override;
    void upperCase(const keyArgsT&) override;
    void toggleCase(const keyArgsT&) override;
    void trim(const keyArgsT&) override;
    void trimLeft(const keyArgsT&) override;
    void trimRight(const keyArgsT&) override;

private:
    textTransformerT(RichDocument document, bool fromRichText);

    RichDocument document_;
    RichDocument loaded_;  // as loaded, to tell whether anything changed
    bool fromRichText_ = false;
};

// The HTML fragment of the clipboard's "HTML Format". Kept as UTF-8: bytes that are not valid
// UTF-8 then travel back unchanged instead of becoming replacement characters.
class htmlTransformerT : public formatTransformerT {
public:
    explicit htmlTransformerT(std::string fragment) : fragment_(fragment), loaded_(std::move(fragment)) {}

    const std::string& fragment() const { return fragment_; }

    bool isUnchanged() const override { return fragment_ == loaded_; }
    bool isEmpty() const override;

    void lowerCase(const keyArgsT&) override;
    void upperCase(const keyArgsT&) override;
    void toggleCase(const keyArgsT&) override;

private:
    std::string fragment_;
    std::string loaded_;
};

struct cacheT {
    bool hasText = false;         // CF_TEXT present
    bool hasUnicodeText = false;
    bool hasRichText = false;
    bool hasHtml = false;         // "HTML Format" present (with a readable fragment) and no rich text
    std::unique_ptr<textTransformerT> text;  // when any text or rich text was present
    std::unique_ptr<htmlTransformerT> html;  // when hasHtml
};

// Loads a cache from what the clipboard held; none when it held no text, rich text or HTML.
std::unique_ptr<cacheT> loadCache(const clipboardContentT& content);

// What flushing the cache writes: the text formats when the text transformer is active and text
// was held, the RTF when it is active and rich text was held, the "HTML Format" built from the
// fragment when the HTML transformer is active; and the paste directive: Unchanged when the rich
// text or the HTML is unchanged, else Empty when the text changed and any written representation
// is empty, else None.
clipboardWriteT contentToWrite(const cacheT& cache);

// The one cache, owned by the producer.
class TransformCache {
public:
    explicit TransformCache(ClipboardAccess& access) : access_(access) {}

    // TRANSFORM_CLIPBOARD_KEY: loads the cache from the clipboard when there is none (nothing
    // happens when the clipboard holds no text, rich text or HTML), then applies the transformation
    // to each active transformer. False when the clipboard could not be opened (shown).
    bool apply(std::uint8_t subKind, std::string_view arguments);

    // Before every step other than PLAY_EXPANSION_KEY and TRANSFORM_CLIPBOARD_KEY: writes the
    // cache back in one write and frees it. True when there was nothing to write or the write
    // succeeded; the cache is freed either way.
    bool flush();

    // On a production abort: frees the cache without writing.
    void discard() {
        cache_.reset();
        ++discards_;
    }

    bool exists() const { return cache_ != nullptr; }
    const cacheT* current() const { return cache_.get(); }

private:
    ClipboardAccess& access_;
    std::unique_ptr<cacheT> cache_;
    std::uint64_t discards_ = 0;
};

}  // namespace tes
