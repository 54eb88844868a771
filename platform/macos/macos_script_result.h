#pragma once

// What a finished script evaluation or a posted script message carries, as
// text: the same text the other back-ends give for the same value.

#import <Foundation/Foundation.h>

#include <string>

#include "platform/platform.h"

namespace platform::macos_script_result {

// A string gives its characters, a number its decimal form, no value
// nothing, anything else its JSON text (its description when it has none);
// a failure gives the error's message.
EvalResult evalResultOf(id value, NSError* error);

// The JSON text of a posted message body; empty when it has none.
std::string messageBodyJson(id body);

}  // namespace platform::macos_script_result
