// The tables and arithmetic of the repeatable message box's dialog (template 101): the layout
// in template units, its scaling to the dialog's client area, the button sets of the style
// flags, the icons, and the map from commands to answers.
#pragma once

#include "dialogs/rpt_dialog_ids.h"
#include "os/os.h"

#include <array>

namespace std32::rpt {

constexpr int kTemplateId = RPT_DIALOG_ID;
constexpr int kTemplateWidth = 278;
constexpr int kTemplateHeight = 63;
constexpr int kMessageTextId = RPT_MESSAGE_TEXT_ID;
constexpr int kDontShowId = RPT_DONT_SHOW_ID;
constexpr int kOkId = RPT_OK_ID;
constexpr int kCancelId = RPT_CANCEL_ID;
constexpr int kStopId = RPT_STOP_ID;
constexpr int kRetryId = RPT_RETRY_ID;
constexpr int kIgnoreId = RPT_IGNORE_ID;
constexpr int kYesId = RPT_YES_ID;
constexpr int kNoId = RPT_NO_ID;

struct Rect {
    int x, y, width, height;
};
struct Point {
    int x, y;
};

// Pixels per template unit, measured on the client area. Kept as the dialog has always computed
// them, so that its controls land on the same pixels: the ratio in thousandths, truncated in
// integers, then scaled back in single precision.
struct Scale {
    float horizontal;
    float vertical;
};
Scale scaleFor(int clientWidth, int clientHeight);
// Each coordinate times its factor, truncated: x and width horizontally, y and height
// vertically.
Rect toPixels(const Rect& units, Scale scale);
Point toPixels(const Point& units, Scale scale);

// The buttons that the button sets show and hide, with their mask bits.
struct MaskedButton {
    unsigned bit;
    int id;
};
constexpr std::array<MaskedButton, 7> kMaskedButtons = {{
    {0x01, kOkId},
    {0x02, kCancelId},
    {0x04, kStopId},
    {0x08, kRetryId},
    {0x10, kIgnoreId},
    {0x20, kYesId},
    {0x40, kNoId},
}};

struct ButtonSet {
    unsigned mask;
    int count;
    std::array<int, 3> leftToRight;
};

// The button set chosen by bits 0 to 3 of the style flags; null for a value beyond 5, whose
// buttons are left as the template has them.
const ButtonSet* buttonSetOf(int flags);
// Where the i-th of count shown buttons goes, from the left (count 1 to 3).
Rect buttonSlot(int count, int i);

// The icon for bits 4 to 7 of the style flags (stop, question, exclamation, information);
// none for any other value.
os::Icon knownIconOf(int flags);
constexpr Point kIconPosition = {7, 16};
// The message text beside an icon, or across the full width without one.
Rect messageTextRect(bool withIcon);

// The answer that a command ends the dialog of those style flags with; 0 when the command does
// not end it.
int answerForCommand(os::DialogCommand command, int flags);

} // namespace std32::rpt
