/*
 * Reads and writes window positions and sizes as integers in the Layout section of the main
 * settings file, and keeps restored windows on a monitor. Each read takes the stored value when it
 * is in range and otherwise a default derived from the primary work area. It then passes the
 * result through clampToWorkArea, which uses nearestWorkArea to choose the monitor. Writes group a
 * window's keys into one editIniFile call. placementName maps component names to the names used in
 * those keys.
 */
#include "settings/WindowPlacement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "settings/IniUtils.h"
#include "settings/TesConfig.h"

namespace tes {
namespace {

constexpr std::string_view layoutSection = "Layout";

// Builds a key from a window name and one letter, for example "Compiler" and 'X' give "CompilerX".
std::string key(std::string_view name, char suffix) { return std::string(name) + suffix; }

// Widened to 64 bits before subtracting so that large coordinates cannot overflow int. Touching or
// separate rectangles give a width or height of zero or less, and so an area of 0.
std::int64_t overlapArea(const rectT& a, const rectT& b) {
    const std::int64_t w = std::int64_t{std::min(a.right, b.right)} - std::max(a.left, b.left);
    const std::int64_t h = std::int64_t{std::min(a.bottom, b.bottom)} - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

// Each axis measures the gap between the rectangles and is 0 where they overlap on that axis. For
// example, a rect whose left is 2000 beside an area whose right is 1920 gives dx 80, dy 0 and a
// result of 6400.
std::int64_t distanceSquared(const rectT& a, const rectT& b) {
    const std::int64_t dx = std::max<std::int64_t>({0, std::int64_t{b.left} - a.right, std::int64_t{a.left} - b.right});
    const std::int64_t dy = std::max<std::int64_t>({0, std::int64_t{b.top} - a.bottom, std::int64_t{a.top} - b.bottom});
    return dx * dx + dy * dy;
}

// With no monitors reported, a 1024 by 768 area at the origin stands in so that defaults and
// clamping still have bounds.
rectT primaryWorkArea(const std::vector<rectT>& workAreas) {
    return workAreas.empty() ? rectT{0, 0, 1024, 768} : workAreas.front();
}

// The right and bottom edges are pulled in first, then the left and top. For an area from 0 to
// 1920, w 800 and x 1500, x becomes min(1500, 1120) = 1120. A window wider than the area ends at
// area.left, because the max is applied last.
void clampToWorkArea(windowPlacementT& p, const std::vector<rectT>& workAreas) {
    const rectT area = nearestWorkArea(rectT{p.x, p.y, p.x + p.w, p.y + p.h}, workAreas);
    p.x = std::max(area.left, std::min(p.x, area.right - p.w));
    p.y = std::max(area.top, std::min(p.y, area.bottom - p.h));
}

// Keeps x + w and y + h inside int whatever the file holds.
constexpr int maxCoordinate = 1 << 24;

// Any value beyond ±maxCoordinate is treated as absent and replaced by the default.
int readCoordinate(const iniTextT& ini, const std::string& k, int defaultValue) {
    const int value = readInteger(ini, layoutSection, k, defaultValue);
    return value >= -maxCoordinate && value <= maxCoordinate ? value : defaultValue;
}

// A stored size below the caller's minimum or above maxCoordinate falls back to the default. For
// example, with a minimum of 300, a stored 100 yields the default.
int readExtent(const iniTextT& ini, const std::string& k, int minimum, int defaultValue) {
    const int value = readInteger(ini, layoutSection, k, defaultValue);
    return value < minimum || value > maxCoordinate ? defaultValue : value;
}

}  // namespace

// Ties keep the earlier entry, so the primary, which comes first, wins an even split.
rectT nearestWorkArea(const rectT& rect, const std::vector<rectT>& workAreas) {
    if (workAreas.empty()) return primaryWorkArea(workAreas);
    const rectT* best = &workAreas.front();
    // Starting at -1 lets the first area win even with zero overlap, so best always points into
    // the vector.
    std::int64_t bestOverlap = -1;
    for (const rectT& area : workAreas) {
        const std::int64_t overlap = overlapArea(rect, area);
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = &area;
        }
    }
    // Only a rectangle that overlaps no monitor at all falls through to the distance search.
    if (bestOverlap > 0) return *best;
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (const rectT& area : workAreas) {
        const std::int64_t distance = distanceSquared(rect, area);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &area;
        }
    }
    return *best;
}

