#pragma once
// cxButton: a rectangular push button with a centred text label. It raises a gadget action the
// moment a mouse button goes down on it (not on release) and can be made to flash red for
// 300 ms from code. It draws a flat block inset by one pixel with a translucent white
// highlight, lighter while hovered and pressed; drawing it switches the layer to alpha blending
// and leaves it so, which the drawing after it relies on. No keyboard focus, no disabled state.
#include "aurel/colour.h"
#include "gui/rectgadget.h"
#include "platform/clock/deadline.h"
#include "platform/font/font.h"
#include "platform/text.h"

#include <cstdint>
#include <memory>

namespace gui {

class cxButton : public cxRectGadget {
  public:
    explicit cxButton(Passkey key) : cxRectGadget(key) {}

    int32_t Render() override;
    // Raises the gadget action with the platform event's data, extra and position.
    int32_t OnMouseDown(const platform::Event& event) override;

    // Fills the block inset by one pixel in the current colour and lays the highlight over it,
    // clipped to the block; the viewport is left on the block for the caller to reset.
    static int32_t RenderBlock(float x, float y, float w, float h, int32_t down);
    // nullptr keeps whatever font is current when the label is drawn.
    virtual int32_t SetFont(std::shared_ptr<platform::ImageFont> font);
    // Red from now for 300 ms; a second flash restarts the time.
    virtual int32_t Flash();
    // The colour of the flash in place of red; its alpha is applied as red's is. nullptr keeps
    // the colour there is.
    virtual int32_t SetFlashColour(aurel::TColourPtr colour);
    virtual int32_t SetText(const platform::Text& text);
    virtual platform::Text GetText() const;

    // The flash shows while this is pending; none for a button that is not flashing.
    platform::Deadline flashtime;

  protected:
    platform::Text _text = u"button";
    aurel::TColourPtr _textcol = aurel::TColour::Black(0.7f);
    aurel::TColourPtr _backcol = aurel::TColour::Grey(1.0f)->Lighter(60);
    aurel::TColourPtr _flashcol = aurel::TColour::Red(1.0f);
    std::shared_ptr<platform::ImageFont> _font;

  private:
    // A lighter shade of the block colour, made again only when the block colour is replaced.
    struct Shading {
        aurel::TColourPtr base;
        aurel::TColourPtr colour;
    };
    const aurel::TColourPtr& Shade(Shading& shading, int32_t lighter);

    Shading _hovercol;
    Shading _downcol;
};

} // namespace gui
