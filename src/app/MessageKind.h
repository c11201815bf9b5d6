#pragma once

// The kinds of message the program shows: plain (OK only); warning, error
// and information (OK and Cancel, the answer never used); confirmation
// (Yes and No). Logic that decides which message to show names the kind
// here, without reaching the windows that show it.
enum class MessageKind { Plain, Warning, Error, Information, Confirmation };
