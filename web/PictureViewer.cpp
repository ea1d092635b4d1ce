#include "platform/PictureViewer.h"

#include <emscripten.h>
#include <engine/log.h>

namespace {

// The picture is read from the page's file system as it is now. The share sheet needs the tap's
// user activation, which lasts the few frames between the tap and this call.
// clang-format off
EM_JS(void, pageSharePicture, (const char* path, const char* name), {
    var bytes;
    try {
        bytes = FS.readFile(UTF8ToString(path));
    } catch (error) {
        err("share: no picture to share (" + error + ")");
        return;
    }
    var fileName = UTF8ToString(name);
    var blob = new Blob([bytes], {type: "image/png"});
    var download = function() {
        var link = document.createElement("a");
        link.href = URL.createObjectURL(blob);
        link.download = fileName;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(function() { URL.revokeObjectURL(link.href); }, 10000);
    };
    var file = typeof File === "function" ? new File([blob], fileName, {type: "image/png"}) : null;
    if (file && navigator.canShare && navigator.canShare({files: [file]})) {
        navigator.share({files: [file]}).catch(function(error) {
            if (error && error.name !== "AbortError") download();
        });
    } else {
        download();
    }
});
// clang-format on

} // namespace

void openPictureViewer(const std::string& path) {
    const std::string name = path.substr(path.rfind('/') + 1);
    engine::log("Offered %s to the browser", name.c_str());
    pageSharePicture(path.c_str(), name.c_str());
}
