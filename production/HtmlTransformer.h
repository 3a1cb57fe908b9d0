#pragma once
// The HTML side of the clipboard cache: the fragment of the clipboard's "HTML Format". Kept as UTF-8:
// bytes that are not valid UTF-8 then travel back unchanged instead of becoming replacement
// characters. It takes the case changes and SetStyle; any other transformation makes it inactive,
// and the clipboard is then written back without HTML.
#include <string>

#include "production/FormatTransformer.h"

namespace tes {

class htmlTransformerT : public formatTransformerT {
public:
    explicit htmlTransformerT(std::string fragment) : fragment_(fragment), loaded_(std::move(fragment)) {}

    const std::string& fragment() const { return fragment_; }

    bool isUnchanged() const override { return fragment_ == loaded_; }
    bool isEmpty() const override;

    void lowerCase(const keyArgsT&) override;
    void upperCase(const keyArgsT&) override;
    void toggleCase(const keyArgsT&) override;
    void setStyle(const keyArgsT&) override;

private:
    std::string fragment_;
    std::string loaded_;
};

}  // namespace tes
