#pragma once
// Play weaker than the best, for opponents a person can beat. At each field
// it picks at random among all the answers the field takes, the worse an
// answer the less often: in proportion to exp(-given up / T), where an
// answer gives up the best answer's value less its own, both with the best
// play after them. A small T plays nearly the best game, a large one nearly
// at random. It sees what the best play sees, the dice on the table and the
// table of values, and nothing of the dice to come.

#include <span>

#include "strategy/solver.h"

namespace poker::strategy {

// The weaker levels, 1 the weakest.
inline constexpr int kWeakerLevels = 3;

// The T of a weaker level, 1 to kWeakerLevels: chosen by simulation
// (bench/levels_bench.cpp) so that 100,000 games of each come to a mean of
// about 200, 220 and 240.
double levelTemperature(int level);

// Which of `values` is picked by `chance`, uniform in [0, 1): each with a
// chance in proportion to exp(-(the best value - its value) / temperature).
int pickByValue(std::span<const double> values, double temperature, double chance);

// The answers of the dice field (any dice thrown again, or none) and of the
// category field (the free categories), picked so.
DiceToThrow weakerDiceToThrowAgain(const TurnPlan& plan, const Dice& dice, int throwsMade,
                                   double temperature, double chance);
int weakerCategory(const TurnPlan& plan, const Dice& dice, double temperature, double chance);

}  // namespace poker::strategy
