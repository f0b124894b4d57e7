#include "app/lifecycle.h"

#include "app/wiring.h"
#include "packs/embedded_packs.h"
#include "packs/unpack.h"
#include "pictures/preview.h"
#include "ui/about_window.h"
#include "ui/main_window.h"

using platform::WindowId;

void initState(App& app)
{
    app.state = AppState{};
    app.state.player = std::make_unique<MediaPlayer>(app.media, app.files, app.clock);
}

void mainWindowCreated(App& app)
{
    // A file of that name counts too: the user's own things are never replaced.
    if (!app.files.exists(app.folders.picturePack)) unpackPack(app, picturePackBytes(), app.folders.base);
    selectSystemSource(app);
    app.ui.setCaption(mainwin::标签2, "祝大家生活愉快，心想事成！");
    app.ui.setTextColour(mainwin::标签2, platform::rgb(255, 255, 0));
}

void mainWindowDestroying(App& app)
{
    if (MediaPlayer& player = *app.state.player; player.isPlaying()) {
        player.stop();
        player.close();
    }
    if (app.files.exists(app.folders.music)) app.files.deleteTree(app.folders.music);
    // Loading an open window only brings it forward, so this reaches the About window either way.
    if (app.ui.loadWindow(WindowId::About)) app.ui.closeWindow(WindowId::About);
}

void releaseState(App& app)
{
    app.state = AppState{};
}

int runApplication(platform::WindowRuntime& ui, platform::Files& files, platform::System& system,
                   platform::Desktop& desktop, platform::Media& media, platform::Clock& clock)
{
    App app = makeApp(ui, files, system, desktop, media, clock, resolveFolders(system));
    initState(app);
    WiredEvents events(app);
    ui.setEventSink(&events);
    if (!ui.loadWindow(WindowId::Main)) {
        ui.showFatalError(fatalErrorText(0, "载入启动窗口失败"));
        return -1;
    }
    ui.runEventLoop();
    ui.setEventSink(nullptr);
    releaseState(app);
    return 0;
}

Text fatalErrorText(int code, const Text& message)
{
    Text text = "运行时出错!\r\n\r\n";
    if (code != 0) text += "错误代码：" + intToText(code) + "\r\n\r\n";
    return text + "错误信息：" + message + "\r\n";
}
