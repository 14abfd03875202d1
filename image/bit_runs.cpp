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

// 0xFF in the set state only lengthens the set run.
constexpr uint32_t kSetByteAddition = kActions[1][0xFF].addition;
static_assert(kActions[1][0xFF].appendedCount == 0 && kSetByteAddition == 8 * kOneSetPixel,
              "a set byte inside a set run only lengthens it");

// The machine over one row. The current word is kept in a register and stored after every byte;
// the four appended slots are always copied, and the count of real ones moves the output on.
// That copy stays inside the caller's 4 * n + 1 words: before byte i at most 4 * i words follow
// word 0. The state before a byte is that of the last pixel of the byte before, so the caller
// reads it from that byte rather than carrying it through the table: the look-up of one byte
// never waits for the one before, and on x86 no register holds the state.
class RunMachine {
  public:
    explicit RunMachine(uint32_t* runs) : runs_(runs), current_(runs) { *current_ = word_; }

    // lastPixelSet: the state before the byte, 1 when the pixel before it was set.
    void apply(unsigned lastPixelSet, unsigned byte) {
        const ByteAction& action = kActions[lastPixelSet][byte];
        *current_ = word_ + action.addition;
        std::memcpy(current_ + 1, action.appended, sizeof action.appended);
        current_ += action.appendedCount;
        word_ = (word_ & action.currentMask) + action.currentBase;
    }

    void applyClearBytes(uint32_t count) { word_ += count * kClearByteAddition; }

    // 0xFF in the set state costs one addition: eight more set pixels of the current run.
    void applySetBytesInSetRun(uint32_t count) { word_ += count * kSetByteAddition; }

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
};

uint32_t fourBytesAt(const uint8_t* bytes) {
    uint32_t four;
    std::memcpy(&four, bytes, sizeof four);
    return four;
}

bool sixteenBytesAreClear(const uint8_t* bytes) {
    return (fourBytesAt(bytes) | fourBytesAt(bytes + 4) | fourBytesAt(bytes + 8) |
            fourBytesAt(bytes + 12)) == 0;
}

bool sixteenBytesAreSet(const uint8_t* bytes) {
    return (fourBytesAt(bytes) & fourBytesAt(bytes + 4) & fourBytesAt(bytes + 8) &
            fourBytesAt(bytes + 12)) == ~0u;
}

// On the clear bytes that make up most of a text page a look-up per byte is not much cheaper
// than the per-pixel loop, so four clear bytes in a row are taken at once: tested as one 32-bit
// word and applied as four 0x00 actions, one addition; a longer clear run then goes on 16 bytes
// at a time. Inside a set run 0xFF bytes are taken likewise, four and then sixteen at once.
// Inside the text the tests are rarely true, so they are well predicted. Four mixed bytes go
// through their actions one after the other with no test between them. The loop compares the
// position with the last place where four bytes are left, not the distance to the end, which
// keeps a register free on x86. The words are read little-endian, as on every target.
inline __attribute__((always_inline)) int32_t runsOfRow(const uint8_t* row, int32_t byteCount,
                                                        uint32_t* runs) {
    RunMachine machine(runs);
    if (byteCount <= 0)
        return machine.finish();
    const uint8_t* const end = row + byteCount;
    // Where fewer bytes are left, the place is the row's start, which the tests then pass.
    const uint8_t* const lastFour = byteCount >= 4 ? end - 4 : row;
    const uint8_t* const lastSixteen = byteCount >= 16 ? end - 16 : row;
    // The first byte starts in the clear state; each later one in that of the byte before.
    machine.apply(0, row[0]);
    const uint8_t* byte = row + 1;
    while (byte <= lastFour) {
        const uint32_t four = fourBytesAt(byte);
        if (four == 0) {
            const uint8_t* clear = byte + 4;
            while (clear <= lastSixteen && sixteenBytesAreClear(clear))
                clear += 16;
            machine.applyClearBytes(static_cast<uint32_t>(clear - byte));
            byte = clear;
        } else if (four == ~0u && (byte[-1] & 1)) {
            const uint8_t* set = byte + 4;
            while (set <= lastSixteen && sixteenBytesAreSet(set))
                set += 16;
            machine.applySetBytesInSetRun(static_cast<uint32_t>(set - byte));
            byte = set;
        } else {
            // Four bytes of mixed pixels: each through its action, bytes and states taken from
            // the word already read (the first byte is the lowest). When the three after the
            // first are all set, a long set run may start there: the loop tests the word from
            // there instead.
            machine.apply(byte[-1] & 1, four & 0xFF);
            const uint32_t rest = four >> 8;
            if (rest == 0xFFFFFF) {
                ++byte;
                continue;
            }
            machine.apply(four & 1, rest & 0xFF);
            machine.apply(four >> 8 & 1, four >> 16 & 0xFF);
            machine.apply(four >> 16 & 1, four >> 24);
            byte += 4;
        }
    }
    for (; byte != end; ++byte)
        machine.apply(byte[-1] & 1, byte[0]);
    return machine.finish();
}

#if defined(__i386__) && !defined(__SSE2__)
// The 32-bit build targets processors without SSE2, where the four appended words move as four
// loads and four stores a byte, which bounds the loop; where the processor has SSE2 (it is
// asked once), a copy of the loop compiled for it moves them as one 16-byte load and store.
__attribute__((target("sse2"))) int32_t runsOfRowWithSse2(const uint8_t* row, int32_t byteCount,
                                                          uint32_t* runs) {
    return runsOfRow(row, byteCount, runs);
}

int32_t runsOfRowWithout(const uint8_t* row, int32_t byteCount, uint32_t* runs) {
    return runsOfRow(row, byteCount, runs);
}

bool processorHasSse2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse2");
}

int32_t bestRunsOfRow(const uint8_t* row, int32_t byteCount, uint32_t* runs) {
    static const bool sse2 = processorHasSse2();
    return sse2 ? runsOfRowWithSse2(row, byteCount, runs) : runsOfRowWithout(row, byteCount, runs);
}
#else
int32_t bestRunsOfRow(const uint8_t* row, int32_t byteCount, uint32_t* runs) {
    return runsOfRow(row, byteCount, runs);
}
#endif

} // namespace

extern "C" int32_t stdBits2Ints(const uint8_t* row, int32_t byteCount, uint32_t* runs) {
    return bestRunsOfRow(row, byteCount, runs);
}
