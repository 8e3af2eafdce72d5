// Basic types of the helper library: fixed-width integers, flags and string
// pointers under the names the whole tool chain uses.
#ifndef LIB_TYPES_H
#define LIB_TYPES_H

#include <cstddef>
#include <cstdint>

typedef uint32_t ULONG;
typedef int32_t LONG;
typedef uint16_t USHORT;
typedef int16_t SHORT;
typedef unsigned char BYTE;
typedef unsigned char UCHAR;
typedef char CHAR;
typedef int BOOL;
typedef ULONG APIRET;
// Wide enough for a pointer; tree keys are usually pointers to key texts.
typedef uintptr_t ULONG_PTR;

typedef ULONG *PULONG;
typedef LONG *PLONG;
typedef BYTE *PBYTE;
typedef BOOL *PBOOL;
typedef void *PVOID;
typedef char *PSZ;
typedef const char *PCSZ;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// OS/2 error codes the library reports (0 is success).
enum : ULONG {
    NO_ERROR = 0,
    ERROR_FILE_NOT_FOUND = 2,
    ERROR_PATH_NOT_FOUND = 3,
    ERROR_TOO_MANY_OPEN_FILES = 4,
    ERROR_ACCESS_DENIED = 5,
    ERROR_NOT_ENOUGH_MEMORY = 8,
    ERROR_NO_MORE_FILES = 18,
    ERROR_GEN_FAILURE = 31,
    ERROR_SHARING_VIOLATION = 32,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_DISK_FULL = 112,
    ERROR_NO_DATA = 232
};

#endif
