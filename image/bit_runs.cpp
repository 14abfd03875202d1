// Run lengths of one row of a one-bit image. The per-pixel rule is composed at compile time into
// one action per state and byte value, so a row costs at most one table look-up per byte and no
// loop over its bits.
#include "std32.h"

#include <array>
#include <cstddef>
#include <cstring>

namespace {

// A run word counts set pixels in its high half and the clear pixels after them in its low half.
constexpr uint32_t kOneClearPixel = 1;
constexpr uint32_t kOneSetPixel = 0x10000;

// What one byte does to the run words: first an addition to the current word, then up to four
// appended words, the last of which becomes the current word. The current word after the byte
// is (current & currentMask) + currentBase: the old one plus the addition when nothing is
// appended, else the last appended word, with no branch on which. 32 bytes, so that an entry is
// reached by a shift and its appended words by one 16-byte copy.
struct alignas(32) ByteAction {
    uint32_t appended[4]; // unused slots are 0
    uint32_t addition;
    uint32_t appendedCount;
    uint32_t currentMask;
    uint32_t currentBase;
};

// The per-pixel rule over the byte's 8 pixels, the most significant bit first:
// a clear pixel adds to the current word's low half; a set pixel after a clear one starts a new
// word with a set run of 1; a set pixel after a set one adds to the current word's high half.
constexpr ByteAction composeByte(bool startsInSetRun, unsigned byte) {
    ByteAction action{};
    bool inSetRun = startsInSetRun;
    for (int bit = 7; bit >= 0; --bit) {
        uint32_t& current =
            action.appendedCount ? action.appended[action.appendedCount - 1] : action.addition;
        if (!(byte >> bit & 1)) {
            current += kOneClearPixel;
            inSetRun = false;
        } else if (inSetRun) {
            current += kOneSetPixel;
        } else {
            action.appended[action.appendedCount++] = kOneSetPixel;
            inSetRun = true;
        }
    }
    const bool keepsCurrent = action.appendedCount == 0;
    action.currentMask = keepsCurrent ? ~0u : 0;
    action.currentBase = keepsCurrent ? action.addition : action.appended[action.appendedCount - 1];
    return action;
}

using ActionTable = std::array<ByteAction, 256>;

constexpr ActionTable composeTable(bool startsInSetRun) {
    ActionTable table{};
    for (unsigned byte = 0; byte < table.size(); ++byte)
        table[byte] = composeByte(startsInSetRun, byte);
    return table;
}

// Indexed by the state (1: the last pixel seen was set), then by the byte.
constexpr std::array<ActionTable, 2> kActions = {composeTable(false), composeTable(true)};

// 0x00 has the same action in both states: eight more clear pixels, one addition.
constexpr uint32_t kClearByteAddition = kActions[0][0x00].addition;
static_assert(kActions[1][0x00].addition == kClearByteAddition &&
                  kActions[0][0x00].appendedCount == 0 && kActions[1][0x00].appendedCount == 0,
              "a clear byte only lengthens the clear run");

// The machine over one row. The current word is kept in a register and stored after every byte;
// the four appended slots are always copied, and the count of real ones moves the output on.
// That copy stays inside the caller's 4 * n + 1 words: before byte i at most 4 * i words follow
// word 0. The state after a byte is that of its last pixel, so it is read from the byte rather
// than carried through the table: the look-up of one byte never waits for the one before.
class RunMachine {
  public:
    explicit RunMachine(uint32_t* runs) : runs_(runs), current_(runs) { *current_ = word_; }

    void apply(unsigned byte) {
        const ByteAction& action = kActions[lastPixelSet_][byte];
        *current_ = word_ + action.addition;
        std::memcpy(current_ + 1, action.appended, sizeof action.appended);
        current_ += action.appendedCount;
        word_ = (word_ & action.currentMask) + action.currentBase;
        lastPixelSet_ = byte & 1;
    }

    void applyClearBytes(uint32_t count) {
        word_ += count * kClearByteAddition;
        lastPixelSet_ = 0;
    }

    // The number of words, 0 when no pixel was set: only word 0 has an empty high half, and it
    // stays current until the first set pixel.
    int32_t finish() {
        *current_ = word_;
        return current_ == runs_ ? 0 : static_cast<int32_t>(current_ - runs_) + 1;
    }

  private:
    uint32_t* const runs_;
    uint32_t* current_;
    uint32_t word_ = 0;
    unsigned lastPixelSet_ = 0;
};

bool nextFourBytesAreClear(const uint8_t* bytes) {
    uint32_t four;
    std::memcpy(&four, bytes, sizeof four);
    return four == 0;
}

// On the clear bytes that make up most of a text page a look-up per byte is not much cheaper
// than the per-pixel loop, so four clear bytes in a row are taken at once: tested as one 32-bit
// word and applied as four 0x00 actions, one addition. Inside the text the test is rarely true,
// so it is well predicted and the short gaps between strokes stay on the look-up path.
int32_t runsOfRow(const uint8_t* row, int32_t byteCount, uint32_t* runs) {
    RunMachine machine(runs);
    const uint8_t* byte = row;
    const uint8_t* const end = row + (byteCount > 0 ? byteCount : 0);
    while (end - byte >= 4) {
        if (nextFourBytesAreClear(byte)) {
            machine.applyClearBytes(4);
            byte += 4;
        } else {
            machine.apply(*byte++);
        }
    }
    while (byte != end)
        machine.apply(*byte++);
    return machine.finish();
}

} // namespace

extern "C" int32_t stdBits2Ints(const uint8_t* row, int32_t byteCount, uint32_t* runs) {
    return runsOfRow(row, byteCount, runs);
}
