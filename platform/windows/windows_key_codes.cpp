#include "platform/windows/windows_key_codes.h"

#include <windows.h>

#include <unordered_map>

namespace platform::windows {

namespace {

// macOS kVK_* codes (Carbon's Events.h) of the keys whose symbol depends on
// the layout, by the scan code of the same position on a PC keyboard (the
// positions of a US keyboard, as on Linux).
const std::unordered_map<std::uint32_t, std::uint16_t>& scanCodes() {
  static const std::unordered_map<std::uint32_t, std::uint16_t> table = {
      {0x00, 0x1E}, {0x01, 0x1F}, {0x02, 0x20}, {0x03, 0x21}, {0x04, 0x23}, {0x05, 0x22},
      {0x06, 0x2C}, {0x07, 0x2D}, {0x08, 0x2E}, {0x09, 0x2F}, {0x0B, 0x30}, {0x0C, 0x10},
      {0x0D, 0x11}, {0x0E, 0x12}, {0x0F, 0x13}, {0x10, 0x15}, {0x11, 0x14}, {0x12, 0x02},
      {0x13, 0x03}, {0x14, 0x04}, {0x15, 0x05}, {0x16, 0x07}, {0x17, 0x06}, {0x18, 0x0D},
      {0x19, 0x0A}, {0x1A, 0x08}, {0x1B, 0x0C}, {0x1C, 0x09}, {0x1D, 0x0B}, {0x1E, 0x1B},
      {0x1F, 0x18}, {0x20, 0x16}, {0x21, 0x1A}, {0x22, 0x17}, {0x23, 0x19}, {0x25, 0x26},
      {0x26, 0x24}, {0x27, 0x28}, {0x28, 0x25}, {0x29, 0x27}, {0x2A, 0x2B}, {0x2B, 0x33},
      {0x2C, 0x35}, {0x2D, 0x31}, {0x2E, 0x32}, {0x2F, 0x34}, {0x32, 0x29},
  };
  return table;
}

// The keys that mean the same on every layout. The keypad's keys are named
// by their Num Lock meaning, which is what the macOS keypad always has;
// Apple's Help key sits where PC keyboards have Insert. The keypad's Enter
// has Return's virtual key, so the two cannot be told apart, and PC
// keyboards have no keypad equals key.
const std::unordered_map<std::uint32_t, std::uint8_t>& virtualKeys() {
  static const std::unordered_map<std::uint32_t, std::uint8_t> table = {
      {0x24, VK_RETURN},  {0x30, VK_TAB},     {0x31, VK_SPACE},    {0x33, VK_BACK},
      {0x35, VK_ESCAPE},  {0x41, VK_DECIMAL}, {0x43, VK_MULTIPLY}, {0x45, VK_ADD},
      {0x4B, VK_DIVIDE},  {0x4C, VK_RETURN},  {0x4E, VK_SUBTRACT}, {0x52, VK_NUMPAD0},
      {0x53, VK_NUMPAD1}, {0x54, VK_NUMPAD2}, {0x55, VK_NUMPAD3},  {0x56, VK_NUMPAD4},
      {0x57, VK_NUMPAD5}, {0x58, VK_NUMPAD6}, {0x59, VK_NUMPAD7},  {0x5B, VK_NUMPAD8},
      {0x5C, VK_NUMPAD9}, {0x60, VK_F5},      {0x61, VK_F6},       {0x62, VK_F7},
      {0x63, VK_F3},      {0x64, VK_F8},      {0x65, VK_F9},       {0x67, VK_F11},
      {0x69, VK_F13},     {0x6A, VK_F16},     {0x6B, VK_F14},      {0x6D, VK_F10},
      {0x6F, VK_F12},     {0x71, VK_F15},     {0x72, VK_INSERT},   {0x73, VK_HOME},
      {0x74, VK_PRIOR},   {0x75, VK_DELETE},  {0x76, VK_F4},       {0x77, VK_END},
      {0x78, VK_F2},      {0x79, VK_NEXT},    {0x7A, VK_F1},       {0x7B, VK_LEFT},
      {0x7C, VK_RIGHT},   {0x7D, VK_DOWN},    {0x7E, VK_UP},
  };
  return table;
}

constexpr std::uint32_t carbonCmd = 256;
constexpr std::uint32_t carbonShift = 512;
constexpr std::uint32_t carbonOption = 2048;
constexpr std::uint32_t carbonControl = 4096;

}  // namespace

std::optional<PcKey> pcKeyForMacKeyCode(std::uint32_t keyCode) {
  if (auto found = scanCodes().find(keyCode); found != scanCodes().end())
    return PcKey{found->second, 0};
  if (auto found = virtualKeys().find(keyCode); found != virtualKeys().end())
    return PcKey{0, found->second};
  return std::nullopt;
}

unsigned hotKeyModifiersForCarbon(std::uint32_t carbonModifiers) {
  unsigned modifiers = 0;
  if (carbonModifiers & carbonShift) modifiers |= MOD_SHIFT;
  if (carbonModifiers & carbonControl) modifiers |= MOD_CONTROL;
  if (carbonModifiers & carbonOption) modifiers |= MOD_ALT;
  if (carbonModifiers & carbonCmd) modifiers |= MOD_WIN;
  return modifiers;
}

}  // namespace platform::windows
