#include "app/web/WebHost.h"

#include <emscripten.h>

#include <variant>

#include "engine/platform/Log.h"
#include "host/WebAddress.h"

namespace web {

void WebHost::callStaticVoidMethod(const engine::HostCall& call) {
    if (call.method != "openURL") {
        DesktopHost::callStaticVoidMethod(call);
        return;
    }
    std::string url;
    if (!call.args.empty() && std::holds_alternative<std::string>(call.args[0]))
        url = std::get<std::string>(call.args[0]);
    if (!host::isWebAddress(url)) {
        engine::logMessage("refused to open '" + host::printable(url) + "': only http and https addresses are opened");
        return;
    }
    // A new tab that cannot reach back into the game's page.
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
}

}  // namespace web
