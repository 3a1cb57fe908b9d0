// RTF reader: a token loop over the input with an explicit stack of group states (no recursion, so
// deep nesting cannot exhaust the stack).
#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/CharClass.h"
#include "base/Text.h"
#include "richtext/Rtf.h"

namespace tes {
namespace {

// Deeper groups are skipped whole: no word processor nests anywhere near this.
constexpr std::size_t kMaxGroupDepth = 256;
// Font and colour tables larger than this are cut (their entries are read, the rest is ignored).
constexpr std::size_t kMaxTableEntries = 16384;
constexpr int kMaxUnicodeSkip = 64;
constexpr int kMaxFontSize = 3276;  // half-points, the largest size word processors accept
constexpr char16_t kReplacement = 0xFFFD;

// Compares byte values and depends on no locale, so bytes above 0x7F never start or continue a
// control word.
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Returns the value of one hexadecimal digit, or -1 for any other byte; controlToken uses this to
// reject a malformed \'hh.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Says what the current group's characters are used for. Each GroupState carries one, so a change
// made inside a group ends when that group closes.
enum class Destination {
    Text,         // document text
    Skip,         // ignored: pictures, object data, field instructions, header tables, unknown \*
    FontTable,
    ColourTable,
    Object,       // an object: only its \result is text
    UnicodePair,  // \upr: the ANSI half is ignored, its \ud half is text
};

enum class Word {
    Unknown,
    // tables and destinations
    FontTable, ColourTable, SkipDestination, Object, Result, UnicodePair, UnicodeHalf,
    DefaultFont, Red, Green, Blue,
    // binary data
    Bin,
    // characters
    Par, Line, Tab, Page, Cell, Row, Unicode, UnicodeSkip,
    EmDash, EnDash, Bullet, LeftQuote, RightQuote, LeftDoubleQuote, RightDoubleQuote,
    EmSpace, EnSpace, QuarterEmSpace, ZeroWidthJoiner, ZeroWidthNonJoiner, LeftToRightMark, RightToLeftMark,
    // character formats
    Plain, Font, FontSize, Bold, Italic, Strike, Underline, UnderlineDouble, UnderlineDotted,
    UnderlineDashed, UnderlineWavy, UnderlineThick, UnderlineWords, UnderlineNone, TextColour,
    BackgroundColour, Hidden,
};

// The table is built once, on the first call. Its keys are string literals, so the string_views
// stay valid. Several spellings map to one Word, for example "strike" and "striked". Names that
// are not found are Word::Unknown.
const std::unordered_map<std::string_view, Word>& wordTable() {
    static const std::unordered_map<std::string_view, Word> table = [] {
        std::unordered_map<std::string_view, Word> t = {
            {"fonttbl", Word::FontTable}, {"colortbl", Word::ColourTable}, {"object", Word::Object},
            {"result", Word::Result}, {"upr", Word::UnicodePair}, {"ud", Word::UnicodeHalf},
            {"deff", Word::DefaultFont}, {"red", Word::Red}, {"green", Word::Green}, {"blue", Word::Blue},
            {"bin", Word::Bin},
            {"par", Word::Par}, {"line", Word::Line}, {"tab", Word::Tab}, {"page", Word::Page},
            {"cell", Word::Cell}, {"nestcell", Word::Cell}, {"row", Word::Row}, {"nestrow", Word::Row},
            {"u", Word::Unicode}, {"uc", Word::UnicodeSkip},
            {"emdash", Word::EmDash}, {"endash", Word::EnDash}, {"bullet", Word::Bullet},
            {"lquote", Word::LeftQuote}, {"rquote", Word::RightQuote}, {"ldblquote", Word::LeftDoubleQuote},
            {"rdblquote", Word::RightDoubleQuote}, {"emspace", Word::EmSpace}, {"enspace", Word::EnSpace},
            {"qmspace", Word::QuarterEmSpace}, {"zwj", Word::ZeroWidthJoiner},
            {"zwnj", Word::ZeroWidthNonJoiner}, {"ltrmark", Word::LeftToRightMark},
            {"rtlmark", Word::RightToLeftMark},
            {"plain", Word::Plain}, {"f", Word::Font}, {"fs", Word::FontSize}, {"b", Word::Bold},
            {"i", Word::Italic}, {"strike", Word::Strike}, {"striked", Word::Strike},
            {"ul", Word::Underline}, {"uldb", Word::UnderlineDouble}, {"uld", Word::UnderlineDotted},
            {"uldash", Word::UnderlineDashed}, {"uldashd", Word::UnderlineDashed},
            {"uldashdd", Word::UnderlineDashed}, {"ulldash", Word::UnderlineDashed},
            {"ulwave", Word::UnderlineWavy}, {"ulhwave", Word::UnderlineWavy},
            {"ululdbwave", Word::UnderlineWavy}, {"ulth", Word::UnderlineThick},
            {"ulthd", Word::UnderlineThick}, {"ulthdash", Word::UnderlineThick},
            {"ulthdashd", Word::UnderlineThick}, {"ulthdashdd", Word::UnderlineThick},
            {"ulthldash", Word::UnderlineThick}, {"ulw", Word::UnderlineWords},
            {"ulnone", Word::UnderlineNone}, {"cf", Word::TextColour}, {"cb", Word::BackgroundColour},
            {"highlight", Word::BackgroundColour}, {"chcbpat", Word::BackgroundColour}, {"v", Word::Hidden},
        };
        // Destinations whose content is not document text. Others marked with \* are skipped too.
        for (const std::string_view name :
             {"annotation", "atnauthor", "atnid", "atrfend", "atrfstart", "author", "bkmkend", "bkmkstart",
              "blipuid", "buptim", "colorschememapping", "comment", "company", "creatim", "datastore",
              "do", "doccomm", "docvar", "falt", "fchars", "filetbl", "fldinst", "footer", "footerf",
              "footerl", "footerr", "footnote", "ftncn", "ftnsep", "ftnsepc", "generator", "header",
              "headerf", "headerl", "headerr", "info", "keywords", "latentstyles", "lchars",
              "listoverridetable", "listpicture", "listtable", "mmathPr", "nesttableprops", "nonshppict",
              "objdata", "operator", "panose", "pgdsctbl", "pict", "pntxta", "pntxtb", "printim",
              "private", "revtbl", "revtim", "rsidtbl", "rxe", "shpinst", "stylesheet", "subject", "tc",
              "template", "themedata", "title", "txe", "userprops", "xe", "xmlnstbl"})
            t.emplace(name, Word::SkipDestination);
        return t;
    }();
    return table;
}

// One exists per open group. A new group starts as a copy of its parent's state, so properties set
// inside it vanish when it is popped. That is how RTF scopes formatting.
struct GroupState {
    Destination destination = Destination::Text;
    int font = -1;  // -1: the default font (\deff)
    int sizeHalfPoints = 0;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    tes::Underline underline = tes::Underline::None;
    int textColour = 0;        // colour table index; 0 is automatic
    int backgroundColour = 0;  // colour table index; 0 is none
    int unicodeSkip = 1;       // \uc: fallback characters after each \u
    bool hidden = false;       // \v: hidden text, which readers do not see
};

// Nothing is a token with no effect, such as a broken \'. End stops the reader.
enum class TokenKind { GroupStart, GroupEnd, ControlWord, ControlSymbol, HexByte, Text, Nothing, End };

struct Token {
    TokenKind kind = TokenKind::End;
    // Views into the input, valid only while the input is.
    std::string_view text;  // the word's name, or the run of plain text
    bool hasParam = false;
    int param = 0;
    char symbol = 0;  // control symbol, or the byte of \'hh
};

Token makeToken(TokenKind kind, std::string_view text = {}) {
    Token token;
    token.kind = kind;
    token.text = text;
    return token;
}

class Reader {
public:
    explicit Reader(std::string_view input) : in_(input) {}

