#pragma once

// The part of CoreFoundation that the macOS back-end uses: the byte data
// that Text Input Sources hand out, and releasing what a Copy function
// returned. Written from Apple's public documentation so that the back-end
// can be checked for syntax and types where there is no macOS SDK; never
// built. Each declaration has the real framework's signature.

#include <MacTypes.h>

typedef const void* CFTypeRef;
typedef const struct __CFString* CFStringRef;
typedef const struct __CFData* CFDataRef;

extern "C" {
const UInt8* CFDataGetBytePtr(CFDataRef theData);
void CFRelease(CFTypeRef cf);
}
