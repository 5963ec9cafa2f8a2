#pragma once
// The rule of the memory game: a sequence, a target length and the position of the next
// character the player must type. Characters come in one at a time; two overridable hooks say
// when a level was completed and when the player failed. No input, output or timing lives here;
// the game screen derives from this class, feeds it the keypad's characters and overrides the
// hooks. A character asked for at or beyond the end of the sequence counts as wrong, so a target
// length below 1 can never make the rule read past the sequence.
#include "platform/object.h"
#include "platform/text.h"

#include <cstdint>

namespace cadexa {

class TMemoryGame : public platform::Object {
  public:
    // Underscored fields belong to the rule; subclasses read them to draw and to preview.
    platform::Text _memstring;
    int32_t _lastindex = 0; // how many leading characters make up the current level
    int32_t _index = 0;     // position of the next character the player must type

    // Stores the sequence and the starting target length; _index stays where it is.
    virtual int32_t Init(const platform::Text& memstring, int32_t lastindex);
    // Judges one character code; calls NextLevel or Fail once the fields are updated.
    virtual int32_t NextChar(int32_t c);
    virtual int32_t NextLevel();
    virtual int32_t Fail();
    virtual int32_t NextIndex();
};

} // namespace cadexa
