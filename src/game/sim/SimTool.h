#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace Brewline::Sim {

/// The headless runner's command line, without the program name:
///
///     play  [--data DIR] [--levels A-B] [--time-limit S] [--seed N] [--boosters on|off]
///           [--content DIR]
///     shots --out DIR [--frames F,F,...] [--level N] [--script FILE] [--size WxH]
///           [--data DIR] [--seed N] [--content DIR]
///
/// `play` lets the bot play the levels of LevelIndex A to B (default: every starting and loop
/// template of the game scene once) from the save in DIR (default: a fresh temporary folder,
/// removed afterwards; never the player's own), gives a level up after S game seconds
/// (default 300), buys boosters when a level is about to fail with `--boosters on` (default
/// off), shows a progress bar on `err` (redrawn in place when `redrawProgress`), prints the
/// table of results on `out`, and returns 0 only when every level was completed. `shots` plays one
/// level (default 0) with the bot, or with the taps of a script (see ParseScript), drawn offscreen
/// (SDL_VIDEODRIVER=offscreen unless set), and writes a PNG of each chosen frame (default
/// 0,30,60,120,240) into DIR. Bad arguments print the usage on `err` and return 2; a run that
/// cannot start returns 1.
int RunSimTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               bool redrawProgress);

}  // namespace Brewline::Sim
