#pragma once
// cxNumpad: the on-screen numeric keypad, eleven buttons laid out like a calculator (7 8 9 on
// top, a double-width 0 and the point at the bottom) or, when asked, like a phone (1 2 3 on top).
// Mouse clicks on a key, digit and point keys typed anywhere, and presses from code all reach the
// owner the same way: one gadget action whose data is the key index, 0 to 9 or 10 for the point.
// Keyboard and code presses also flash the key. The keypad itself has no rectangle: its keys take
// the mouse and draw themselves, and it takes no part in hit-testing or drawing.
#include "cadexa/keypad_layout.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "platform/font/font.h"
#include "platform/input/event.h"

#include <array>
#include <cstdint>
#include <memory>

namespace cadexa {

class cxNumpad : public gui::cxGadget {
  public:
    static constexpr int32_t POINT_KEY = 10;

    explicit cxNumpad(Passkey key) : gui::cxGadget(key) {}

    // A key press counts by the character it typed, whatever the keyboard's layout: a digit,
    // or '.' or ',' for the point. A press that typed none of them counts by its key code: the
    // digit row, the number block with Num Lock on or off, the full stop key.
    int32_t OnKeyDown(const platform::Event& event) override;

    // Creates the keys inside the rectangle; call once, right after the keypad is made.
    virtual std::shared_ptr<cxNumpad> Init(int32_t x, int32_t y, int32_t w, int32_t h);
    // Places and sizes the keys inside the rectangle, as Init does, in the layout's grid.
    int32_t Place(int32_t x, int32_t y, int32_t w, int32_t h);
    // The grid the next Place follows; Init and Place use the calculator's until it is set.
    int32_t SetLayout(KeypadLayout layout);
    // Moves every key so that the top-left one (key 7, or key 1 on a phone's) lands on (x, y).
    virtual int32_t SetPosition(int32_t x, int32_t y);
    virtual int32_t GetX() const;
    virtual int32_t GetY() const;
    // The keys' callback, with the keypad as context: hands their gadget actions on to the
    // keypad's owner with the key's index as data and drops their mouse events and the actions
    // of keys that are not its own.
    static int32_t ButtonCallback(gui::cxEventPtr event, platform::ObjectPtr context);
    // Presses key index (0..10) from code: the owner is told and the key flashes. Without a
    // causing event a gadget action from the keypad with the index as data stands in for it.
    virtual int32_t PressButton(int32_t index, const platform::Event* event);
    virtual int32_t SetFont(std::shared_ptr<platform::ImageFont> font);
    // The colour every key flashes in.
    int32_t SetFlashColour(const aurel::TColourPtr& colour);

    // The keys, to look at; only the keypad places them.
    const std::array<std::shared_ptr<gui::cxButton>, 11>& Buttons() const { return buttons; }

  private:
    // Index 0..9 the digit keys, POINT_KEY the point; empty until Init.
    std::array<std::shared_ptr<gui::cxButton>, 11> buttons;
    KeypadLayout _layout = KeypadLayout::Calculator;

    // The key at the top left of the grid, whose place is the keypad's.
    const std::shared_ptr<gui::cxButton>& TopLeftKey() const;
};

} // namespace cadexa
