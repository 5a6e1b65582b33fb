#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace Brewline::Sim {

/// The headless runner's command line, without the program name:
///
///     play  [--data DIR] [--levels A-B] [--time-limit S] [--seed N] [--boosters on|off]
///           [--content DIR]
///     solve [--levels A-B] [--games N] [--states N] [--seconds S] [--json FILE] [--bot]
///           [--data DIR] [--seed N] [--content DIR]
///     shots --out DIR [--frames F,F,...] [--level N] [--script FILE] [--size WxH]
///           [--data DIR] [--seed N] [--content DIR]
///     shots --scene NAME --out DIR [--frames F,F,...] [--tap OBJECT] [--size WxH] [--seed N]
///           [--content DIR]
///     report [--data DIR] [--chart FILE]
///
/// `play` lets the bot play the levels of LevelIndex A to B (default: every starting and loop
/// template of the game scene once) from the save in DIR (default: a fresh temporary folder,
/// removed afterwards; never the player's own), gives a level up after S game seconds
/// (default 300), buys boosters when a level is about to fail with `--boosters on` (default
/// off), ends the run as closing the game does (the pause saves, with the last level's reward
/// landed), shows a progress bar on `err` (redrawn in place when `redrawProgress`), prints the
/// table of results on `out`, and returns 0 only when every level was completed. `solve` proves
/// the levels of LevelIndex A to B (default: every starting and loop template once, then the
/// challenge levels) with the solver (src/game/solver), N random games each (default 1000),
/// each solver stopping after N boards and each search after S seconds (default 1000000, 10),
/// prints the table of results on `out` (and the JSON to FILE), lets the bot play each level
/// too with --bot, and returns 0 only when every starting and loop level is proven winnable by
/// taps alone and every challenge level with boosters. `shots` plays one level (default 0) with
/// the bot, or with the taps of a script (see ParseScript), drawn offscreen
/// (SDL_VIDEODRIVER=offscreen unless set), and writes a PNG of each chosen frame (default
/// 0,30,60,120,240) into DIR; with `--scene` it draws scenes/NAME.json instead, through the
/// pointer tour of SceneShotsDef (default frames 60,200). `report` reads the analytics reports in
/// DIR (default: the persistent data folder; `play --data DIR` leaves a run's reports there),
/// prints per level the starts, completions, failures and completion rate on `out`, warns on
/// `err` of each line it skips (a half-written or foreign line), and writes the funnel chart as a
/// PNG to FILE (default: funnel.png beside the reports). Bad arguments print the usage on `err`
/// and return 2; a run that cannot start returns 1.
int RunSimTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               bool redrawProgress);

}  // namespace Brewline::Sim