    // Tokens are handled until the input ends or the outermost group closes; anything after that
    // closing brace is never read.
    RtfReadResult run() {
        RtfReadResult result;
        result.isRtf = true;
        bool finished = false;
        while (!finished) {
            const Token token = next();
            if (token.kind == TokenKind::End) break;
            finished = handle(token);
        }
        flushPending();
        // A high surrogate still waiting for its partner at the end is written as U+FFFD.
        if (heldHighSurrogate_ != 0) {
            appendUnit(kReplacement);
            flushPending();
        }
        // A trailing \par ends the last paragraph; it does not start an empty one.
        const std::u16string& text = document_.text();
        // Example: "{\rtf1 a\par}" reads as "a", not as "a" followed by an empty paragraph.
        if (!text.empty() && text.back() == kParagraphMark) document_.erase({text.size() - 1, text.size()});
        result.document = std::move(document_);
        result.complete = finished;
        return result;
    }

private:
    // ---- tokens ----------------------------------------------------------------------------------

    Token next() {
        // Splits the input into braces, a control sequence, or a run of plain bytes up to the next
        // brace, backslash or line end. Raw CR and LF are skipped here.
        while (pos_ < in_.size()) {
            const char c = in_[pos_];
            if (c == '{') {
                ++pos_;
                return makeToken(TokenKind::GroupStart);
            }
            if (c == '}') {
                ++pos_;
                return makeToken(TokenKind::GroupEnd);
            }
            if (c == '\\') return controlToken();
            if (c == '\r' || c == '\n') {  // line ends in RTF source are not text
                ++pos_;
                continue;
            }
            const std::size_t start = pos_;
            while (pos_ < in_.size()) {
                const char d = in_[pos_];
                if (d == '{' || d == '}' || d == '\\' || d == '\r' || d == '\n') break;
                ++pos_;
            }
            return makeToken(TokenKind::Text, in_.substr(start, pos_ - start));
        }
        return makeToken(TokenKind::End);
    }

