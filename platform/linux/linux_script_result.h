#pragma once

// What a finished script evaluation or script message carries, as text.

#include <jsc/jsc.h>

#include <string>

#include "platform/platform.h"

namespace platform::linux_script_result {

// A string gives its characters, a number its decimal form, undefined no
// value, anything else its JSON text; a failure gives the engine's message.
EvalResult evalResultOf(JSCValue* value, const GError* error);

// The JSON text of a posted message body; empty when it has none.
std::string messageBodyJson(JSCValue* body);

}  // namespace platform::linux_script_result
