#pragma once

#include <string>
#include <vector>

#include "eng/math/Math.h"

namespace harness {

// One picture on the contact sheet: a sprite frame, a posed skeleton or a running emitter.
struct ContactSheetItem {
    std::string asset;  // the file it was loaded from, relative to the resource root
    std::string name;   // frame name, "animation/skin", or the emitter's file
    eng::Rect cell;     // its tile, in points of the sheet (its pixels at density 1), origin bottom left
    eng::Rect bounds;   // what it covers once placed, same space; empty when nothing was loaded
    bool loaded = false;
    float density = 1;  // of the set its texture came from
};

struct ContactSheetOptions {
    std::string resourceRoot;  // folder holding fonts/, fruit/, warrior/, specially_effect/
    std::string outputPng;
    eng::Size frameSize{1600, 2000};  // in points: the sheet has density times as many pixels
    int density = 1;                  // the picture set drawn (2: the 2x set, falling back to 1x)
};

struct ContactSheetResult {
    std::vector<ContactSheetItem> items;
    // Engine warnings and errors, and items that drew nothing, in the order they happened.
    std::vector<std::string> problems;
    bool written = false;
    bool ok() const { return written && problems.empty(); }
};

// Loads every fruit frame, both cats in each animation and skin, the effects and the super-event
// pictures through the engine, lays them out on one headless frame and writes it as PNG.
// Leaves the director reset.
ContactSheetResult drawContactSheet(const ContactSheetOptions& options);

}  // namespace harness
