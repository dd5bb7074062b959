// Drawing of a document pane: pages, text lines, the caret and every visible shape.
#pragma once

#include <windows.h>

#include "host.h"

namespace scriv::hostsim {

// Draws into dc (a pane of width x height pixels); doc may be null (an empty frame).
void renderPane(HDC dc, int width, int height, Host& host, Document* doc);
// A slide show of the current slide, fitted to the screen.
void renderSlideShow(HDC dc, int width, int height, Document& doc);

}  // namespace scriv::hostsim
