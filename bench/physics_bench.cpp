// One physics step of a busy field: 300 static field-piece triggers and 5 vehicles driving
// circles over them, each with a plough trigger on a child.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/Engine.h"
#include "platform/NullBackend.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSystem.h"

namespace {

// Builds the field as columns times rows pieces and puts all vehicles under one constant bot
// input. With 20, 15 and 5 the scene gets 311 objects: the field, 300 pieces, and a tractor and a
// plough for each vehicle.
std::unique_ptr<eng::Engine> fieldWithVehicles(int columns, int rows, int vehicles) {
    eng::EngineConfig cfg;
    cfg.consoleLog = false;
    cfg.fixedDt = 1.0f / 60.0f;
    auto engine =
        std::make_unique<eng::Engine>(std::move(cfg), std::make_unique<eng::NullBackend>());
    auto scene = engine->newScene("field", 0);
    eng::SceneObject& field = scene->createObject("Field");
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            eng::SceneObject& piece = scene->createObject("Piece", &field.transform());
            // Pieces are 2 wide and 2.5 apart, which leaves gaps of 0.5. With 20 columns and 15
            // rows the centres run from 0 to 47.5 in x and from 0 to 35 in z.
            piece.transform().localPosition = {c * 2.5f, 0.0f, r * 2.5f};
            auto& box = piece.addComponent<eng::BoxCollider>();
            box.isTrigger = true;
            box.size = {2.0f, 0.2f, 2.0f};
        }
    }
    for (int i = 0; i < vehicles; ++i) {
        eng::SceneObject& v = scene->createObject("Tractor");
        // Five tractors start at x 10, 16, 22, 28 and 34, all above the field. At 6 apart, even
        // the ploughs, 3 wide, begin with 3 between them.
        v.transform().localPosition = {10.0f + i * 6.0f, 0.8f, 15.0f};
        v.addComponent<eng::RigidBody>();
        v.addComponent<eng::BoxCollider>().size = {1.6f, 1.5f, 3.0f};
        v.addComponent<eng::VehicleController>();
        // As a child of the tractor the plough moves with it, 2.5 behind, and sweeps its trigger
        // over those of the pieces.
        eng::SceneObject& plough = scene->createObject("Plough", &v.transform());
        plough.transform().localPosition = {0.0f, 0.0f, -2.5f};
        auto& bar = plough.addComponent<eng::BoxCollider>();
        bar.isTrigger = true;
        bar.size = {3.0f, 0.5f, 1.0f};
    }
    engine->replaceActiveScene(std::move(scene));
    // The bot input belongs to the vehicle system and not to a single tractor, so setting it once
    // is enough. Steady throttle and steer keep the load alike from step to step.
    auto& kit = *engine->system<eng::VehicleSystem>();
    kit.bot.active = true;
    kit.bot.throttle = 1.0f;
    kit.bot.steer = 0.3f;
    return engine;
}

// Steps the vehicle and physics systems directly instead of through a frame, so the scene walk and
// the rendering stay out of the result. The 120 frames before it are two seconds at the fixed step
// of 1/60.
void BM_PhysicsStepBusyField(benchmark::State& state) {
    auto engine = fieldWithVehicles(20, 15, 5);
    auto& kit = *engine->system<eng::VehicleSystem>();
    auto& physics = *engine->system<eng::PhysicsSystem>();
    for (int i = 0; i < 120; ++i) engine->runFrame();  // up to speed
    for (auto _ : state) {
        kit.fixedStep(1.0f / 60.0f);
        physics.fixedStep(1.0f / 60.0f);
    }
}
BENCHMARK(BM_PhysicsStepBusyField);

// The same field and warm-up with whole frames timed, so the gap to the benchmark above shows
// roughly what the rest of a frame costs.
void BM_FrameBusyField(benchmark::State& state) {
    auto engine = fieldWithVehicles(20, 15, 5);
    for (int i = 0; i < 120; ++i) engine->runFrame();
    for (auto _ : state) engine->runFrame();
}
BENCHMARK(BM_FrameBusyField);

}  // namespace
