#include "platform/platform_backends.h"

#include <emscripten.h>

namespace engine {
namespace {

// A box over the page with the message and an OK button; the page and the game go on under it.
// Messages that come while one is open stack on top of it.
// clang-format off
EM_JS(void, showPageMessage, (const char* title, const char* message), {
    var box = document.createElement('div');
    box.className = 'message-box';
    box.setAttribute('role', 'alertdialog');
    var heading = document.createElement('h2');
    heading.textContent = UTF8ToString(title);
    var text = document.createElement('p');
    text.textContent = UTF8ToString(message);
    var ok = document.createElement('button');
    ok.textContent = 'OK';
    ok.addEventListener('click', function() { box.remove(); });
    box.append(heading, text, ok);
    document.body.appendChild(box);
});
// clang-format on

class PageMessageBox final : public LogMessageBox {
public:
    void show(const std::string& message, const std::string& title) override {
        LogMessageBox::show(message, title);
        showPageMessage(title.c_str(), message.c_str());
    }
};

} // namespace

std::unique_ptr<MessageBox> createWindowMessageBox() { return std::make_unique<PageMessageBox>(); }

} // namespace engine
