#include "api/protocol/ApiResult.h"

namespace tes {

ApiResult apiResultFromEntryOperation(int r) {
    switch (r) {
    case 1: return ApiResult::Done;
    case 2: return ApiResult::GlossaryNotFound;
    case 3: return ApiResult::TargetGlossaryNotFound;
    case 4: return ApiResult::GlossaryNotLoaded;
    case 5: return ApiResult::TargetGlossaryNotLoaded;
    default: break;
    }
    // The validation results keep their order five places further on.
    if (r >= 6 && r <= 17) return static_cast<ApiResult>(r + 5);
    return ApiResult::EntryOperationFailed;
}

}  // namespace tes
