// The game: a window, the first scene of the build list, real time at 60 frames per second.
#include "game/app/GameApp.h"

int main() {
    return Brewline::RunGame({});
}
