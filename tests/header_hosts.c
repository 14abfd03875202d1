/* A host's unit as integrators compile it: any compiler, any standard, any struct packing
 * around the header (HOST_PACK for #pragma pack, HOST_PACK_OPTION for the compiler's option). The
 * header keeps the DLL's layout of its records, checked by its own assertions, and leaves the
 * host's packing as it found it. Compiled as C and as C++. */
#if HOST_PACK == 1
#pragma pack(push, 1)
#elif HOST_PACK == 2
#pragma pack(push, 2)
#elif HOST_PACK == 4
#pragma pack(push, 4)
#endif
#include "std32.h"

/* The host's own record still gets the host's packing: a char and an int, padded to the
 * smaller of the packing and the int's alignment. */
struct HostRecord {
    char tag;
    int32_t value;
};
#if HOST_PACK
#define HOST_EXPECTED_SIZE (HOST_PACK < 4 ? 4 + HOST_PACK : 8)
#elif HOST_PACK_OPTION
#define HOST_EXPECTED_SIZE (HOST_PACK_OPTION < 4 ? 4 + HOST_PACK_OPTION : 8)
#else
#define HOST_EXPECTED_SIZE 8
#endif
typedef char
    host_record_keeps_the_hosts_packing[sizeof(struct HostRecord) == HOST_EXPECTED_SIZE ? 1 : -1];

#if HOST_PACK
#pragma pack(pop)
#endif

/* A UTF-16 code unit is wchar_t on Windows, in C++98 too: wide strings pass as they are. */
#ifdef __cplusplus
void hostConvertsIntoWideStrings() {
    wchar_t wide[8];
    stdStrAnsiToUnicode(wide, "text");
}
#endif
