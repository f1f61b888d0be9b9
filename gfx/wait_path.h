#pragma once
// A function that can be on the stack while the program waits for the clock or for a key.
// The web page's build rewrites exactly the functions its list names (web.cmake) so that a
// wait hands control back to the browser and resumes where it was; there each of these is
// kept out of line, under its own name, so that the list always finds it whatever the
// optimiser inlines, and the link fails on a name the program does not have.
#if defined(__EMSCRIPTEN__)
#define ZOT_WAIT_PATH [[gnu::noinline]]
#else
#define ZOT_WAIT_PATH
#endif
