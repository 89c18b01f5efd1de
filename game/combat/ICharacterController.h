#pragma once
// How ranges and animation events drive a character's attacks. The hero's controller and the enemy
// controller both implement it; an AttackRange or an animation relay looks the interface up on the
// scene object named in its fields, at each call, so nothing here holds on to a controller.
namespace game
{

class Target;

class ICharacterController
{
  public:
    virtual ~ICharacterController() = default;

    // A target of an accepted kind came into attack range (once per entry: a target whose two
    // colliders both enter is reported twice).
    virtual void StartAttack(Target& target) = 0;
    // That target left the attack range.
    virtual void StopAttack(Target& target) = 0;
    // The owner died: stop attacking everything.
    virtual void StopAttack() = 0;
    // The melee blow lands now.
    virtual void ApplyDamage() = 0;
    // Release the projectile now.
    virtual void Shoot() = 0;
    // The bow is drawn and ready.
    virtual void Loaded() = 0;
    // The attack animation allows movement again.
    virtual void StartMovement() = 0;

  protected:
    ICharacterController() = default;
    ICharacterController(const ICharacterController&) = default;
    ICharacterController& operator=(const ICharacterController&) = default;
};

} // namespace game