    Token controlToken() {
        ++pos_;  // the backslash
        // A backslash as the last byte gives End, which stops the reader.
        if (pos_ >= in_.size()) return makeToken(TokenKind::End);
        const char c = in_[pos_];
        if (isAsciiLetter(c)) {
            const std::size_t start = pos_;
            while (pos_ < in_.size() && isAsciiLetter(in_[pos_])) ++pos_;
            Token token = makeToken(TokenKind::ControlWord, in_.substr(start, pos_ - start));
            // '-' is a sign only when a digit follows it. In "\b-x", "-x" stays text.
            const bool negative = pos_ + 1 < in_.size() && in_[pos_] == '-' && isAsciiDigit(in_[pos_ + 1]);
            if (negative) ++pos_;
            if (pos_ < in_.size() && isAsciiDigit(in_[pos_])) {
                // Saturates instead of overflowing; an absurd number is then refused by its word.
                long long value = 0;
                while (pos_ < in_.size() && isAsciiDigit(in_[pos_])) {
                    // Capping at 2^40 at each digit keeps value * 10 far from long long overflow.
                    // For example, "\fs99999999999" saturates, is clamped to INT_MAX, and FontSize
                    // then caps it at 3276.
                    value = std::min<long long>(value * 10 + (in_[pos_] - '0'), 1LL << 40);
                    ++pos_;
                }
                if (negative) value = -value;
                token.hasParam = true;
                token.param = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
            }
            if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;  // the delimiter belongs to the word
            return token;
        }
        // The symbol byte itself is consumed.
        ++pos_;
        if (c == '\'') {
            if (pos_ + 1 < in_.size() && hexValue(in_[pos_]) >= 0 && hexValue(in_[pos_ + 1]) >= 0) {
                Token token = makeToken(TokenKind::HexByte);
                token.symbol = static_cast<char>(hexValue(in_[pos_]) * 16 + hexValue(in_[pos_ + 1]));
                pos_ += 2;
                return token;
            }
            return makeToken(TokenKind::Nothing);  // a broken \' is dropped, the following text kept
        }
        Token token = makeToken(TokenKind::ControlSymbol);
        token.symbol = c;
        return token;
    }

