// The property store: a process-wide, in-memory table of named texts. StdLoad creates it,
// StdUnload destroys it, and a get or set made while there is none creates it on demand.
#include "config/property_store.h"

#include "core/guard.h"
#include "std32.h"

#include <map>
#include <memory>
#include <new>
#include <string>

namespace {

// std::string orders its bytes as unsigned values and a prefix before the longer name, which
// is the store's order of names. Map nodes never move, so a value's text stays where it is
// while other names come and go.
using Store = std::map<std::string, std::string>;

std::unique_ptr<Store> store;

// Returned for every empty value and when there is no store: it outlives any store.
constexpr const char* kEmptyText = "";

const char* textOrEmpty(const char* text) {
    return text ? text : kEmptyText;
}

// The store, created when there is none; null when it cannot be created.
Store* existingOrNewStore() {
    if (!store)
        std32::createPropertyStore();
    return store.get();
}

} // namespace

namespace std32 {

// A second creation replaces the store with an empty one; the old one is freed with it.
void createPropertyStore() {
    store.reset(new (std::nothrow) Store);
}

void destroyPropertyStore() {
    store.reset();
}

} // namespace std32

extern "C" {

int stdSetProperty(const char* name, const char* value) {
    return std32::guarded(0, [&] {
        Store* properties = existingOrNewStore();
        if (!properties)
            return 0;
        (*properties)[textOrEmpty(name)] = textOrEmpty(value);
        return 1;
    });
}

// Reading a name enters it with the empty value when it is not there yet.
const char* stdGetProperty(const char* name) {
    return std32::guarded(kEmptyText, [&] {
        Store* properties = existingOrNewStore();
        if (!properties)
            return kEmptyText;
        const std::string& value = (*properties)[textOrEmpty(name)];
        return value.empty() ? kEmptyText : value.c_str();
    });
}

} // extern "C"
