#pragma once

// The basic Mac types that Foundation and Carbon both bring along. The global
// Point, Rect and Size are here because the real ones are: the helper's own
// types of those names must never meet them unqualified. Written from Apple's
// public documentation so that the back-end can be checked for syntax and
// types where there is no macOS SDK; never built.

#include <stdint.h>

typedef uint8_t UInt8;
typedef uint16_t UInt16;
typedef uint32_t UInt32;
typedef int32_t SInt32;
typedef SInt32 OSStatus;
typedef UInt32 FourCharCode;
typedef FourCharCode OSType;
typedef UInt32 OptionBits;
typedef unsigned long ItemCount;
typedef long Size;
typedef UInt16 UniChar;
typedef unsigned long UniCharCount;

enum { noErr = 0 };

struct Point {
  short v;
  short h;
};
typedef struct Point Point;

struct Rect {
  short top;
  short left;
  short bottom;
  short right;
};
typedef struct Rect Rect;