    // ---- dispatch --------------------------------------------------------------------------------

    // Returns true when the outermost group has closed.
    bool handle(const Token& token) {
        // While a too-deep group is skipped, only braces are counted, until the brace matching the
        // refused one. \bin is still honoured so binary bytes that happen to be braces do not
        // upset the count.
        if (overflowDepth_ > 0) {
            if (token.kind == TokenKind::GroupStart) ++overflowDepth_;
            if (token.kind == TokenKind::GroupEnd) --overflowDepth_;
            if (token.kind == TokenKind::ControlWord && token.text == "bin") skipBinary(token);
            return false;
        }
        switch (token.kind) {
            case TokenKind::GroupStart:
                fallbackToSkip_ = 0;
                ignorableNext_ = false;
                if (groups_.empty()) {
                    groups_.emplace_back();
                } else if (groups_.size() >= kMaxGroupDepth) {
                    // At the depth limit, the new group is not pushed; overflowDepth_ = 1 stands
                    // for it.
                    overflowDepth_ = 1;
                } else {
                    groups_.push_back(groups_.back());
                }
                return false;
            case TokenKind::GroupEnd:
                fallbackToSkip_ = 0;
                ignorableNext_ = false;
                // A closing brace with no open group is ignored.
                if (groups_.empty()) return false;
                endGroup();
                // True only when this brace popped the outermost group.
                return groups_.empty();
            case TokenKind::ControlWord:
            case TokenKind::ControlSymbol:
            case TokenKind::HexByte:
                if (fallbackToSkip_ > 0) {  // each counts as one fallback character
                    --fallbackToSkip_;
                    ignorableNext_ = false;
                    return false;
                }
                if (token.kind == TokenKind::ControlWord)
                    controlWord(token);
                else if (token.kind == TokenKind::ControlSymbol)
                    controlSymbol(token.symbol);
                else {
                    ignorableNext_ = false;
                    textByte(token.symbol);
                }
                return false;
            case TokenKind::Text:
                ignorableNext_ = false;
                text(token.text);
                return false;
            case TokenKind::Nothing:
            case TokenKind::End:
                return false;
        }
        return false;
    }

    GroupState& state() { return groups_.back(); }
    // Where characters go; hidden text goes nowhere.
    Destination destination() const {
        if (groups_.empty()) return Destination::Skip;
        const GroupState& st = groups_.back();
        return st.hidden && st.destination == Destination::Text ? Destination::Skip : st.destination;
    }

    void endGroup() {
        // A font entry that ends at its group's closing brace without a ';' is stored here.
        if (groups_.back().destination == Destination::FontTable) commitFont();
        const GroupState closed = groups_.back();
        groups_.pop_back();
        if (!groups_.empty()) {
            const GroupState& now = groups_.back();
            if (closed.font != now.font || closed.sizeHalfPoints != now.sizeHalfPoints ||
                closed.bold != now.bold || closed.italic != now.italic || closed.strike != now.strike ||
                closed.underline != now.underline || closed.textColour != now.textColour ||
                closed.backgroundColour != now.backgroundColour)
                formatDirty_ = true;
        }
    }

