#pragma once

// The game keeps what lasts a whole run in class-level members: the singletons' `current`, the
// game-wide events, the level catalogue, the throws left, slow motion, held saves. A process that
// plays more than one run (the tests, rebound-sim's repeats and trials) calls this before each
// new world, so nothing one run left behind reaches the next. The development settings of the
// command line (`SafeArea::Sim`) are not game state and stay.
void resetGameState();
