// The repeatable message box: the library's dialog 101 with the message, the buttons of the
// style flags, an icon and the check box "Don't show this dialog again". A ticked answer is
// remembered under a key and given back at once by later calls.
#include "dialogs/answers_memory.h"
#include "dialogs/rpt_layout.h"
#include "os/os.h"
#include "std32.h"

namespace {

namespace os = std32::os;
namespace rpt = std32::rpt;

// The dialog template is in the library's own module.
constexpr const char* kModuleName = "std32.dll";

struct DialogParameters {
    int flags;
    const char* caption;
    const char* text;
};

// The state of the dialog being shown; one dialog at a time.
struct DialogState {
    // -1 before the dialog; after each command, the check box's state (0 clear, 1 ticked).
    int dontShow = -1;
    // Shared system icons: dropped after the dialog, never destroyed.
    os::SystemIcon* icon = nullptr;
    // The style flags, whose buttons decide what the cancel command answers.
    int flags = 0;
};

DialogState state;

// A dialog whose size cannot be read is laid out as one without a client area.
rpt::Scale scaleOf(os::Window* dialog) {
    int width = 0, height = 0;
    if (!os::clientSize(dialog, width, height))
        return rpt::scaleFor(0, 0);
    return rpt::scaleFor(width, height);
}

void place(os::Window* item, const rpt::Rect& pixels) {
    os::moveWindow(item, pixels.x, pixels.y, pixels.width, pixels.height);
}

// Shows exactly the buttons of the set and lines them up from the left. A button set beyond
// the six known ones keeps the template's buttons where they are.
void arrangeButtons(os::Window* dialog, int flags, rpt::Scale scale) {
    const rpt::ButtonSet* set = rpt::buttonSetOf(flags);
    if (!set)
        return;
    for (const rpt::MaskedButton& button : rpt::kMaskedButtons) {
        if (os::Window* item = os::dialogItem(dialog, button.id))
            os::setVisibleStyle(item, (set->mask & button.bit) != 0);
    }
    for (int i = 0; i < set->count; ++i) {
        if (os::Window* item = os::dialogItem(dialog, set->leftToRight[i]))
            place(item, rpt::toPixels(rpt::buttonSlot(set->count, i), scale));
    }
}

void initialise(os::Window* dialog, void* parameter) {
    const auto& parameters = *static_cast<const DialogParameters*>(parameter);
    rpt::Scale scale = scaleOf(dialog);
    os::setWindowText(dialog, parameters.caption);
    arrangeButtons(dialog, parameters.flags, scale);
    state.icon = os::loadSystemIcon(rpt::knownIconOf(parameters.flags));
    // The text goes in once the control has its width: the edit control wraps its whole text
    // at every change of width, and a long text wrapped at the template's narrow width takes
    // it many seconds.
    if (os::Window* message = os::dialogItem(dialog, rpt::kMessageTextId)) {
        place(message, rpt::toPixels(rpt::messageTextRect(state.icon != nullptr), scale));
        os::setWindowText(message, parameters.text);
    }
}

void paint(os::Window* dialog) {
    if (!state.icon)
        return;
    rpt::Point at = rpt::toPixels(rpt::kIconPosition, scaleOf(dialog));
    os::drawIcon(dialog, state.icon, at.x, at.y);
}

// The check box is read at every command, so its state when the dialog ends is what counts.
void command(os::Window* dialog, os::DialogCommand command) {
    if (int answer = rpt::answerForCommand(command, state.flags))
        os::endDialog(dialog, answer);
    if (os::Window* checkBox = os::dialogItem(dialog, rpt::kDontShowId))
        state.dontShow = os::buttonCheck(checkBox);
}

constexpr os::DialogHandlers kHandlers = {initialise, paint, command};

} // namespace

extern "C" {

// A dialog that cannot be shown (the library's module is not found under its name, so there
// is no template) gives -1 and nothing is remembered.
int stdRptMessageBox(const char* text, const char* caption, int flags, const char* key) {
    os::Module* module = os::moduleHandle(kModuleName);
    state.dontShow = -1;
    state.flags = flags;
    const char* chosenKey = key ? key : (text ? text : "");
    if (std::optional<int> remembered = std32::answers::rememberedAnswer(chosenKey))
        return *remembered;
    if (!module)
        return -1;

    DialogParameters parameters{flags, caption, text};
    int answer =
        os::runModalDialog(module, rpt::kTemplateId, os::activeWindow(), kHandlers, &parameters);
    state.icon = nullptr;
    if (state.dontShow == 1 && answer >= STD_IDOK && answer <= STD_IDNO)
        std32::answers::rememberTickedAnswer(chosenKey, answer);
    return answer;
}

} // extern "C"
