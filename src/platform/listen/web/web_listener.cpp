#include "platform/listen/web/web_listener.h"

#include "platform/clock/clock.h"
#include "platform/wrapping_int.h"

#include <emscripten.h>
#include <utility>

namespace platform {
namespace {

// The listener the page's words go to; one at a time, as the game has one.
WebListener* listening = nullptr;

EM_JS(bool, AskPageToListen, (const char* words), {
    if (!Module.listen) return false;
    Module.listen(UTF8ToString(words));
    return true;
});

} // namespace

// `word` is its place in the words the page was given; its sound ended `agoMs` before now.
void HearFromPage(int32_t word, int32_t agoMs) {
    if (!listening || word < 0 || static_cast<size_t>(word) >= listening->words_.size()) return;
    listening->heard_.push_back(
        {listening->words_[static_cast<size_t>(word)], WrappingSubtract(Millisecs(), agoMs)});
}

ListenStart WebListener::Start(std::span<const std::string_view> words) {
    std::string wordList;
    for (const std::string_view word : words)
        wordList += (wordList.empty() ? "" : " ") + std::string(word);
    if (!AskPageToListen(wordList.c_str())) return {nullptr, "this page does not listen"};
    std::unique_ptr<WebListener> listener(new WebListener(words));
    listening = listener.get();
    return {std::move(listener), {}};
}

WebListener::WebListener(std::span<const std::string_view> words)
    : words_(words.begin(), words.end()) {}

WebListener::~WebListener() {
    if (listening == this) listening = nullptr;
}

std::vector<HeardWord> WebListener::TakeHeard() {
    return std::exchange(heard_, {});
}

} // namespace platform

// The page's listening calls it for each word heard, between the game's frames.
extern "C" EMSCRIPTEN_KEEPALIVE void ListenerHeard(int32_t word, int32_t agoMs) {
    platform::HearFromPage(word, agoMs);
}
