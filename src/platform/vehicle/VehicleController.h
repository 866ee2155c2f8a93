#pragma once
// The kit's drivable vehicle: drives the rigid body on the same object like a top-down car
// (engine force along its heading, lateral grip, steering that turns with speed). Input
// counts only while the vehicle is controllable and its engine runs; otherwise it coasts
// under its drag and rolling resistance, and its tyres still hold it sideways.
// A running engine with the throttle released brakes it too, so a let-go vehicle stops in a
// couple of seconds instead of rolling on. Holding the brake at a standstill backs it up.
// The steering eases towards the wheel's input and turns the wheels less at speed, from
// full lock at a walking pace to steerAtTopSpeed of it at maxSpeed.
// Forward is the object's +z. Steering right (+) turns the heading from +z towards +x, so its
// yaw grows: clockwise seen from above with +x to the right and +z up the screen. Reversing
// with the wheels to the right swings the nose to the left, as a car does.
#include "platform/Component.h"

namespace eng {

class RigidBody;

class VehicleController : public Component {
  public:
    bool engineRunning = true;
    bool controllable = true;

    float maxSpeed = 12.0f;          // m/s forward
    float maxReverseSpeed = 4.0f;    // m/s
    float engineForce = 9000.0f;     // N
    float brakeForce = 14000.0f;     // N
    float maxSteerAngle = 35.0f;     // degrees at the front wheels
    float wheelBase = 2.6f;          // m
    float grip = 6.0f;               // how fast sideways slip is cancelled (1/s)
    float rollingResistance = 1.0f;  // m/s^2, always, towards standstill
    float engineBraking = 5.0f;      // m/s^2 more with the engine running and no throttle
    float steerRate = 4.0f;          // 1/s: how fast the steering moves towards its input
    float steerReturnRate = 6.0f;    // 1/s: how fast it comes back to the centre
    float steerAtTopSpeed = 0.4f;    // share of maxSteerAngle left at maxSpeed
    float fullLockSpeed = 2.0f;      // m/s: up to this (a walking pace) full lock is there
    float reverseDelay = 0.25f;      // s stopped with the brake held before it backs up
    // m/s; above 0 the engine pushes forward no faster than this (a machine in tow), and
    // holds a faster vehicle back to it. The steering still eases off against maxSpeed, so a
    // capped vehicle keeps its tighter turn.
    float speedLimit = 0.0f;

    float speed() const;  // signed, m/s along the heading
    // The inputs the kit applied this frame, after merging every device (-1..1; brake 0..1).
    float throttle() const { return throttle_; }
    float brake() const { return brake_; }
    float steer() const { return steer_; }
    // The front wheels' angle in degrees (positive to the right), for drawing them.
    float steerAngle() const { return steer_ * maxSteerAngle * steerScale_; }
    // True while a held brake is backing it up.
    bool reversing() const { return reversing_; }
    // The rigid body it drives: enabled, on the same object; null when there is none.
    RigidBody* body() const;

    void fields(FieldVisitor& v) override;

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    friend class VehicleSystem;
    void resetInputs();
    float throttle_ = 0, brake_ = 0, steer_ = 0;
    float steerScale_ = 1;  // the share of full lock allowed at the current speed
    float stoppedFor_ = 0;  // seconds at a standstill with the brake held
    bool reversing_ = false;
    bool warned_ = false;  // the missing body was reported
};

}  // namespace eng
