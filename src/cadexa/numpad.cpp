#include "cadexa/numpad.h"

#include "platform/input/input.h"
#include "platform/text.h"
#include "platform/wrapping_int.h"

#include <algorithm>

namespace cadexa {
namespace {

const platform::Text POINT_LABEL = u".";

// Key positions and sizes are computed in single precision and truncated.
int32_t Trunc(float value) {
    return static_cast<int32_t>(value);
}

// A key's place after a move of the whole keypad; wraps rather than overflows far from home.
int32_t Shifted(int32_t value, int32_t from, int32_t to) {
    return platform::WrappingAdd(value, platform::WrappingSubtract(to, from));
}

int32_t KeyIndexOfCharacter(char32_t typed) {
    if (typed == U'.' || typed == U',') return cxNumpad::POINT_KEY;
    if (typed >= U'0' && typed <= U'9') return static_cast<int32_t>(typed - U'0');
    return -1;
}

int32_t KeyIndexOfCode(int32_t code) {
    if (code == platform::KEY_PERIOD || code == platform::KEY_NUMDECIMAL)
        return cxNumpad::POINT_KEY;
    if (code >= platform::KEY_0 && code <= platform::KEY_0 + 9) return code - platform::KEY_0;
    if (code >= platform::KEY_NUM0 && code <= platform::KEY_NUM0 + 9)
        return code - platform::KEY_NUM0;
    return -1;
}

} // namespace

std::shared_ptr<cxNumpad> cxNumpad::Init(int32_t x, int32_t y, int32_t w, int32_t h) {
    auto self = std::static_pointer_cast<cxNumpad>(shared_from_this());
    auto makeKey = [&](int32_t index, const platform::Text& label) {
        auto key = gui::cxGadget::New<gui::cxButton>();
        key->SetText(label);
        key->SetCallback(&cxNumpad::ButtonCallback, self);
        buttons[static_cast<size_t>(index)] = key;
    };
    for (int32_t digit = 1; digit <= 9; ++digit)
        makeKey(digit, platform::IntToText(digit));
    makeKey(0, u"0");
    makeKey(POINT_KEY, POINT_LABEL);
    Place(x, y, w, h);
    return self;
}

int32_t cxNumpad::Place(int32_t x, int32_t y, int32_t w, int32_t h) {
    const float columnWidth = static_cast<float>(w) / 3.0f;
    const float rowHeight = static_cast<float>(h) / 4.0f;
    const float left = static_cast<float>(x);
    const float top = static_cast<float>(y);
    for (size_t index = 0; index < buttons.size(); ++index) {
        const auto& key = buttons[index];
        if (!key) continue;
        const KeyCell cell = CellOfKey(_layout, static_cast<int32_t>(index));
        key->SetPosition(Trunc(left + static_cast<float>(cell.column) * columnWidth),
                         Trunc(top + static_cast<float>(cell.row) * rowHeight));
        key->SetSize(Trunc(static_cast<float>(cell.columns) * columnWidth), Trunc(rowHeight));
    }
    return 0;
}

int32_t cxNumpad::SetLayout(KeypadLayout layout) {
    _layout = layout;
    return 0;
}

const std::shared_ptr<gui::cxButton>& cxNumpad::TopLeftKey() const {
    return buttons[static_cast<size_t>(TopLeftKeyOf(_layout))];
}

int32_t cxNumpad::SetPosition(int32_t x, int32_t y) {
    const int32_t fromX = GetX();
    const int32_t fromY = GetY();
    for (const auto& key : buttons) {
        if (key) key->SetPosition(Shifted(key->GetX(), fromX, x), Shifted(key->GetY(), fromY, y));
    }
    return 0;
}

// Before Init there is no top-left key; the keypad then reports the origin.
int32_t cxNumpad::GetX() const {
    const auto& key = TopLeftKey();
    return key ? key->GetX() : 0;
}

int32_t cxNumpad::GetY() const {
    const auto& key = TopLeftKey();
    return key ? key->GetY() : 0;
}

int32_t cxNumpad::ButtonCallback(gui::cxEventPtr event, platform::ObjectPtr context) {
    auto key = std::dynamic_pointer_cast<gui::cxButton>(event->origin);
    auto keypad = std::dynamic_pointer_cast<cxNumpad>(context);
    if (!key || !keypad || event->id != gui::EVENT_GADGETACTION) return 0;
    // A key's index is its place among the keys, whatever its label says.
    const auto place = std::find(keypad->buttons.begin(), keypad->buttons.end(), key);
    if (place == keypad->buttons.end()) return 0;
    gui::cxEventPtr forwarded = event->Propagate(keypad);
    forwarded->data = static_cast<float>(place - keypad->buttons.begin());
    keypad->CallCallback(forwarded);
    return 0;
}

int32_t cxNumpad::OnKeyDown(const platform::Event& event) {
    int32_t index = KeyIndexOfCharacter(event.character);
    if (index < 0) index = KeyIndexOfCode(event.data);
    if (index >= 0) PressButton(index, &event);
    return 0;
}

int32_t cxNumpad::PressButton(int32_t index, const platform::Event* event) {
    if (index < 0 || index > POINT_KEY) return 0;
    const auto& key = buttons[static_cast<size_t>(index)];
    if (!key) return 0;
    std::shared_ptr<platform::Event> standIn;
    if (!event) {
        standIn = platform::Event::Create(gui::EVENT_GADGETACTION, shared_from_this(), index);
        event = standIn.get();
    }
    key->OnMouseDown(*event);
    key->Flash();
    return 0;
}

int32_t cxNumpad::SetFont(std::shared_ptr<platform::ImageFont> font) {
    for (const auto& key : buttons) {
        if (key) key->SetFont(font);
    }
    return 0;
}

int32_t cxNumpad::SetFlashColour(const aurel::TColourPtr& colour) {
    for (const auto& key : buttons) {
        if (key) key->SetFlashColour(colour);
    }
    return 0;
}

} // namespace cadexa
