#pragma once
// The match clock spawners and drop tables read: seconds since the clock was reset, published about
// once a second (never between 0 and 1), so its readers do not run every frame.
//
// The match's verdict stops the clock for good (Stop): it keeps its last value, and the spawners
// that read it begin nothing more.
//
// The value holds 0 from the clock's creation on, not only from its start: a spawner that starts
// before the clock in the same frame reads 0 and waits, instead of finding nothing to read.
#include "engine/core/ObservableValue.h"
#include "engine/scene/Component.h"

namespace game
{

class InGameTimer final : public engine::Component
{
  public:
    // Game time of the last reset.
    double startTime = 0.0;
    engine::ObservableValue<float> InGameTime{0.0f};

    void OnCreated() override;
    void OnStart() override;
    void OnUpdate() override;

    // Counts from now again.
    void ResetTime();

    void Stop() { stopped_ = true; }
    bool Stopped() const { return stopped_; }

  private:
    bool stopped_ = false;
};

} // namespace game
