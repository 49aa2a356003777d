// The game's entry in a web page (Emscripten builds): main() hands over here.
#pragma once

namespace web {

// Launches the game on the page's canvas with the page's options
// (--lang, --seed) and returns; the browser's frames run it from then on.
int runPage(int argc, char** argv);

}  // namespace web
