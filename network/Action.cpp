/*
 * Holds the two settings that pace an action's progress callbacks: the least transfer time between
 * calls (0.1 s by default) and the transfer time of the latest call.
 */
#include "Http/Action.h"

namespace Http {

Action::Action() : progressInterval_(0.1f), lastTime_(0.0f) {}
Action::Action(const Action& other) = default;
Action& Action::operator=(const Action& other) = default;
Action::~Action() = default;

float Action::ProgressInterval() const { return progressInterval_; }
void Action::ProgressInterval(float seconds) { progressInterval_ = seconds; }
float Action::LastTime() const { return lastTime_; }
void Action::LastTime(float seconds) { lastTime_ = seconds; }

}  // namespace Http