    void controlWord(const Token& token) {
        if (groups_.empty()) return;
        const auto found = wordTable().find(token.text);
        const Word word = found == wordTable().end() ? Word::Unknown : found->second;
        // The \* flag applies only to the word right after it, so it is read and then cleared.
        const bool ignorable = ignorableNext_;
        ignorableNext_ = false;

        // Binary data is skipped in every destination, so its bytes are never tokenised.
        if (word == Word::Bin) {
            skipBinary(token);
            return;
        }
        GroupState& st = state();
        switch (word) {
            case Word::FontTable: st.destination = Destination::FontTable; return;
            case Word::ColourTable: st.destination = Destination::ColourTable; return;
            case Word::SkipDestination: st.destination = Destination::Skip; return;
            case Word::Object:
                // An object is entered only from Text, so an object inside a skipped destination
                // stays skipped. Its nested \result group copies Object and switches back to Text,
                // so only the result is read.
                if (st.destination == Destination::Text) st.destination = Destination::Object;
                return;
            case Word::Result:
                if (st.destination == Destination::Object) st.destination = Destination::Text;
                return;
            case Word::UnicodePair:
                if (st.destination == Destination::Text) st.destination = Destination::UnicodePair;
                return;
            case Word::UnicodeHalf:
                if (st.destination == Destination::UnicodePair) st.destination = Destination::Text;
                return;
            case Word::DefaultFont:
                // \deff is taken in any destination. It changes the font of every group whose font
                // is still -1.
                if (token.hasParam) {
                    defaultFont_ = token.param;
                    formatDirty_ = true;
                }
                return;
            case Word::UnicodeSkip:
                if (token.hasParam) st.unicodeSkip = std::clamp(token.param, 0, kMaxUnicodeSkip);
                return;
            default:
                break;
        }
        if (word == Word::Unknown) {
            // Unknown words are ignored, except right after \*, where the whole group is skipped.
            if (ignorable) st.destination = Destination::Skip;
            return;
        }
        switch (st.destination) {
            case Destination::Text: textWord(word, token); return;
            case Destination::FontTable: fontTableWord(word, token); return;
            case Destination::ColourTable: colourTableWord(word, token); return;
            case Destination::Skip:
            case Destination::Object:
            case Destination::UnicodePair: return;
        }
    }

    void skipBinary(const Token& token) {
        const std::size_t remaining = in_.size() - pos_;
        // The count is clamped to what is left of the input. A missing, zero or negative count
        // skips nothing.
        const std::size_t count = token.hasParam && token.param > 0 ? static_cast<std::size_t>(token.param) : 0;
        pos_ += std::min(count, remaining);
    }

    void controlSymbol(char symbol) {
        if (symbol == '*') {
            ignorableNext_ = true;
            return;
        }
        ignorableNext_ = false;
        switch (symbol) {
            case '\\':
            case '{':
            case '}': textByte(symbol); return;
            case '\r':
            case '\n':  // a backslash before a line end is a paragraph mark
                if (destination() == Destination::Text) emitStructural(kParagraphMark);
                return;
            case '~': unicodeChar(0x00A0); return;
            case '-': unicodeChar(0x00AD); return;
            case '_': unicodeChar(0x2011); return;
            case '\t': unicodeChar(u'\t'); return;
            default: return;  // \: \| and unknown symbols
        }
    }

    // ---- text -------------------------------------------------------------------------------------

    void text(std::string_view run) {
        if (fallbackToSkip_ > 0) {
            const std::size_t skipped = std::min(run.size(), static_cast<std::size_t>(fallbackToSkip_));
            fallbackToSkip_ -= static_cast<int>(skipped);
            run.remove_prefix(skipped);
        }
        switch (destination()) {
            case Destination::Text:
                for (const char c : run) byteChar(c);
                return;
            case Destination::FontTable:
                for (const char c : run) {
                    // In the font table, ';' ends an entry and every other byte goes into the font
                    // name.
                    if (c == ';')
                        commitFont();
                    else
                        fontChar(cp1252ToUnicode(c));
                }
                return;
            case Destination::ColourTable:
                // Colour components arrive as control words, so the only text byte that matters is
                // ';', which ends an entry.
                for (const char c : run)
                    if (c == ';') commitColour();
                return;
            default:
                return;
        }
    }

    // A character given as a byte of the code page: plain text, \'hh and escaped symbols.
    void textByte(char c) {
        switch (destination()) {
            case Destination::Text: byteChar(c); return;
            case Destination::FontTable:
                if (c == ';')
                    commitFont();
                else
                    fontChar(cp1252ToUnicode(c));
                return;
            case Destination::ColourTable:
                if (c == ';') commitColour();
                return;
            default: return;
        }
    }

    void byteChar(char c) {
        const auto b = static_cast<unsigned char>(c);
        // Raw CR and LF never reach this point, so this drops the other control bytes.
        if (b < 0x20 && b != '\t') return;  // control characters are not text
        appendUnit(static_cast<char16_t>(cp1252ToUnicode(c)));
    }

