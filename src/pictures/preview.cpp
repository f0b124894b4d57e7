#include "pictures/preview.h"

#include "pictures/scan.h"
#include "pictures/slide.h"
#include "ui/main_window.h"

namespace pictures {

using state::App;
using state::AppState;
using previews::SharedBytes;
using text::compareText;
using text::fileNameOf;
using text::intToText;
using text::realGreater;
using text::realToText;
using text::Text;
using text::TextList;
using text::textToNumber;
using text::textToPosition;
namespace mainwin = ui::mainwin;

namespace {

constexpr int kRotationPeriod = 6000;
const char* const kDash = "－";

// Shows the picture file, keeping its bytes and path for the wallpaper. The bytes are those read
// ahead when the file is still the one read then; the window never waits for them.
void showPicture(App& app, platform::ControlId box, const Text& path, SharedBytes& bytes, Text& keptPath)
{
    bytes = app.previews->contentsOf(path);
    app.previews->show(box, bytes);
    keptPath = path;
}

Text statusText(std::int64_t count, const Text& position, const Text& path)
{
    return intToText(count) + kDash + position + " " + fileNameOf(path);
}

// The manual positions one "上" and one "下" click lead to from a position.
Text positionAbove(const Text& position, std::int64_t count)
{
    const Text above = realToText(textToNumber(position) + 1);
    return realGreater(textToNumber(above), static_cast<double>(count)) ? Text("1") : above;
}

Text positionBelow(const Text& position, std::int64_t count)
{
    const Text below = realToText(textToNumber(position) - 1);
    // Text order, not number order, is the rule here: for the whole numbers that arise it still
    // means "at 0 or below", since "-1" sorts before "0" and "10" after it. A position left past
    // the end of a list that shrank goes to the last picture at once rather than counting down.
    if (compareText(below, "0") <= 0 || realGreater(textToNumber(below), static_cast<double>(count))) {
        return intToText(count);
    }
    return below;
}

// What the next rotation tick will show, so that its previews can be made before it comes.
void expectNextTick(App& app)
{
    const TextList& list = app.state.pictureList;
    const std::int64_t count = list.count();
    if (count == 0) return;
    // Past the end of a list that shrank, the tick starts over.
    const std::int64_t next = app.state.rotationCounter + 1 > count ? 1 : app.state.rotationCounter + 1;
    if (next + 1 <= count) app.previews->expect(mainwin::图片框2, list.at(next + 1));
    app.previews->expect(mainwin::图片框1, list.at(next));
}

// Either neighbour of the manual position may be asked for next.
void expectNextSteps(App& app)
{
    const AppState& state = app.state;
    const std::int64_t count = state.pictureList.count();
    for (const Text& position :
         {positionAbove(state.manualIndexText, count), positionBelow(state.manualIndexText, count)}) {
        const std::int64_t k = textToPosition(position);
        if (state.pictureList.has(k)) app.previews->expect(mainwin::图片框1, state.pictureList.at(k));
    }
}

void selectSource(App& app, const Text& folder)
{
    app.state.sourceFolder = folder;
    // A source click starts the rotation at once, unless the preview stands still.
    app.ui.setTimerPeriod(mainwin::时钟1, app.ui.timerPeriod(mainwin::时钟2) != 0 ? 1 : 0);
    loadPictureSource(app);
    // The first tick comes at once: the files it shows are on their way before it does.
    expectNextTick(app);
}

}  // namespace

void selectSystemSource(App& app)
{
    selectSource(app, app.folders.systemWallpaper);
}

void selectPackSource(App& app)
{
    selectSource(app, app.folders.picturePack);
}

void rotationTick(App& app)
{
    AppState& state = app.state;
    const TextList& list = state.pictureList;
    const std::int64_t count = list.count();
    ++state.rotationCounter;
    // A shorter list after a source click leaves the position past its end: start over.
    if (state.rotationCounter > count) state.rotationCounter = 1;
    if (count > 0) {
        const std::int64_t current = state.rotationCounter;
        if (current + 1 <= count) {
            showPicture(app, mainwin::图片框2, list.at(current + 1), state.nextPictureBytes, state.nextPicturePath);
        }
        app.ui.setTimerPeriod(mainwin::时钟1, kRotationPeriod);
        showPicture(app, mainwin::图片框1, list.at(current), state.currentPictureBytes, state.currentPicturePath);
        app.ui.setCaption(mainwin::标签1, statusText(count, intToText(current), list.at(current)));
    }
    // One short of the end on purpose: the last picture only ever comes in as the upcoming one.
    if (state.rotationCounter >= count - 1) state.rotationCounter = 0;
    expectNextTick(app);
}

void stepUp(App& app)
{
    AppState& state = app.state;
    state.manualIndexText = positionAbove(state.manualIndexText, state.pictureList.count());
    showManualPicture(app);
}

void stepDown(App& app)
{
    AppState& state = app.state;
    state.manualIndexText = positionBelow(state.manualIndexText, state.pictureList.count());
    showManualPicture(app);
}

void showManualPicture(App& app)
{
    AppState& state = app.state;
    const std::int64_t position = textToPosition(state.manualIndexText);
    // An empty list, or one that shrank under the position, has nothing to show there.
    if (!state.pictureList.has(position)) return;
    const Text& path = state.pictureList.at(position);
    showPicture(app, mainwin::图片框1, path, state.currentPictureBytes, state.currentPicturePath);
    app.ui.setCaption(mainwin::标签1, statusText(state.pictureList.count(), state.manualIndexText, path));
    expectNextSteps(app);
}

void toggleManualMode(App& app)
{
    const bool toManual = !app.ui.isVisible(mainwin::按钮5);
    app.ui.setVisible(mainwin::按钮5, toManual);
    app.ui.setVisible(mainwin::按钮6, toManual);
    app.ui.setTimerPeriod(mainwin::时钟1, toManual ? 0 : 1);
    app.ui.setTimerPeriod(mainwin::时钟2, toManual ? 0 : slidePeriod());
    app.ui.setVisible(mainwin::图片框2, !toManual);
    if (toManual) expectNextSteps(app);
}

void showMadePreviews(App& app)
{
    app.previews->showMade();
}

void showPreviewsAgain(App& app)
{
    app.previews->showAgain();
}

void chooseCustomPicture(App& app)
{
    const platform::FileDialogSettings settings{
        .title = " 请选择您喜欢的图片......",
        .filter = "图片文件(*.jpg;*.bmp)|*.jpg;*.bmp",
        .initialFolder = app.folders.base,
    };
    const std::optional<Text> chosen = app.ui.chooseFile(mainwin::通用对话框1, settings);
    if (!chosen) return;
    AppState& state = app.state;
    showPicture(app, mainwin::图片框1, *chosen, state.currentPictureBytes, state.currentPicturePath);
    app.ui.setTimerPeriod(mainwin::时钟2, 0);
    app.ui.setTimerPeriod(mainwin::时钟1, 0);
    app.ui.setVisible(mainwin::图片框2, false);
    app.ui.setCaption(mainwin::标签1, Text("自定图片－ ") + fileNameOf(*chosen));
}

}  // namespace pictures
