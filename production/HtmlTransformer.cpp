#include "production/HtmlTransformer.h"

#include "production/HtmlStyle.h"
#include "production/StyleArguments.h"
#include "richtext/HtmlText.h"

namespace tes {

bool htmlTransformerT::isEmpty() const { return htmlToPlainText(fragment_).empty(); }

void htmlTransformerT::lowerCase(const keyArgsT&) { fragment_ = lowerCaseHtml(fragment_); }
void htmlTransformerT::upperCase(const keyArgsT&) { fragment_ = upperCaseHtml(fragment_); }
void htmlTransformerT::toggleCase(const keyArgsT&) { fragment_ = toggleCaseHtml(fragment_); }

void htmlTransformerT::setStyle(const keyArgsT& args) {
    const styleRequestT style = styleRequestT::fromArguments(args);
    // What a toggle would do depends on the styles inside the fragment, which CSS cannot tell.
    if (style.hasToggle()) {
        deactivate();
        return;
    }
    fragment_ = styleHtmlFragment(fragment_, cssDeclarations(style));
}

}  // namespace tes
