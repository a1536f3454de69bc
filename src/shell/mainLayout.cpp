#include "shell/mainLayout.h"

#include <algorithm>
#include <cmath>

namespace mainlayout {

namespace {
constexpr double kBottomGap = 570;      // from the split to the information pane
constexpr double kLabelStep = 195;      // summary labels' spacing
constexpr double kLabelsHeight = 4 * kLabelStep;
constexpr double kCountsGap = 30;
constexpr double kFileListGap = 240;    // from the file list's bottom to the split, without its buttons
constexpr double kDirShare = 3;         // the directory list's share of a wide window's browser: a third
constexpr double kFileButtonMaxWidth = 1500;   // a file button wider than this only looks lost

double splitScale(double statusBarTop)
{
    return (statusBarTop - 75) / kSliderMax;
}
} // namespace

double topGap(const Design& d)
{
    // The player panel and the four summary labels under it, whole.
    return d.playerBoxHeight + kLabelsHeight + 45;
}

double bottomGap(const Design& d)
{
    return kBottomGap + d.infoButtonsHeight;
}

int clampSplit(int value, double statusBarTop, const Design& d)
{
    const double kTopGap = topGap(d);
    const double scale = splitScale(statusBarTop);
    if (scale <= 0)
        return std::clamp(value, 0, kSliderMax);
    int v = value;
    // Smallest value whose split lies at least kTopGap below the top ...
    if (v * scale < kTopGap) {
        v = int(std::ceil(kTopGap / scale));
        while (v > 0 && (v - 1) * scale >= kTopGap)
            --v;
        while (v * scale < kTopGap)
            ++v;
    }
    // ... and largest whose split lies at least kBottomGap above the status bar.
    const double lowest = statusBarTop - bottomGap(d);
    if (v * scale > lowest) {
        v = int(std::floor(lowest / scale));
        while ((v + 1) * scale <= lowest)
            ++v;
        while (v * scale > lowest)
            --v;
    }
    // The splitter cannot hold a value outside its range (only a window far
    // below its smallest size could ask for one).
    return std::clamp(v, 0, kSliderMax);
}

Result compute(const Input& in)
{
    Result r;
    if (in.minimized)
        return r;
    if (in.windowHeight < kMinHeight || in.windowWidth < kMinWidth) {
        r.resize = true;
        r.newWidth = std::max<double>(in.windowWidth, kMinWidth);
        r.newHeight = std::max<double>(in.windowHeight, kMinHeight);
        return r;
    }
    r.laidOut = true;
    const Design& d = in.design;
    const double sbTop = in.statusBarTop;

    r.sliderValue = clampSplit(in.sliderValue, sbTop, d);
    const double y = r.sliderValue * splitScale(sbTop);
    r.splitY = y;

    // The splitter stands at the right edge and overshoots both ends, so
    // the thumb's centre tracks the split line.
    r.slider = {in.clientWidth - 250, d.file1Top - 135, d.sliderWidth, sbTop + 200};

    // Above the split.
    r.summaryPanel = {r.slider.left - d.summaryPanelWidth, d.summaryPanelTop, d.summaryPanelWidth, y - 15};
    // The directory list takes a third of the width left of the summary
    // panel once the window is wider than designed (a maximised window),
    // never less than designed; the file list has the rest.
    const double dirWidth = std::max(d.dir1.width, std::floor((r.summaryPanel.left - d.dir1.left) / kDirShare / 15) * 15);
    const double dirGrowth = dirWidth - d.dir1.width;
    const double file1Left = d.file1Left + dirGrowth;
    // The file list leaves room under it for its row of buttons.
    const double buttonsExtra = std::max(0.0, d.cmdFileHeight - 195);
    r.file1 = {file1Left, d.file1Top, std::max(0.0, r.summaryPanel.left - file1Left - 40),
               std::max(0.0, y - kFileListGap - buttonsExtra)};
    r.indexDirList = {d.indexDirList.left, d.indexDirList.top, d.indexDirList.width + dirGrowth, std::max(0.0, y - 1050)};
    r.dir1 = {d.dir1.left, d.dir1.top, dirWidth, y - 345};
    r.drive1 = {d.drive1.left, d.drive1.top, d.drive1.width + dirGrowth, d.drive1.height};
    // The player panel is centred in the summary panel, but moves up when
    // that would leave no room for the summary labels under it.
    const double centred = (r.summaryPanel.height - d.playerBoxHeight) / 2;
    const double highest = r.summaryPanel.height - d.playerBoxHeight - kLabelsHeight - 15;
    r.playerBox = {0, std::max(0.0, std::min(centred, highest)), d.summaryPanelWidth, d.playerBoxHeight};
    const double belowInner = r.playerBox.bottom();
    const double blockTop = belowInner + std::max(0.0, (r.summaryPanel.height - belowInner - kLabelsHeight) / 2);
    for (int i = 0; i < 4; ++i)
        r.summaryLabels[size_t(i)] = {30, blockTop + i * kLabelStep, d.summaryPanelWidth - 60, kLabelStep};

    // The split line: file caption with the progress bar laid over it.
    r.lblFile = {d.lblFileLeft, y, r.slider.left, d.lblFileHeight};
    r.progress1 = {r.lblFile.left - 30, y, r.lblFile.width + 45, d.lblFileHeight};

    // Below the split.
    const double paneTop = y + kBottomGap;
    // Both end at the status bar, so that no frame line is hidden under it.
    r.infoButtons = {r.slider.left - d.infoButtonsWidth, paneTop, d.infoButtonsWidth, sbTop - paneTop};
    r.infoPane = {d.infoPaneLeft, paneTop, r.infoButtons.left - d.infoPaneLeft + 30, sbTop - paneTop};
    const double countsTop = y + d.lblFileHeight + kCountsGap;
    const double countsWidth = 2700;
    r.lblFileCount = {d.infoPaneLeft, countsTop, countsWidth, d.countsHeight};
    r.lblDirCount = {d.infoPaneLeft + countsWidth + 60, countsTop, countsWidth, d.countsHeight};
    // The alert stands over the button panel and grows to the left as far
    // as its text needs, down to what the sub-directory count needs.
    const double alertRight = r.infoButtons.right();
    const double countEnd = r.lblDirCount.left + std::min(countsWidth, in.dirCountNeeded) + 60;
    const double alertLeft = std::max(countEnd, alertRight - std::max(d.infoButtonsWidth, in.copyrightNeeded));
    r.lblCopyright = {std::min(alertLeft, r.infoButtons.left), countsTop, alertRight - std::min(alertLeft, r.infoButtons.left),
                      d.countsHeight};
    if (in.copyrightNeeded > 0)
        r.lblDirCount.width = std::max(0.0, std::min(countsWidth, r.lblCopyright.left - 60 - r.lblDirCount.left));

    // The four file buttons in one row under the file list, between the
    // directory list's right edge and the summary panel.
    // They share the row up to a sensible width each, left-aligned on a wide window.
    const double rowLeft = r.dir1.right();
    const double buttonTop = r.file1.bottom() + 30;
    const double buttonWidth =
        std::clamp(std::floor((r.summaryPanel.left - rowLeft) / 4 / 15) * 15, 0.0, kFileButtonMaxWidth);
    for (int i = 0; i < 4; ++i)
        r.cmdFile[size_t(i)] = {rowLeft + i * buttonWidth, buttonTop, buttonWidth, d.cmdFileHeight};
    r.cmdIndexCancel = {rowLeft, buttonTop, 4 * buttonWidth, d.cmdFileHeight};
    return r;
}

} // namespace mainlayout