    // A character given by its Unicode value (\uN and the named characters).
    void unicodeChar(char16_t unit) {
        switch (destination()) {
            case Destination::Text:
                // Control units other than tab are dropped, as they are for bytes.
                if (unit < 0x20 && unit != u'\t') return;
                appendUnit(unit);
                return;
            case Destination::FontTable: fontChar(unit); return;
            default: return;
        }
    }

    // Paragraph marks, line breaks and tabs that come from control words.
    void emitStructural(char16_t unit) {
        if (destination() == Destination::Text) appendUnit(unit);
    }

    void appendUnit(char16_t unit) {
        // Surrogates must come in pairs; a lone half becomes U+FFFD.
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (heldHighSurrogate_ != 0) pushUnit(kReplacement);
            heldHighSurrogate_ = unit;
            return;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (heldHighSurrogate_ != 0) {
                pushUnit(heldHighSurrogate_);
                pushUnit(unit);
                heldHighSurrogate_ = 0;
            } else {
                pushUnit(kReplacement);
            }
            return;
        }
        if (heldHighSurrogate_ != 0) {
            pushUnit(kReplacement);
            heldHighSurrogate_ = 0;
        }
        pushUnit(unit);
    }

    void pushUnit(char16_t unit) {
        // The format is rebuilt only after something marked it dirty. If it equals the buffered
        // run's format, the buffer keeps growing, so formatting words that change nothing do not
        // split the text.
        if (formatDirty_) {
            CharFormat format = currentFormat();
            if (format != pendingFormat_) {
                flushPending();
                pendingFormat_ = std::move(format);
            }
            formatDirty_ = false;
        }
        pending_.push_back(unit);
    }

    void flushPending() {
        if (pending_.empty()) return;
        // pending_ never holds LF, so append stores it as it is.
        document_.append(pending_, pendingFormat_);
        pending_.clear();
    }

    CharFormat currentFormat() const {
        CharFormat format;
        if (groups_.empty()) return format;
        const GroupState& st = groups_.back();
        // Font -1 means the \deff font. A number missing from the table leaves the name empty,
        // which means the reader's default font.
        const auto font = fonts_.find(st.font >= 0 ? st.font : defaultFont_);
        if (font != fonts_.end()) format.fontName = font->second;
        format.sizeHalfPoints = st.sizeHalfPoints;
        format.bold = st.bold;
        format.italic = st.italic;
        format.strike = st.strike;
        format.underline = st.underline;
        format.textColour = colour(st.textColour);
        format.backgroundColour = colour(st.backgroundColour);
        return format;
    }

    std::optional<Colour> colour(int index) const {
        // Index 0, negative indexes and indexes past the table give no colour; so does a table
        // entry that had no components.
        if (index <= 0 || static_cast<std::size_t>(index) >= colours_.size()) return std::nullopt;
        return colours_[static_cast<std::size_t>(index)];
    }

