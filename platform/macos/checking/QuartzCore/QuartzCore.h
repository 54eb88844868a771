#pragma once

// The part of Core Animation that the macOS back-end uses: a layer's rounded,
// clipping corners. Written from Apple's public documentation so that the
// back-end can be checked for syntax and types where there is no macOS SDK;
// never built.

#import <Foundation/Foundation.h>

@interface CALayer : NSObject
@property CGFloat cornerRadius;
@property BOOL masksToBounds;
@end
