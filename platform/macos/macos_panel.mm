#include "platform/macos/macos_panel.h"

#import <QuartzCore/QuartzCore.h>

#include <utility>

#include "platform/macos/macos_geometry.h"

namespace {

// The standard Edit actions for Cmd-C, V, X, A, Z and Shift-Cmd-Z; nil for
// any other key. Caps Lock and the keypad flags do not count.
SEL editAction(NSEvent* event) {
  NSEventModifierFlags modifiers =
      event.modifierFlags & (NSEventModifierFlagShift | NSEventModifierFlagControl |
                             NSEventModifierFlagOption | NSEventModifierFlagCommand);
  NSString* key = event.charactersIgnoringModifiers.lowercaseString;
  if (modifiers == (NSEventModifierFlagCommand | NSEventModifierFlagShift)) {
    return [key isEqualToString:@"z"] ? @selector(redo:) : nil;
  }
  if (modifiers != NSEventModifierFlagCommand) return nil;
  if ([key isEqualToString:@"c"]) return @selector(copy:);
  if ([key isEqualToString:@"v"]) return @selector(paste:);
  if ([key isEqualToString:@"x"]) return @selector(cut:);
  if ([key isEqualToString:@"a"]) return @selector(selectAll:);
  if ([key isEqualToString:@"z"]) return @selector(undo:);
  return nil;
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
