#pragma once

#include <functional>

// The host's sign-in reports. They may arrive on any thread; the handler always runs on the
// engine's main thread.

// The native entry of the host's onGameCall(first, state): state 0 is signed in, anything else
// signed out; `first` is not looked at. Safe to call from any thread.
void hostGameCall(int first, int state);

// The menu installs its markSignIn / markSignOut here. A report that arrives before a handler
// exists is kept, and handed to the handler as soon as it is installed.
using SignStateHandler = std::function<void(bool signedIn)>;
void setSignStateHandler(SignStateHandler handler);

// What the host last reported (false until it reports anything).
bool hostReportedSignedIn();
