#pragma once
// The vehicle kit. Each fixed step it merges the driving inputs of every device (keys and
// gamepad from the backend, the on-screen controls, the autoplay bot) and drives every
// controllable vehicle with its engine running. It also holds the kit's global setting
// "steer with the on-screen wheel".
#include <vector>

#include "platform/Ref.h"
#include "platform/System.h"

namespace eng {

class Engine;
class VehicleController;
class FollowCamera;

class VehicleSystem : public System {
  public:
    explicit VehicleSystem(Engine& engine) : engine_(engine) {}

    bool steerWithWheel = false;

    // On-screen controls write here while held (steering buttons, wheel, pedals).
    struct Touch {
        float throttle = 0, brake = 0, steerButtons = 0, wheel = 0;
    } touch;
    // The autoplay bot's inputs, held until changed.
    struct Bot {
        bool active = false;
        float throttle = 0, brake = 0, steer = 0;
    } bot;

    // The merged inputs: throttle -1..1 (negative reverses), brake 0..1, steer -1..1 (right +).
    float throttle() const;
    float brake() const;
    float steer() const;

    void fixedStep(float dt) override;       // drives the vehicles, before the physics step
    void beforeDestroys(float dt) override;  // moves the follow cameras

    // Used by VehicleController and FollowCamera while they are enabled.
    void addVehicle(VehicleController& v);
    void removeVehicle(VehicleController& v);
    void addCamera(FollowCamera& c);
    void removeCamera(FollowCamera& c);

  private:
    void drive(VehicleController& v, float dt);
    void gearFor(VehicleController& v, float speed, float dt);
    static void steerTowards(VehicleController& v, float input, float dt);

    Engine& engine_;
    std::vector<Ref<VehicleController>> vehicles_;
    std::vector<Ref<FollowCamera>> cameras_;
};

}  // namespace eng