windowPlacementT readWindowPlacement(const iniTextT& ini, std::string_view name, int minWidth, int minHeight,
                                     int defaultWidth, int defaultHeight, const std::vector<rectT>& workAreas) {
    const rectT primary = primaryWorkArea(workAreas);
    // Raising the defaults to the minima first keeps the default size valid and makes the default
    // x use the width that will actually apply.
    defaultWidth = std::max(defaultWidth, minWidth);
    defaultHeight = std::max(defaultHeight, minHeight);
    windowPlacementT p;
    p.w = readExtent(ini, key(name, 'W'), minWidth, defaultWidth);
    p.h = readExtent(ini, key(name, 'H'), minHeight, defaultHeight);
    // The default x is half of the room the work area leaves beside the default width. For
    // example, (1920 - 800) / 2 = 560.
    p.x = readCoordinate(ini, key(name, 'X'), (primary.right - primary.left - defaultWidth) / 2);
    p.y = readCoordinate(ini, key(name, 'Y'), primary.top + 50);
    clampToWorkArea(p, workAreas);
    return p;
}

windowPlacementT readWindowPlacement(std::string_view name, int minWidth, int minHeight, int defaultWidth,
                                     int defaultHeight, const std::vector<rectT>& workAreas) {
    return readWindowPlacement(loadIniText(mainSettingsFile()), name, minWidth, minHeight, defaultWidth, defaultHeight,
                               workAreas);
}

windowPlacementT readMainWindowPlacement(const iniTextT& ini, int minWidth, int defaultWidth, int contentHeight,
                                         const std::vector<rectT>& workAreas) {
    const rectT primary = primaryWorkArea(workAreas);
    defaultWidth = std::max(defaultWidth, minWidth);
    windowPlacementT p;
    p.w = readExtent(ini, key(mainWindowPlacementName, 'W'), minWidth, defaultWidth);
    // The height is not read from the file; it always equals the content height passed in.
    p.h = contentHeight;
    p.x = readCoordinate(ini, key(mainWindowPlacementName, 'X'), (primary.right - primary.left - defaultWidth) / 2);
    // By default the window's bottom edge sits on the primary work area's bottom.
    p.y = readCoordinate(ini, key(mainWindowPlacementName, 'Y'), primary.bottom - contentHeight);
    clampToWorkArea(p, workAreas);
    return p;
}

windowPlacementT readMainWindowPlacement(int minWidth, int defaultWidth, int contentHeight,
                                         const std::vector<rectT>& workAreas) {
    return readMainWindowPlacement(loadIniText(mainSettingsFile()), minWidth, defaultWidth, contentHeight, workAreas);
}

bool writeWindowPlacement(std::string_view name, const windowPlacementT& placement) {
    // All four keys go through a single editIniFile call, and its result is returned.
    return editIniFile(mainSettingsFile(), [&](iniTextT& ini) {
        writeInteger(ini, layoutSection, key(name, 'X'), placement.x);
        writeInteger(ini, layoutSection, key(name, 'Y'), placement.y);
        writeInteger(ini, layoutSection, key(name, 'W'), placement.w);
        writeInteger(ini, layoutSection, key(name, 'H'), placement.h);
    });
}

// No height key is written, matching the read, which takes the height from the content.
bool writeMainWindowPlacement(int x, int y, int w) {
    return editIniFile(mainSettingsFile(), [&](iniTextT& ini) {
        writeInteger(ini, layoutSection, key(mainWindowPlacementName, 'X'), x);
        writeInteger(ini, layoutSection, key(mainWindowPlacementName, 'Y'), y);
        writeInteger(ini, layoutSection, key(mainWindowPlacementName, 'W'), w);
    });
}

std::string placementName(std::string_view componentName) {
    struct replacementT {
        std::string_view from;
        std::string_view to;
    };
    // Each replacement runs on the output of the previous one.
    static constexpr replacementT replacements[] = {{"compilerform", "Compiler"}, {"maintainentryform", "EditGlo"}};
    std::string result(componentName);
    for (const replacementT& r : replacements) {
        // Matching uses an ASCII-lowercased copy of the same length, so hit positions index result
        // directly. The copied spans keep their original case.
        std::string lower = result;
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        std::string replaced;
        std::size_t pos = 0;
        // The search resumes after the previous match, so matches do not overlap. For example,
        // "MyCompilerForm2" matches at 2, which gives "My" + "Compiler", then pos 14 leaves "2".
        for (std::size_t hit = lower.find(r.from); hit != std::string::npos; hit = lower.find(r.from, pos)) {
            replaced.append(result, pos, hit - pos);
            replaced += r.to;
            pos = hit + r.from.size();
        }
        // Copies the tail after the last match, or the whole string when nothing matched.
        replaced.append(result, pos, std::string::npos);
        result = std::move(replaced);
    }
    return result;
}

}  // namespace tes