    void textWord(Word word, const Token& token) {
        GroupState& st = state();
        // A word with no number, or with a non-zero number, turns the property on; "\b0" turns it
        // off.
        const bool on = !token.hasParam || token.param != 0;
        const auto underline = [&](tes::Underline style) {
            st.underline = on ? style : tes::Underline::None;
            formatDirty_ = true;
        };
        switch (word) {
            case Word::Par:
            case Word::Page: emitStructural(kParagraphMark); return;
            case Word::Line: emitStructural(kLineBreak); return;
            case Word::Tab: emitStructural(u'\t'); return;
            case Word::Cell:
                emitStructural(u'\t');
                flushPending();
                // Records the length just after this tab, so that \row can find it.
                lastCellTabEnd_ = document_.length();
                return;
            case Word::Row:
                // Cells are separated by tabs: the tab of a row's last cell goes.
                flushPending();
                // The tab goes only if nothing followed it since the last \cell and no surrogate
                // is held. "a\cell b\cell\row" gives "a", tab, "b", then a paragraph mark.
                if (heldHighSurrogate_ == 0 && lastCellTabEnd_ == document_.length() && lastCellTabEnd_ > 0 &&
                    document_.text().back() == u'\t')
                    document_.erase({lastCellTabEnd_ - 1, lastCellTabEnd_});
                lastCellTabEnd_ = std::u16string::npos;
                emitStructural(kParagraphMark);
                return;
            case Word::Unicode: unicodeWord(token); return;
            case Word::EmDash: unicodeChar(0x2014); return;
            case Word::EnDash: unicodeChar(0x2013); return;
            case Word::Bullet: unicodeChar(0x2022); return;
            case Word::LeftQuote: unicodeChar(0x2018); return;
            case Word::RightQuote: unicodeChar(0x2019); return;
            case Word::LeftDoubleQuote: unicodeChar(0x201C); return;
            case Word::RightDoubleQuote: unicodeChar(0x201D); return;
            case Word::EmSpace: unicodeChar(0x2003); return;
            case Word::EnSpace: unicodeChar(0x2002); return;
            case Word::QuarterEmSpace: unicodeChar(0x2005); return;
            case Word::ZeroWidthJoiner: unicodeChar(0x200D); return;
            case Word::ZeroWidthNonJoiner: unicodeChar(0x200C); return;
            case Word::LeftToRightMark: unicodeChar(0x200E); return;
            case Word::RightToLeftMark: unicodeChar(0x200F); return;
            case Word::Plain: {
                const int skip = st.unicodeSkip;
                const Destination dest = st.destination;
                st = GroupState{};
                st.unicodeSkip = skip;
                st.destination = dest;
                formatDirty_ = true;
                return;
            }
            case Word::Font:
                if (token.hasParam) st.font = token.param;
                formatDirty_ = true;
                return;
            case Word::FontSize:
                // No number, zero or a negative number gives 0, the reader's default size; larger
                // sizes are capped.
                st.sizeHalfPoints = token.hasParam && token.param > 0 ? std::min(token.param, kMaxFontSize) : 0;
                formatDirty_ = true;
                return;
            // Hidden changes destination(), not the format, so it does not mark the format dirty.
            case Word::Hidden: st.hidden = on; return;
            case Word::Bold: st.bold = on; formatDirty_ = true; return;
            case Word::Italic: st.italic = on; formatDirty_ = true; return;
            case Word::Strike: st.strike = on; formatDirty_ = true; return;
            case Word::Underline: underline(tes::Underline::Single); return;
            case Word::UnderlineDouble: underline(tes::Underline::Double); return;
            case Word::UnderlineDotted: underline(tes::Underline::Dotted); return;
            case Word::UnderlineDashed: underline(tes::Underline::Dashed); return;
            case Word::UnderlineWavy: underline(tes::Underline::Wavy); return;
            case Word::UnderlineThick: underline(tes::Underline::Thick); return;
            case Word::UnderlineWords: underline(tes::Underline::Words); return;
            case Word::UnderlineNone: st.underline = tes::Underline::None; formatDirty_ = true; return;
            // \cf with no number gives index 0, automatic.
            case Word::TextColour: st.textColour = token.hasParam ? token.param : 0; formatDirty_ = true; return;
            case Word::BackgroundColour:
                st.backgroundColour = token.hasParam ? token.param : 0;
                formatDirty_ = true;
                return;
            default: return;
        }
    }

    void unicodeWord(const Token& token) {
        if (!token.hasParam) return;
        // RTF writes values above 32767 as negative 16-bit numbers.
        int value = token.param;
        if (value < 0) value += 65536;
        unicodeChar(value >= 0 && value <= 0xFFFF ? static_cast<char16_t>(value) : kReplacement);
        // The fallback count is set even when the character was dropped, for example as hidden
        // text, so its fallback is still skipped.
        fallbackToSkip_ = state().unicodeSkip;
    }

    // ---- font and colour tables -------------------------------------------------------------------

