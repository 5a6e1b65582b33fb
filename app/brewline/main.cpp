// The game executable. Until the game scene exists it runs a short headless self-check of the
// engine: a scene with one behaviour, stepped for a second of game time.
#include <cstdio>

#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/time/Time.h"

namespace {

class Heartbeat : public Platform::Behaviour {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

}  // namespace

int main() {
    Platform::Engine engine;
    auto& beat = engine.CreateObject("Heartbeat").AddComponent<Heartbeat>();
    for (int frame = 0; frame < 60; ++frame) {
        engine.Step(1.0f / 60.0f);
    }
    std::printf("Brewline %s: engine self-check ran %d updates in %.2f s of game time\n",
                Platform::Application::Version().c_str(), beat.updates, Platform::Time::Now());
    return beat.updates == 60 ? 0 : 1;
}
