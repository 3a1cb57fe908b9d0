#pragma once
// One representation of the clipboard's content that transformations are applied to. A transformer
// that cannot apply a transformation becomes inactive, and an inactive transformer writes nothing
// back. The base can apply none: each representation overrides what it can do.
#include <cstdint>
#include <string>

#include "production/KeyArgs.h"
#include "production/TranslationGlossaries.h"

namespace tes {

// What a transformation may need beyond its arguments, and how it reports a failure.
struct transformServicesT {
    TranslationGlossaries* glossaries = nullptr;
    std::string failure;  // set by a transformation that failed: the message to show
};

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
    virtual void translate(const keyArgsT&, transformServicesT&) { deactivate(); }
    virtual void trim(const keyArgsT&) { deactivate(); }
    virtual void trimLeft(const keyArgsT&) { deactivate(); }
    virtual void trimRight(const keyArgsT&) { deactivate(); }
    virtual void uncapitalize(const keyArgsT&) { deactivate(); }
    virtual void upperCase(const keyArgsT&) { deactivate(); }

    // Runs the transformation of a sub-kind (146..164); an unknown sub-kind deactivates.
    void apply(std::uint8_t subKind, const keyArgsT& args, transformServicesT& services);

protected:
    void deactivate() { active_ = false; }

private:
    bool active_ = true;
};

}  // namespace tes
