// Placeholder until the orc lands.
#include "game/orc.h"

namespace game {

quell::Status Orc::Update(double) { return {}; }
void Orc::Draw(engine::Image&) const {}
Bounds Orc::GetBounds() const { return {}; }
bool Orc::CheckCollisionWithPlayer(double, double) const { return false; }
bool Orc::CheckCollisionWithPlayerAttack(double, double, bool) const { return false; }
void Orc::TakeDamage(double) {}
void Orc::initializeAnimationRanges() {}
void Orc::setState(OrcState) {}
quell::Result<std::unique_ptr<Orc>> NewOrc(double, double) { return quell::Fail("orcs are not there yet"); }

}  // namespace game
