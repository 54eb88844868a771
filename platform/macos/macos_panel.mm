#include "platform/macos/macos_panel.h"

#import <QuartzCore/QuartzCore.h>

#include <optional>
#include <utility>

#include "platform/edit_key.h"
#include "platform/macos/macos_geometry.h"
#include "platform/macos/macos_keyboard_layout.h"

namespace {

EditKeyModifiers editKeyModifiersOf(NSEventModifierFlags flags) {
  return {.command = (flags & NSEventModifierFlagCommand) != 0,
          .shift = (flags & NSEventModifierFlagShift) != 0,
          .option = (flags & NSEventModifierFlagOption) != 0,
          .control = (flags & NSEventModifierFlagControl) != 0};
}

SEL selectorOf(EditAction action) {
  switch (action) {
    case EditAction::copy:
      return @selector(copy:);
    case EditAction::paste:
      return @selector(paste:);
    case EditAction::cut:
      return @selector(cut:);
    case EditAction::selectAll:
      return @selector(selectAll:);
    case EditAction::undo:
      return @selector(undo:);
    case EditAction::redo:
      return @selector(redo:);
  }
  return nil;
}

// The standard Edit action of a Command key, chosen as an Edit menu would
// choose it (platform/edit_key.h); nil for any other key, and for key-ups.
SEL editAction(NSEvent* event) {
  if (event.type != NSEventTypeKeyDown) return nil;
  NSString* typed = event.charactersIgnoringModifiers;
  std::optional<EditAction> action =
      editActionFor(typed.length > 0 ? [typed characterAtIndex:0] : 0,
                    platform::macos_keyboard_layout::asciiCapableCharacter(event.keyCode),
                    editKeyModifiersOf(event.modifierFlags));
  return action ? selectorOf(*action) : nil;
}

}  // namespace

// A borderless window refuses the keyboard unless it says otherwise; the
// page needs the keyboard, but the panel must never become the main window.
@interface TalloPanel : NSPanel
@end

@implementation TalloPanel

// An application's Edit menu turns these keys into actions; the helper has
// no menu, so the panel sends them down the responder chain itself, to the
// web view (and the panel, which handles undo and redo).
- (BOOL)performKeyEquivalent:(NSEvent*)event {
  SEL action = editAction(event);
  if (action != nil && [NSApp sendAction:action to:nil from:self]) return YES;
  return [super performKeyEquivalent:event];
}

- (BOOL)canBecomeKeyWindow {
  return YES;
}

- (BOOL)canBecomeMainWindow {
  return NO;
}

@end

@interface TalloPanelDelegate : NSObject <NSWindowDelegate>
- (instancetype)initWithEvents:(platform::PanelEvents)events;
@end

@implementation TalloPanelDelegate {
  platform::PanelEvents _events;
}

- (instancetype)initWithEvents:(platform::PanelEvents)events {
  if ((self = [super init])) _events = std::move(events);
  return self;
}

- (void)windowDidResignKey:(NSNotification*)notification {
  if (_events.didResignKey) _events.didResignKey();
}

@end

namespace platform::macos_panel {

namespace {

constexpr CGFloat kCornerRadius = 16;

}  // namespace

void roundCorners(NSView* view) {
  view.wantsLayer = YES;
  view.layer.cornerRadius = kCornerRadius;
  view.layer.masksToBounds = YES;
}

Panel::Panel(Size contentSize, PanelEvents events)
    : panel_([[TalloPanel alloc]
          initWithContentRect:NSMakeRect(0, 0, contentSize.width, contentSize.height)
                    styleMask:NSWindowStyleMaskNonactivatingPanel
                      backing:NSBackingStoreBuffered
                        defer:NO]),
      delegate_([[TalloPanelDelegate alloc] initWithEvents:std::move(events)]) {
  configureWindow();
  roundCorners(panel_.contentView);
}

Panel::~Panel() { [panel_ orderOut:nil]; }

// Transient and full-screen auxiliary: the panel floats over whatever Space
// or full-screen window is in front, and Mission Control leaves it out.
void Panel::configureWindow() {
  panel_.level = NSFloatingWindowLevel;
  panel_.floatingPanel = YES;
  panel_.hidesOnDeactivate = NO;
  panel_.becomesKeyOnlyIfNeeded = NO;
  panel_.backgroundColor = NSColor.clearColor;
  panel_.opaque = NO;
  panel_.hasShadow = YES;
  panel_.movableByWindowBackground = NO;  // the page moves the panel itself
  panel_.collectionBehavior = NSWindowCollectionBehaviorCanJoinAllSpaces |
                              NSWindowCollectionBehaviorTransient |
                              NSWindowCollectionBehaviorFullScreenAuxiliary;
  panel_.delegate = delegate_;
}

NSRect Panel::contentBounds() const { return panel_.contentView.bounds; }

void Panel::embed(NSView* view) {
  [panel_.contentView addSubview:view];
  content_ = view;
}

Rect Panel::frame() const { return macos_geometry::rectOf(panel_.frame); }

void Panel::setFrame(Rect frame) { [panel_ setFrame:macos_geometry::nsRect(frame) display:YES]; }

void Panel::setFrameOrigin(Point origin) {
  [panel_ setFrameOrigin:macos_geometry::nsPoint(origin)];
}

bool Panel::isVisible() const { return panel_.visible; }

bool Panel::isKey() const { return panel_.keyWindow; }

void Panel::orderFrontRegardless() { [panel_ orderFrontRegardless]; }

void Panel::makeKey() { [panel_ makeKeyWindow]; }

void Panel::makeWebViewFirstResponder() { [panel_ makeFirstResponder:content_]; }

void Panel::orderOut() { [panel_ orderOut:nil]; }

// The shadow follows the panel's outline, which the page's content draws.
void Panel::invalidateShadow() { [panel_ invalidateShadow]; }

}  // namespace platform::macos_panel