    void fontTableWord(Word word, const Token& token) {
        // \f<n> inside the table starts a new entry and stores any unfinished one first.
        if (word == Word::Font && token.hasParam) {
            commitFont();
            fontNumber_ = token.param;
        } else if (word == Word::Unicode && token.hasParam) {
            int value = token.param;
            if (value < 0) value += 65536;
            if (value >= 0x20 && value <= 0xFFFF) fontChar(static_cast<char16_t>(value));
            fallbackToSkip_ = state().unicodeSkip;
        }
    }

    void fontChar(char32_t c) {
        // Control characters are dropped, and a font name is capped at 256 units.
        if (c < 0x20 || fontName_.size() >= 256) return;
        fontName_.push_back(static_cast<char16_t>(c));
    }

    void commitFont() {
        // A ';' with no \f before it stores nothing. Once the table holds kMaxTableEntries fonts,
        // new numbers are refused, but a number already present can still be replaced.
        if (fontNumber_ >= 0 && (fonts_.size() < kMaxTableEntries || fonts_.count(fontNumber_))) {
            std::u16string name = fontName_;
            while (!name.empty() && name.back() == u' ') name.pop_back();
            while (!name.empty() && name.front() == u' ') name.erase(0, 1);
            fonts_[fontNumber_] = std::move(name);
            formatDirty_ = true;
        }
        fontNumber_ = -1;
        fontName_.clear();
    }

    void colourTableWord(Word word, const Token& token) {
        if (!token.hasParam) return;
        // Components are clamped to 0..255 so that each fits its byte of Colour.
        const auto component = static_cast<Colour>(std::clamp(token.param, 0, 255));
        switch (word) {
            case Word::Red: red_ = component; break;
            case Word::Green: green_ = component; break;
            case Word::Blue: blue_ = component; break;
            default: return;
        }
        colourSeen_ = true;
    }

    void commitColour() {
        if (colours_.size() < kMaxTableEntries) {
            // Red goes in the low byte: "\red255\green128\blue0;" gives 0x000080FF.
            if (colourSeen_)
                colours_.push_back(red_ | (green_ << 8) | (blue_ << 16));
            else
                colours_.push_back(std::nullopt);  // an empty entry: automatic
            formatDirty_ = true;
        }
        // Components are reset so that the next entry starts empty.
        red_ = green_ = blue_ = 0;
        colourSeen_ = false;
    }

    // ---- state ------------------------------------------------------------------------------------

    std::string_view in_;
    std::size_t pos_ = 0;
    std::vector<GroupState> groups_;
    // Counts open braces inside a refused group; 0 when no group is being skipped.
    std::size_t overflowDepth_ = 0;
    bool ignorableNext_ = false;
    int fallbackToSkip_ = 0;

    std::map<int, std::u16string> fonts_;
    int defaultFont_ = 0;
    int fontNumber_ = -1;
    std::u16string fontName_;
    std::vector<std::optional<Colour>> colours_;
    Colour red_ = 0, green_ = 0, blue_ = 0;
    bool colourSeen_ = false;

    RichDocument document_;
    std::u16string pending_;
    CharFormat pendingFormat_;
    // Starts true so the first character computes its format.
    bool formatDirty_ = true;
    // 0 when no high surrogate is held.
    char16_t heldHighSurrogate_ = 0;
    // npos when no \cell tab is waiting for a \row.
    std::size_t lastCellTabEnd_ = std::u16string::npos;
};

}  // namespace

bool looksLikeRtf(std::string_view text) {
    constexpr std::string_view prefix = "{\\rtf";
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        // Upper-case ASCII is lowered so that "{\RTF" matches the lower-case prefix.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

RtfReadResult readRtf(std::string_view rtf) {
    if (!looksLikeRtf(rtf)) {
        RtfReadResult result;
        // Non-RTF input is taken as program text: isRtf stays false and complete is true.
        result.document = RichDocument::fromPlainText(toUtf16(rtf));
        result.complete = true;
        return result;
    }
    return Reader(rtf).run();
}

// Paragraph marks and line breaks both become CR LF.
std::u16string rtfToPlainText(std::string_view rtf) { return plainTextWithCrLf(readRtf(rtf).document); }

}  // namespace tes
