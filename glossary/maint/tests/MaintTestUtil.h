#pragma once
// A pool over a fresh user folder, the maintenance operations on it, and helpers for glossary files.
#include <sys/stat.h>

#include "glossary/GlossaryBackup.h"
#include "glossary/maint/GlossaryMaint.h"
#include "glossary/pool/tests/PoolTestUtil.h"

namespace tes::testing {

class recordingMaintHost : public maintHostT {
public:
    std::vector<std::string> changed;  // display names, in order
    void glossaryChanged(const glossaryT& glossary) override { changed.push_back(glossary.displayName()); }
};

class maintFixture : public userFolderFixture {
protected:
    maintFixture() : pool(settings(), &ui), maint(pool, &host) { clearBackupSet(); }
    ~maintFixture() override { clearBackupSet(); }

    std::string write(const std::string& name, const std::string& type,
                      const std::vector<std::pair<std::string, std::string>>& entries,
                      const std::vector<std::string>& includes = {}) {
        return writeGlossary(name, xgloEntries(type, entries, includes));
    }
    static void makeReadOnly(const std::string& file) { ::chmod(file.c_str(), 0444); }
    // The glossary held open (as the active list or the viewer would) until the pool goes.
    glossaryT& hold(const std::string& file) {
        glossaryT* g = pool.open(file);
        if (g == nullptr) throw std::runtime_error("cannot open " + file);
        return *g;
    }

    scriptedUi ui;
    GlossaryPool pool;
    recordingMaintHost host;
    GlossaryMaint maint;
};

}  // namespace tes::testing
