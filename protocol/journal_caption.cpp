/*
 * Hands out a string literal, which callers may keep and never free.
 */
#include "protocol/journal_caption.h"

namespace std32 {

const char* journalCaption() {
    return "Протоколирование и учет";
}

} // namespace std32
